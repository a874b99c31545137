#include "tables/CCopyRegTargetDlg.h"

#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/PickerStrategies.h"


namespace {

constexpr int kStation = 1237, kStationSpin = 1234, kRs485 = 1201, kGroup = 1246, kElement = 1022;

}  // namespace

CCopyRegTargetDlg::CCopyRegTargetDlg(CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(235, parent), m_pDoc(doc), m_picker(new CAddressPicker(this, doc, {0, kGroup, kElement}, CopyRegisterPicker::TargetDialog(), m_typeAhead))
{
    // A group without elements has no start element: the editor refuses the target then,
    // rather than take a name of another group.
    m_picker->Bind({nullptr, nullptr, &m_strGroup, &m_strStartElement});
    OnEditChange(kStation, [this] { OnChangeStation(); });
    // The port is taken at OK.
    OnClicked(kRs485, [] {});
}


void CCopyRegTargetDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kStation, m_nStation, 1, 255);
    dx.Radio(kRs485, m_nPort);
}

bool CCopyRegTargetDlg::OnInitDialog()
{
    m_picker->ChooseGroupsOfWidth(16, false);
    if (CSpinButtonCtrl* spin = Spin(kStationSpin))
        spin->SetRange(1, 255);
    UpdateData(false);
    m_bInitialised = 1;
    return true;
}

void CCopyRegTargetDlg::OnOK()
{
    // A station outside 1 to 255 keeps the dialog open after the exchange's message.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CCopyRegTargetDlg::OnChangeStation()
{
    if (!m_bInitialised)
        return;
    const int previous = m_nStation;
    if (!UpdateData(true) || m_nStation < 1 || m_nStation > 255) {
        m_nStation = previous;
        UpdateData(false);
    }
}
