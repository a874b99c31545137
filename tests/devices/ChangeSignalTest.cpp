// Every dialog that gives settings or a table back to the document does it through one call:
// OK without an edit marks nothing and sends no change signal, an edit marks the project and
// names what changed in exactly one signal. The system settings' OK and the grid switch mark
// whatever they did; the device dialog's serial settings are reported, never marked.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "AddrTableFixture.h"

#include "devices/CAlarmListDlg.h"
#include "devices/CSystemSettingsDlg.h"
#include "devices/CommParams.h"
#include "editor/CKelmTextView.h"
#include "model/DeviceFile.h"
#include "common/ProjectFixture.h"
#include "pages/CDynTextList.h"
#include "res/StringTable.h"
#include "tables/CCopyRegisterDlg.h"
#include "tables/CGlobalButtonDlg.h"
#include "tables/CPasswordLevelDlg.h"
#include "tables/CPresetDTextDlg.h"
#include "tables/CPresetRegDlg.h"
#include "widgets/CCommandActions.h"

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace devtest {
namespace {

using Part = CDocumentEvents::Part;

struct Heard {
    const char* signal;
    Part part;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os) { *os << h.signal << '(' << int(h.part) << ')'; }

struct DialogRow {
    const char* name;
    Part part;
    bool setting;  // a settings signal, else a table signal
    // Opens the dialog, runs the edit (when `edit`) and confirms it.
    std::function<void(CKelmTextDoc&, bool edit)> confirm;
};

template <class D>
std::function<void(CKelmTextDoc&, bool)> Modal(std::function<void(D&)> edit)
{
    return [edit](CKelmTextDoc& doc, bool withEdit) {
        D dlg(&doc);
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        if (withEdit)
            edit(dlg);
        dlg.Button(IDOK)->click();
    };
}

class ChangeSignal : public AddrTableFixture {
protected:
    // A project with something in every table, on the device "T", unmarked.
    std::unique_ptr<CKelmTextDoc> Project()
    {
        auto d = std::make_unique<CKelmTextDoc>();
        FillRichProject(*d);
        Fields(*d).m_strDevice = "T";
        Fields(*d).m_strDllName = "ModBus Slave.dll";
        Fields(*d).m_passwords = {{1, 2, "1234"}, {3, 3, "0420"}, {9, 1, "1111"}};
        Fields(*d).m_nMaxPwdLevel = 3;
        CopyRegGroup copy;
        copy.station = 3;
        copy.startElement = "D1";
        copy.count = 2;
        copy.groupName = "D";
        copy.targets = {{4, 1, "D5", "D"}, {1, 0, "D9", "D"}};
        CopyRegGroupsOf(*d) = {copy};
        Fields(*d).m_presetDTexts = {modelfx::PresetDTextOf("X", 0x10, 0, 0, {{0, "OFF"}, {1, "ON"}})};
        PreSetRegRecord reg = modelfx::PresetRegOf(2, "D", 1, 1, 1, 3);
        reg.rawMax = 1000;
        reg.engMax = 0xFFFF;
        Fields(*d).m_presetRegs = {reg};
        WriteFile("Device/TCommunication.add", QByteArray::fromStdString(*DeviceFile::Format(Fields(*d).m_strDllName, Fields(*d).m_nCommBuffLen, Fields(*d).m_nHighFront, Fields(*d).m_addrGroups)));
        d->SetProjModified(false);
        return d;
    }

    // From now on, what `d` reports goes into `heard` (and no longer what another document did).
    void Listen(CKelmTextDoc& d)
    {
        heard.clear();
        listener = std::make_unique<QObject>();
        QObject::connect(&d.Events(), &CDocumentEvents::settingsChanged, listener.get(), [this](Part p) { heard.push_back({"settings", p}); });
        QObject::connect(&d.Events(), &CDocumentEvents::tablesChanged, listener.get(), [this](Part p) { heard.push_back({"tables", p}); });
    }

    std::vector<Heard> heard;
    std::unique_ptr<QObject> listener;
};

TEST_F(ChangeSignal, EachDialogMarksAndSignalsOnlyAnEdit)
{
    const DialogRow rows[] = {
        {"address table", Part::AddressTable, false, Modal<CAddrTableDlg>([](CAddrTableDlg& d) {
             Type(d, 5, 1, "Lamp");
             Grid(d)->CloseEditor();
         })},
        {"alarm list", Part::Alarms, false,
         [](CKelmTextDoc& doc, bool edit) {
             QPointer<CAlarmListDlg> dlg = new CAlarmListDlg(&doc);
             ASSERT_TRUE(dlg->Create());
             if (edit)
                 testcommon::Type(*dlg, 1061, "4");
             dlg->Button(IDOK)->click();
             delete dlg.data();
         }},
        {"global buttons", Part::GlobalButtons, false, Modal<CGlobalButtonDlg>([](CGlobalButtonDlg& d) { d.Button(1143)->click(); })},
        {"password levels", Part::Passwords, false, Modal<CPasswordLevelDlg>([](CPasswordLevelDlg& d) {
             testcommon::Choose(d, CPasswordLevelDlg::kRowIds[2].level, 0);
         })},
        {"register copies", Part::RegisterCopies, false,
         Modal<CCopyRegisterDlg>([](CCopyRegisterDlg& d) { testcommon::Type(d, 1233, "4"); })},
        {"preset texts", Part::PresetTexts, false, Modal<CPresetDTextDlg>([](CPresetDTextDlg& d) {
             CDynTextList* list = d.List();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 2)).center());
             ASSERT_NE(list->m_pEdit, nullptr);
             list->m_pEdit->setText("AN");
             list->EndEdit();
         })},
        {"preset registers", Part::PresetRegisters, false,
         Modal<CPresetRegDlg>([](CPresetRegDlg& d) { testcommon::Type(d, 1259, "999"); })},
    };
    for (const DialogRow& row : rows) {
        for (bool edit : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (edit ? ", an edit" : ", OK alone"));
            auto d = Project();
            Listen(*d);
            row.confirm(*d, edit);
            EXPECT_EQ(d->IsModified(), edit);
            if (edit)
                EXPECT_EQ(heard, (std::vector<Heard>{{row.setting ? "settings" : "tables", row.part}}));
            else
                EXPECT_TRUE(heard.empty());
        }
    }
}

// The system settings' OK marks the project whether or not it changed anything; only a change
// is signalled. The grid switch marks and signals nothing.
TEST_F(ChangeSignal, UnconditionalMarksSignalOnlyAChange)
{
    CKelmTextDoc& d = doc;
    QMainWindow window;
    CKelmTextView* view = NewProjectView(d, window);
    ASSERT_NE(view->GetCanvas(), nullptr);
    FillRichProject(d);
    struct Case {
        const char* what;
        std::function<void(CSystemSettingsDlg&)> run;
        int okId;
        bool marked;
        size_t reports;
    };
    const Case cases[] = {
        {"OK alone", [](CSystemSettingsDlg&) {}, IDOK, true, 0},
        {"another start screen", [](CSystemSettingsDlg& s) { testcommon::Type(s, 1118, "3"); }, IDOK, true, 1},
        {"another start screen, cancelled", [](CSystemSettingsDlg& s) { testcommon::Type(s, 1118, "3"); }, IDCANCEL, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.SetProjModified(false);
        Listen(d);
        bool ran = false;
        WhenShown<CSystemSettingsDlg>(&watch, [&c, &ran](CSystemSettingsDlg* dlg) {
            c.run(*dlg);
            dlg->Button(c.okId)->click();
            ran = true;
        });
        view->Commands()->UpdateAll();
        view->Commands()->Action(CKelmTextView::ID_SYSTEM_SETTINGS)->trigger();
        ASSERT_TRUE(ran);
        EXPECT_EQ(d.IsModified(), c.marked);
        EXPECT_EQ(heard.size(), c.reports);
        if (c.reports)
            EXPECT_EQ(heard[0], (Heard{"settings", Part::SystemSettings}));
    }
    d.SetProjModified(false);
    Listen(d);
    view->OnShowGrid();
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(heard.empty());
    view->OnShowGrid();
}

// The device dialog's OK stores the serial settings it was given: reported when they differ,
// never marked, and an invalid value leaves the document's.
TEST_F(ChangeSignal, SerialSettingsAreReportedUnmarked)
{
    Listen(doc);
    LoadCommParams(doc);
    StoreCommParams(doc);
    EXPECT_TRUE(heard.empty());
    const int parity = Fields(doc).m_nParity232;
    g_commRs485.nBaud = Fields(doc).m_nBaud485 == 9600 ? 38400 : 9600;
    g_commRs232.nParity = -1;
    StoreCommParams(doc);
    EXPECT_EQ(Fields(doc).m_nBaud485, g_commRs485.nBaud);
    EXPECT_EQ(Fields(doc).m_nParity232, parity);
    EXPECT_EQ(heard, (std::vector<Heard>{{"settings", Part::SerialSettings}}));
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace devtest
