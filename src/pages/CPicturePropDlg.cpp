/*
 * Shows a picture's position and size and lets the position be edited. The handlers of X and Y
 * write the element only after AcceptPosition agrees; the size travels from the element to the
 * page and is not written back.
 */
#include "pages/CPicturePropDlg.h"

#include "model/CPictureElement.h"
#include "widgets/CDataExchange.h"

namespace {
constexpr int kX = 1029, kY = 1030;
}  // namespace

CPicturePropDlg::CPicturePropDlg(CKelmTextDoc* doc, QWidget* parent) : CPropertyDlg(139, doc, parent)
{
    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
}

bool CPicturePropDlg::OnInitDialog()
{
    UpdateData(false);
    SetPositionSpinRanges();
    return true;
}

void CPicturePropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
    dx.Int(1002, m_nCx);
    dx.Int(1003, m_nCy);
}

void CPicturePropDlg::RefreshPosition()
{
    if (m_pElement) {
        m_nX = m_pElement->GetPos().x();
        m_nY = m_pElement->GetPos().y();
    }
    UpdateData(false);
    RefreshCanvas();
}

void CPicturePropDlg::RefreshSize()
{
    if (m_pElement) {
        m_nCx = m_pElement->GetSize().width();
        m_nCy = m_pElement->GetSize().height();
    }
}

void CPicturePropDlg::LoadFromElement()
{
    RefreshPosition();
    // RefreshPosition has already written the page with the old size, hence the second
    // UpdateData(false) after this call.
    RefreshSize();
    UpdateData(false);
}

void CPicturePropDlg::OnChangePosition(bool horizontal)
{
    if (!m_pElement)
        return;
    if (AcceptPosition(m_nX, m_nY, horizontal)) {
        m_pElement->SetPos(m_nX, m_nY);
        RefreshCanvas();
    } else {
        // AcceptPosition has put the old values back into the fields, but the edits still show the
        // refused text.
        UpdateData(false);
    }
}
