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
    QComboBox::showPopup();
}

void CComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (m_typing) {
        view()->removeEventFilter(this);
        m_typing = false;
    }
    if (!m_dropped)
        return;
    m_dropped = false;
    emit closeUp();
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
    view()->installEventFilter(this);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    lineEdit()->setCursorPosition(caret);
}

bool CComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (m_typing && watched == view() && event->type() == QEvent::KeyPress && lineEdit()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            break;
        default:
            QCoreApplication::sendEvent(lineEdit(), event);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
