/*
 * Runs the dialog that creates a screen: it proposes a number and a description, keeps the two in
 * step while the number is edited, and hands the accepted pair to the document. Control texts pass
 * to the members through ReadControls and back through WriteControls, and each edit of the number
 * goes through OnChangeNumber. OnOK reads the controls again and adds the screen only after its
 * own checks have passed.
 */
#include "editor/CNewScreenDlg.h"

#include "widgets/CDataExchange.h"
#include "editor/CKelmTextView.h"
#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>

#include <algorithm>

namespace {
// Counted in GBK bytes, not characters: 20 bytes hold ten double-byte characters.
constexpr int kMaxDescriptionBytes = 20;

QString DefaultName(const CKelmTextDoc& doc, unsigned number)
{
    return LoadStr(doc.ScreenPrefixId()) + QString::number(number);
}
} // namespace

CNewScreenDlg::CNewScreenDlg(CKelmTextView* view)
    : CTemplateDialog(158, view ? view->window() : nullptr), m_pView(view)
{
    m_spinNumber = Spin(1037);
    if (QLineEdit* edit = Edit(1133))
        connect(edit, &QLineEdit::textChanged, HandlerContext(), [this] { RunGuarded([this] { OnChangeNumber(); }); });
}

bool CNewScreenDlg::OnInitDialog()
{
    const CKelmTextDoc& doc = *m_pView->GetDocument();
    if (m_spinNumber)
        m_spinNumber->SetRange(1, ScreenRecord::kMaxNumber);
    const int last = doc.GetScreens().empty() ? 0 : doc.GetScreens().back().number;
    // Takes the last record's number plus one: 5 after 4, or 1 for an empty list. At kMaxNumber
    // the proposal stays there, and OnOK then refuses it as existing.
    m_nNumber = unsigned(std::min(last + 1, ScreenRecord::kMaxNumber));
    m_strDescription = DefaultName(doc, m_nNumber);
    WriteControls();
    m_bInitDone = 1;
    return true;
}

bool CNewScreenDlg::ReadControls()
{
    long long number = 0;
    // Accepts the full unsigned range, 0 included; the callers apply the 1..kMaxNumber limit
    // themselves.
    if (!CDataExchange::ReadInt(*this, 1133, 0, 0xFFFFFFFFll, &number))
        return false;
    m_nNumber = unsigned(number);
    m_strDescription = GetDlgItemText(1001);
    return true;
}

void CNewScreenDlg::WriteControls()
{
    // Setting the number's text fires textChanged; the guard makes OnChangeNumber return at once
    // instead of calling back into this method.
    FillingGuard filling(this);
    SetDlgItemText(1133, QString::number(m_nNumber));
    SetDlgItemText(1001, m_strDescription);
}

void CNewScreenDlg::OnChangeNumber()
{
    if (!m_bInitDone || IsFilling())
        return;
    const CKelmTextDoc& doc = *m_pView->GetDocument();
    // Saved first because ReadControls overwrites m_nNumber; both the rollback and the comparison
    // with the old default name need it.
    const unsigned previous = m_nNumber;
    if (!ReadControls()) {
        m_nNumber = previous;
    } else if (m_nNumber == 0 || m_nNumber > ScreenRecord::kMaxNumber) {
        m_nNumber = previous;
    } else {
        QString description = m_strDescription;
        while (description.startsWith(QLatin1Char(' ')) || description.startsWith(QLatin1Char('\t')))
            description.remove(0, 1);
        // Only a description that still equals the old default follows the number: going from 4 to
        // 7 turns the prefix plus 4 into the prefix plus 7, while the user's own text stays.
        if (description == DefaultName(doc, previous))
            m_strDescription = DefaultName(doc, m_nNumber);
    }
    WriteControls();
}

void CNewScreenDlg::OnOK()
{
    CKelmTextDoc& doc = *m_pView->GetDocument();
    if (!ReadControls())
        return;
    if (m_nNumber == 0 || m_nNumber > ScreenRecord::kMaxNumber) {
        ShowMessage(CDataExchange::RangeText(1, ScreenRecord::kMaxNumber));
        return;
    }
    const int number = int(m_nNumber);
    if (doc.FindScreen(number)) {
        ShowMessage(QString::number(number) + LoadStr(kMsgScreenExists));
        return;
    }
    // Checked before the write-back, so that a refused description changes nothing.
    if (GbkLength(m_strDescription) > kMaxDescriptionBytes) {
        ShowMessage(kMsgDescriptionTooLong);
        return;
    }
    doc.AddNewScreen(number, ToGbk(m_strDescription));
    EndDialog(IDOK);
}
