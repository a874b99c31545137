#pragma once
// Modal windows in UI tests: scripted answers (WhenShown) and a guard that fails a test at once
// when a modal window opens that no answer waits for, instead of leaving it to hang the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace testcommon {

namespace detail {
// The windows the pending WhenShown watches wait for, by type.
struct PendingWatch {
    const void* id;
    std::function<bool(QWidget*)> matches;
};
inline std::vector<PendingWatch>& Pending()
{
    static std::vector<PendingWatch> pending;
    return pending;
}
inline void Forget(const void* id)
{
    auto& p = Pending();
    p.erase(std::remove_if(p.begin(), p.end(), [id](const PendingWatch& w) { return w.id == id; }), p.end());
}
} // namespace detail

// Runs `work` on the first window of type T that becomes the active modal (or popup) widget,
// once the event loop of whoever opened it is running. The watch ends with `owner`.
template <class T>
void WhenShown(QObject* owner, std::function<void(T*)> work)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(0);
    detail::Pending().push_back({timer, [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }});
    QObject::connect(timer, &QObject::destroyed, [timer] { detail::Forget(timer); });
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        QWidget* w = QApplication::activePopupWidget();
        if (!qobject_cast<T*>(w))
            w = QApplication::activeModalWidget();
        if (T* found = qobject_cast<T*>(w)) {
            timer->stop();
            detail::Forget(timer);
            timer->deleteLater();
            work(found);
        }
    });
    timer->start();
}

// What a window shows, for a failure message: its title, object name and texts.
inline QString Describe(const QWidget* w)
{
    QString texts;
    if (const auto* box = qobject_cast<const QMessageBox*>(w))
        texts = box->text();
    else
        for (const QLabel* label : w->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts += (texts.isEmpty() ? "" : " | ") + label->text();
    return QStringLiteral("\"%1\" (%2, object \"%3\"): %4")
        .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()), w->objectName(), texts);
}

// While alive, a modal window that opens with no WhenShown watch waiting for its type fails the
// test with what it shows and is closed, so the code that opened it returns.
class ModalGuard : public QObject {
public:
    ModalGuard() { qApp->installEventFilter(this); }
    ~ModalGuard() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !w->isModal())
            return false;
        for (const auto& p : detail::Pending())
            if (p.matches(w))
                return false;
        ADD_FAILURE() << "unanswered modal window " << Describe(w).toStdString();
        QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
            if (auto* d = qobject_cast<QDialog*>(p.data()))
                d->reject();
            else if (p)
                p->close();
        });
        return false;
    }
};

} // namespace testcommon
