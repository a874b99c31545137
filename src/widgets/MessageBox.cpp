/*
 * Runs modal message boxes and keeps two process-wide values for them, the registered main window
 * and the message hook, each in a function-local static. The ShowMessage overload taking a number
 * loads the string and forwards to the text overload. That one lets a hook answer first, and only
 * without one does it choose buttons, icon and parent and run the box.
 */
#include "widgets/MessageBox.h"

#include "res/StringTable.h"

#include <QApplication>
#include <QPointer>

namespace {
// QPointer turns null by itself when the window is destroyed, so MainWindow() never returns a
// dangling pointer.
QPointer<QWidget>& TheMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}

QMessageBox::Icon QtIcon(MsgButtons buttons, MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Default: break;
    }
    // Reached for Default only: YesNo gives the question mark, OkCancel the exclamation.
    return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? QMessageBox::Question : QMessageBox::Warning;
}
} // namespace

void SetMainWindow(QWidget* window) { TheMainWindow() = window; }
QWidget* MainWindow() { return TheMainWindow().data(); }

QWidget* DialogParent()
{
    // Just after a file dialog closed the active window is none: the main window stands in.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return MainWindow();
}


// The old hook is moved out before the new one goes in, so nested scopes must end in reverse order
// of creation.
ScopedMessageHook::ScopedMessageHook(MessageHook hook) : m_previous(std::move(Hook())) { Hook() = std::move(hook); }
ScopedMessageHook::~ScopedMessageHook() { Hook() = std::move(m_previous); }

QMessageBox::StandardButton ShowMessage(int stringId, MsgButtons buttons, MsgIcon icon, QWidget* parent)
{
    return ShowMessage(LoadStr(stringId), buttons, icon, parent);
}

QMessageBox::StandardButton ShowMessage(const QString& text, MsgButtons buttons, MsgIcon icon, QWidget* parent)
{
    // The hook gets the icon as requested, with Default unresolved, and is not told the parent.
    if (Hook())
        return Hook()(MessageRequest{text, buttons, icon});

    QMessageBox::StandardButtons standard;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: standard = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; first = QMessageBox::Yes; break;
    case MsgButtons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        first = QMessageBox::Yes;
        break;
    }
    if (!parent)
        parent = DialogParent();
    QMessageBox box(QtIcon(buttons, icon), QStringLiteral("Quarn"), text, standard, parent);
    // Without this, Qt could detect markup in the text and render it instead of showing the
    // characters.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(first);
    if (buttons == MsgButtons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    const int answer = box.exec();
    // A box closed by other means than its buttons answers as its escape button would.
    if (answer != QMessageBox::Ok && answer != QMessageBox::Cancel && answer != QMessageBox::Yes && answer != QMessageBox::No)
        return buttons == MsgButtons::YesNo ? QMessageBox::No : buttons == MsgButtons::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
    return static_cast<QMessageBox::StandardButton>(answer);
}
