#include "widgets/CComboBox.h"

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
    if (!m_dropped)
        return;
    m_dropped = false;
    emit closeUp();
}
