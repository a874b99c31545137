#include "widgets/CComboBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent) {}

void CComboBox::showPopup()
{
    if (m_dropped)
        return;
    emit dropDown();
    m_dropped = true;
    m_listInput = false;
    // Installed after the list's own filter, so this one sees its input first.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    QComboBox::showPopup();
}

void CComboBox::hidePopup()
{
    QComboBox::hidePopup();
    m_typing = false;
    // Only a list that was shown has the filters, and asking any other box for its list
    // would make one.
    if (!m_dropped)
        return;
    view()->removeEventFilter(this);
    view()->viewport()->removeEventFilter(this);
    m_dropped = false;
    m_closingOnPick = m_listInput;
    m_listInput = false;
    emit closeUp();
    m_closingOnPick = false;
}

void CComboBox::ShowPopupWhileTyping()
{
    if (!lineEdit()) {
        showPopup();
        return;
    }
    const int caret = lineEdit()->cursorPosition();
    const QString text = lineEdit()->text();
    showPopup();
    if (!m_dropped)
        return;
    m_typing = true;
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    lineEdit()->setCursorPosition(caret);
}

namespace {

// The keys with which the open list chooses its current row (as Qt's list handles them).
bool IsPickKey(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return key->modifiers() & Qt::AltModifier;
    default:
        return false;
    }
}

}  // namespace

bool CComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (m_dropped && (watched == view() || watched == view()->viewport())) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease ||
            ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && IsPickKey(static_cast<QKeyEvent*>(event))))
            m_listInput = true;
    }
    if (m_typing && watched == view() && event->type() == QEvent::KeyPress && lineEdit()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // The keys go to the box while typing opened the list: Tab closes it and moves on.
            const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            hidePopup();
            focusNextPrevChild(next);
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            break;
        default:
            QCoreApplication::sendEvent(lineEdit(), event);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
