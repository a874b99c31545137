/*
 * Edits the attributes of the screen that is current when the dialog opens. OnInitDialog copies
 * its record into the members and controls; OnOK reads the controls back, checks them and writes
 * them to the record whose label matches the one stored at opening.
 */
#include "editor/CScreenAttrDlg.h"

#include "widgets/CDataExchange.h"
#include "editor/CKelmTextView.h"
#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

namespace {
constexpr int kMaxDescriptionBytes = 20;

// Serves both as the caption and as the key by which OnOK finds the record again.
QString Label(int number)
{
    return LoadStr(kStrScreenNumber) + QString::number(number);
}
} // namespace

CScreenAttrDlg::CScreenAttrDlg(CKelmTextView* view)
    : CTemplateDialog(150, view ? view->window() : nullptr), m_pView(view)
{
    m_spinDown = Spin(1010);
    m_spinUp = Spin(1009);
}

bool CScreenAttrDlg::OnInitDialog()
{
    if (m_spinDown)
        m_spinDown->SetRange(1, ScreenRecord::kMaxNumber);
    if (m_spinUp)
        m_spinUp->SetRange(1, ScreenRecord::kMaxNumber);
    CKelmTextDoc& doc = *m_pView->GetDocument();
    // Without a record for the current screen, the members keep their defaults.
    if (const ScreenRecord* rec = doc.FindScreen(doc.GetCurrentScreen())) {
        m_nUpScreen = rec->upScreen;
        m_nDownScreen = rec->downScreen;
        m_strDescription = FromGbk(rec->description);
        m_nPort = rec->port;
    }
    m_strLabel = Label(doc.GetCurrentScreen());
    SetDlgItemText(1105, m_strLabel);
    SetDlgItemText(1052, m_strDescription);
    SetDlgItemInt(1053, m_nUpScreen);
    SetDlgItemInt(1054, m_nDownScreen);
    // A port other than 0 or 1 is passed as -1, matching neither choice.
    SetRadioIndex(1200, m_nPort == 0 || m_nPort == 1 ? m_nPort : -1);
    m_bInitDone = 1;
    return true;
}

void CScreenAttrDlg::OnOK()
{
    long long down = 0, up = 0;
    // Both targets must be valid before any member changes; the down-key target is checked first.
    if (!CDataExchange::ReadInt(*this, 1054, 1, ScreenRecord::kMaxNumber, &down) || !CDataExchange::ReadInt(*this, 1053, 1, ScreenRecord::kMaxNumber, &up))
        return;
    const QString description = GetDlgItemText(1052);
    m_nDownScreen = int(down);
    m_nUpScreen = int(up);
    m_strDescription = description;
    m_nPort = GetRadioIndex(1200);
    // The limit counts GBK bytes, so the encoded length is measured.
    if (GbkLength(m_strDescription) > kMaxDescriptionBytes) {
        ShowMessage(kMsgDescriptionTooLong);
        return;
    }
    CKelmTextDoc& doc = *m_pView->GetDocument();
    // Compares labels rather than asking for the current screen again, so the edit goes to the
    // screen named in the caption.
    for (const ScreenRecord& rec : doc.GetScreens())
        if (Label(rec.number) == m_strLabel) {
            doc.SetScreenAttributes(rec.number, m_nUpScreen, m_nDownScreen, ToGbk(m_strDescription), m_nPort);
            break;
        }
    EndDialog(IDOK);
}
