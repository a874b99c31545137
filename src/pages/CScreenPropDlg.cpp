#include "pages/CScreenPropDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/GbkLimitValidator.h"

#include <QLineEdit>

namespace {
constexpr int kLabel = 1051, kDescription = 1052, kUp = 1053, kDown = 1054, kPortRs232 = 1200, kPortRs485 = 1018;

QString Label(int number)
{
    return LoadStr(kStrScreenNumber) + QString::number(number);
}
}  // namespace

CScreenPropDlg::CScreenPropDlg(CKelmTextDoc* doc, QWidget* parent) : CPropertyDlg(140, doc, parent)
{
    if (QLineEdit* e = Edit(kDescription))
        e->setValidator(new GbkLimitValidator(kMaxDescriptionBytes, e));
    OnEditChange(kDescription, [this] { OnChangeDescription(); });
    OnEditChange(kUp, [this] { OnChangeTarget(kUp, m_nUpScreen); });
    OnEditChange(kDown, [this] { OnChangeTarget(kDown, m_nDownScreen); });
    OnClicked(kPortRs232, [this] { OnPort(); });
    OnClicked(kPortRs485, [this] { OnPort(); });
}

bool CScreenPropDlg::OnInitDialog()
{
    UpdateData(false);
    if (CSpinButtonCtrl* s = Spin(1009))
        s->SetRange(1, ScreenRecord::kMaxNumber);
    if (CSpinButtonCtrl* s = Spin(1010))
        s->SetRange(1, ScreenRecord::kMaxNumber);
    m_bInitDone = 1;
    return true;
}

void CScreenPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kLabel, m_strLabel);
    dx.Text(kDescription, m_strDescription, kMaxDescriptionBytes);
    dx.Int(kDown, m_nDownScreen, 1, ScreenRecord::kMaxNumber);
    dx.Int(kUp, m_nUpScreen, 1, ScreenRecord::kMaxNumber);
    dx.Radio(kPortRs232, m_nPort);
}

void CScreenPropDlg::ShowScreen(const ScreenRecord& screen)
{
    m_strLabel = Label(screen.number);
    m_strDescription = FromGbk(screen.description);
    m_nUpScreen = screen.upScreen;
    m_nDownScreen = screen.downScreen;
    m_nPort = screen.port == 0 || screen.port == 1 ? screen.port : -1;
    UpdateData(false);
}

const ScreenRecord* CScreenPropDlg::LabelledRecord() const
{
    for (const ScreenRecord& rec : Doc()->GetScreens())
        if (Label(rec.number) == m_strLabel)
            return &rec;
    return nullptr;
}

void CScreenPropDlg::OnChangeDescription()
{
    CKelmTextDoc* doc = Doc();
    if (!doc)
        return;
    m_strDescription = GetDlgItemText(kDescription);
    // The tree names the screen after its description, or its default name.
    doc->SetScreenDescription(doc->GetCurrentScreen(), ToGbk(m_strDescription));
}

void CScreenPropDlg::OnChangeTarget(int id, int& field)
{
    if (m_bInitDone != 1 || !Doc())
        return;
    const int previous = field;
    // Each field is read on its own: a description too long for the page (read from a file)
    // does not stop the targets from being edited.
    CDataExchange dx(*this, true);
    dx.Int(id, field, 1, ScreenRecord::kMaxNumber);
    if (dx.Failed()) {
        field = previous;
    } else {
        if (const ScreenRecord* rec = LabelledRecord())
            Doc()->SetScreenTargets(rec->number, id == kUp ? field : rec->upScreen, id == kUp ? rec->downScreen : field);
    }
    UpdateData(false);
}

void CScreenPropDlg::OnPort()
{
    if (m_bInitDone != 1 || !Doc())
        return;
    m_nPort = GetRadioIndex(kPortRs232);
    if (const ScreenRecord* rec = LabelledRecord())
        Doc()->SetScreenPort(rec->number, m_nPort);
    UpdateData(false);
}
