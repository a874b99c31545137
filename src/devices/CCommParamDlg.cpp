/*
 * Loads one of two global parameter sets into four radio groups and keeps the edited copy in
 * m_params, leaving the globals unwritten. OnInitDialog fills both the radio indexes and m_params;
 * from then on each radio click writes its value straight into m_params. OK therefore reads back
 * just the indexes, and the caller takes m_params after IDOK.
 */
#include "devices/CCommParamDlg.h"

#include <QRadioButton>

#include <array>

namespace {

constexpr int kBaudFirst = 1112, kParityFirst = 1044, kDataBitsFirst = 1113, kStopBitsFirst = 1114;
constexpr std::array<int, 6> kBauds{4800, 9600, 19200, 38400, 57600, 115200};

}  // namespace

CCommParamDlg::CCommParamDlg(QWidget* parent)
    : CTemplateDialog(155, parent, Mode::Popup)
{
    // The ids of a group are not consecutive (baud runs 1112, 1018, 1019), so each button is
    // paired with its own handler.
    const std::pair<int, void (CCommParamDlg::*)()> handlers[] = {
        {1112, &CCommParamDlg::OnBaud4800},   {1018, &CCommParamDlg::OnBaud9600},
        {1019, &CCommParamDlg::OnBaud19200},  {1020, &CCommParamDlg::OnBaud38400},
        {1021, &CCommParamDlg::OnBaud57600},  {1022, &CCommParamDlg::OnBaud115200},
        {1044, &CCommParamDlg::OnParityNone}, {1045, &CCommParamDlg::OnParityOdd},
        {1111, &CCommParamDlg::OnParityEven}, {1113, &CCommParamDlg::OnDataBits7},
        {1026, &CCommParamDlg::OnDataBits8},  {1114, &CCommParamDlg::OnStopBits1},
        {1028, &CCommParamDlg::OnStopBits2},
    };
    // The handler is copied into the lambda, because the table is gone once the constructor
    // returns.
    for (const auto& [id, handler] : handlers)
        OnClicked(id, [this, h = handler] { (this->*h)(); });
}

int CCommParamDlg::DoModal()
{
    // Each run loads the working set afresh, as a newly created window would.
    if (m_bRunBefore)
        OnInitDialog();
    m_bRunBefore = true;
    return CTemplateDialog::DoModal();
}

bool CCommParamDlg::OnInitDialog()
{
    m_bRunBefore = true;
    const CommParams& set = m_nSet == 1 ? g_commRs485 : g_commRs232;
    // A baud rate that no radio offers leaves the radio and the value as they were.
    for (size_t i = 0; i < kBauds.size(); ++i) {
        // The position in kBauds doubles as radio index: 19200 gives radio 2.
        if (set.nBaud == kBauds[i]) {
            m_nBaudRadio = int(i);
            m_params.nBaud = kBauds[i];
        }
    }
    // Parity other than 0 or 1 counts as even: 5 gives radio 2 and nParity 2.
    m_nParityRadio = set.nParity == 0 ? 0 : set.nParity == 1 ? 1 : 2;
    m_params.nParity = m_nParityRadio;
    m_nDataBitsRadio = set.nDataBits == 7 ? 0 : 1;
    m_params.nDataBits = set.nDataBits == 7 ? 7 : 8;
    m_nStopBitsRadio = set.nStopBits == 1 ? 0 : 1;
    m_params.nStopBits = set.nStopBits == 1 ? 1 : 2;
    ShowFields();
    return true;
}

void CCommParamDlg::ShowFields()
{
    SetRadioIndex(kBaudFirst, m_nBaudRadio);
    SetRadioIndex(kParityFirst, m_nParityRadio);
    SetRadioIndex(kDataBitsFirst, m_nDataBitsRadio);
    SetRadioIndex(kStopBitsFirst, m_nStopBitsRadio);
}

void CCommParamDlg::OnOK()
{
    m_nBaudRadio = GetRadioIndex(kBaudFirst);
    m_nParityRadio = GetRadioIndex(kParityFirst);
    m_nDataBitsRadio = GetRadioIndex(kDataBitsFirst);
    m_nStopBitsRadio = GetRadioIndex(kStopBitsFirst);
    EndDialog(IDOK);
}
