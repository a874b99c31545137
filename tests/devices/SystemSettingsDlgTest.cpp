/*
 * Checks the system settings dialog against a document: what it shows on opening, which input it
 * takes and what OK writes back. Each test adjusts the fixture's document through Fields(doc),
 * calls Open() to build a dialog on it, and then acts on controls by id. Accepted input lands
 * first in the dialog's own members, such as m_nTimeout, and reaches the document only with OK.
 * Many checks therefore compare three places: the text shown, the member and the stored field.
 */
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "devices/CSystemSettingsDlg.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "common/TableFixture.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CComboBox.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace settingstest {
namespace {

// Needs no program folder, because the address groups come from the document alone.
class SystemSettings : public ::testing::Test {
protected:
    SystemSettings()
    {
        // X has the bits X0 to X3, D the words D0 to D7, W only W0, and DL, with step 2, has DL0,
        // DL2, DL4 and DL6. Group combo 1089 offers just the 16-bit ones: row 0 is D and row 1 is
        // W.
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x10, 4), modelfx::NumberedGroup("D", 16, 1, 8),
                                                  modelfx::NumberedGroup("W", 16, 1, 1), modelfx::NumberedGroup("DL", 32, 1, 4, 2)};
        Fields(doc).m_strCtrlGroup = "D";
        Fields(doc).m_strCtrlElement = "D3";
        Fields(doc).m_nProjPassword = 12345678;
        Fields(doc).m_nCommTimeout = 500;
        Fields(doc).m_nSaverTime = 2;
        Fields(doc).m_nSaverAction = 0;
        Fields(doc).m_nSaverScreen = 4;
    }
    // May be called again within a test. The new dialog is built before the old one is destroyed,
    // and pointers to the old one's controls are dead afterwards.
    void Open()
    {
        dlg = std::make_unique<CSystemSettingsDlg>(&doc);
        dlg->show();
    }
    void Type(int id, const QString& text) { testcommon::Type(*dlg, id, text); }
    void Choose(int id, int row) { testcommon::Choose(*dlg, id, row); }
    bool Enabled(int id) const { return dlg->GetDlgItem(id)->isEnabled(); }

    // Declared before dlg and so destroyed after it, since the dialog is given a pointer to this
    // document.
    CKelmTextDoc doc;
    std::unique_ptr<CSystemSettingsDlg> dlg;
    // Answers message boxes with Ok, so that a refusal cannot block the test. The texts are not
    // recorded.
    ScopedMessageHook quiet{[](const MessageRequest&) { return QMessageBox::Ok; }};
};

TEST_F(SystemSettings, OpensOnTheDocumentsSettings)
{
    Fields(doc).m_bAutoChange = 1;
    Fields(doc).m_bReportScreen = 1;
    Fields(doc).m_nAutoPort = 1;
    Open();
    EXPECT_EQ(dlg->GetDlgItemText(1250), "12345678");
    EXPECT_EQ(dlg->GetDlgItemText(1251), "500");
    EXPECT_EQ(dlg->Combo(1089)->count(), 2);  // the 16-bit groups D and W
    EXPECT_EQ(dlg->Combo(1089)->currentText(), "D");
    EXPECT_EQ(dlg->Combo(1212)->currentText(), "D3");
    // 1108 names the control element and 1109 the element after it, both behind the same prefix.
    EXPECT_EQ(dlg->GetDlgItemText(1108), LoadStr(61357) + "D3");
    EXPECT_EQ(dlg->GetDlgItemText(1109), LoadStr(61357) + "D4");
    EXPECT_EQ(dlg->GetRadioIndex(1227), 1);
    // The row equals m_nSaverTime. Saver action 0 is the one that enables the screen field 1122.
    EXPECT_EQ(dlg->Combo(1120)->currentIndex(), 2);
    EXPECT_TRUE(Enabled(1122));
    EXPECT_TRUE(Enabled(1061));
    if (const QString dir = qEnvironmentVariable("QUARN_SHOTS"); !dir.isEmpty())
        dlg->grab().save(QDir(dir).filePath(QStringLiteral("dialog-151.png")));
}

TEST_F(SystemSettings, PasswordSpinStepsThePasswordItself)
{
    Open();
    // One step adds 1 to the whole number, and text and member change together.
    dlg->Spin(1248)->Step(+1);
    EXPECT_EQ(dlg->GetDlgItemText(1250), "12345679");
    EXPECT_EQ(dlg->m_nPassword, 12345679);
}

TEST_F(SystemSettings, PasswordAndTimeOutOutsideTheirRangesAreNotTaken)
{
    Open();
    // Nine digits exceed 99999999. The text stays in the field, but the member keeps the last
    // value accepted.
    Type(1250, "123456789");
    EXPECT_EQ(dlg->m_nPassword, 12345678);
    EXPECT_EQ(dlg->GetDlgItemText(1250), "123456789");
    Type(1251, "1500");
    EXPECT_EQ(dlg->m_nTimeout, 500);
    Type(1251, "1000");
    EXPECT_EQ(dlg->m_nTimeout, 1000);
    // OK stores the members and not the texts: field 1250 still reads 123456789, yet 12345678 is
    // written.
    dlg->Button(IDOK)->click();
    EXPECT_EQ(Fields(doc).m_nProjPassword, 12345678);
    EXPECT_EQ(Fields(doc).m_nCommTimeout, 1000);
}

TEST_F(SystemSettings, ReportFollowsTheElementAfterTheControlElement)
{
    Fields(doc).m_strCtrlElement = "D7";  // the last of its group
    Fields(doc).m_bReportScreen = 1;
    Open();
    // D7 has no follower, so the label is empty, prefix included.
    EXPECT_EQ(dlg->GetDlgItemText(1109), QString());
    // A group with one element switches report off; with two or more its second is named.
    Choose(1089, 1);
    EXPECT_EQ(dlg->m_bReportScreen, 0);
    EXPECT_FALSE(dlg->IsDlgButtonChecked(1015));
    dlg->Item<QCheckBox>(1015)->click();
    EXPECT_EQ(dlg->m_bReportScreen, 0);  // W0 has no follower
    // Choosing a group selects its first element, here D0 and not the earlier D7, so the follower
    // below is D1.
    Choose(1089, 0);
    dlg->Item<QCheckBox>(1015)->click();
    EXPECT_EQ(dlg->m_bReportScreen, 1);
    EXPECT_EQ(dlg->GetDlgItemText(1109), LoadStr(61357) + "D1");
}

TEST_F(SystemSettings, TableWithoutWordGroupsSwitchesTheControlOff)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x10, 4)};
    Open();
    EXPECT_EQ(dlg->Combo(1089)->count(), 0);
    // The switch does not stay on, as there is no 16-bit group to choose, and the controls that
    // depend on it remain disabled.
    dlg->Item<QCheckBox>(1014)->click();
    EXPECT_FALSE(dlg->IsDlgButtonChecked(1014));
    EXPECT_FALSE(Enabled(1089));
    EXPECT_FALSE(Enabled(1212));
    EXPECT_FALSE(Enabled(1230));
}

TEST_F(SystemSettings, SaverControlsAndStationFollowTheirSwitches)
{
    Fields(doc).m_nSaverAction = 1;
    Fields(doc).m_nAddressMode = 0;
    Fields(doc).m_bAutoChange = 1;
    Open();
    EXPECT_FALSE(Enabled(1122));
    EXPECT_TRUE(Enabled(1089));
    EXPECT_FALSE(Enabled(1061));  // plain addresses: no station
    // Row 0 disables both saver action buttons.
    Choose(1120, 0);
    EXPECT_FALSE(Enabled(1127));
    EXPECT_FALSE(Enabled(1121));
    // Any row but 0 would not do for the check below, which expects 3. The row must come before
    // the click, because Qt ignores click() on a disabled button.
    Choose(1120, 3);
    dlg->Radio(1127)->click();
    EXPECT_TRUE(Enabled(1122));
    EXPECT_EQ(dlg->m_nSaverTime, 3);
}

// The time-out takes 100 to 1000 and the password 0 to 99999999: each end and one past it.
TEST_F(SystemSettings, TimeOutAndPasswordLimitsOnBothSides)
{
    // `taken` tells whether the text must reach the member; if not, the value from before must
    // remain. For example, 99 leaves the time-out at 500, while 100 replaces it.
    const struct {
        int id;
        const char* text;
        bool taken;
    } cases[] = {{1251, "99", false},        {1251, "100", true},       {1251, "1000", true}, {1251, "1001", false},
                 {1250, "99999999", true},   {1250, "100000000", false}, {1250, "0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Open();
        const int before = c.id == 1251 ? dlg->m_nTimeout : dlg->m_nPassword;
        Type(c.id, c.text);
        const int now = c.id == 1251 ? dlg->m_nTimeout : dlg->m_nPassword;
        EXPECT_EQ(now, c.taken ? QString(c.text).toInt() : before);
        dlg->Button(IDOK)->click();
        EXPECT_EQ(c.id == 1251 ? Fields(doc).m_nCommTimeout : Fields(doc).m_nProjPassword, now);  // what OK stores
        // Undoes what OK stored, so that each case starts from the same values.
        Fields(doc).m_nCommTimeout = 500;
        Fields(doc).m_nProjPassword = 12345678;
    }
}

// A stored control group of another width is shown as the project holds it: its elements are
// offered, no 16-bit group is selected, and OK without a change changes no byte. A group or an
// element chosen is stored with the group it belongs to.
TEST_F(SystemSettings, ControlGroupOfAnotherWidthIsShownAsTheProjectHoldsIt)
{
    const struct {
        const char* group;
        const char* element;
        QStringList names;
        // Empty when the element is the last of its group, as X3 is. DL2 is followed by DL4
        // because of the step of 2.
        const char* follower;
    } cases[] = {{"DL", "DL2", {"DL0", "DL2", "DL4", "DL6"}, "DL4"}, {"X", "X3", {"X0", "X1", "X2", "X3"}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Fields(doc).m_strCtrlGroup = c.group;
        Fields(doc).m_strCtrlElement = c.element;
        Fields(doc).m_bAutoChange = 1;
        Fields(doc).m_bReportScreen = 1;
        // The bytes of the project file serve as the reference, so a change to any field saved
        // there is noticed, not only to those checked by name.
        const std::string before = ProjectFileBytes(doc, 0, 1);
        Open();
        // Neither DL nor X is 16 bits wide, so neither has a row in the group combo.
        EXPECT_EQ(dlg->Combo(1089)->currentIndex(), -1);
        EXPECT_EQ(dlg->Combo(1212)->currentText(), c.element);
        EXPECT_EQ(dlg->GetDlgItemText(1108), LoadStr(61357) + c.element);
        EXPECT_EQ(dlg->GetDlgItemText(1109), *c.follower ? LoadStr(61357) + c.follower : QString());
        auto* element = dlg->Item<CComboBox>(1212);
        // The full list is there only while it is dropped down, so the names are read before
        // hidePopup().
        element->showPopup();
        QStringList offered;
        for (int i = 0; i < element->count(); ++i)
            offered << element->itemText(i);
        EXPECT_EQ(offered, c.names);
        EXPECT_EQ(element->currentText(), c.element);
        element->hidePopup();
        // Auto change switched off and on again keeps to the group shown.
        dlg->Item<QCheckBox>(1014)->click();
        dlg->Item<QCheckBox>(1014)->click();
        EXPECT_EQ(dlg->GetDlgItemText(1108), LoadStr(61357) + c.element);
        dlg->Button(IDOK)->click();
        EXPECT_EQ(dlg->result(), IDOK);
        EXPECT_EQ(ProjectFileBytes(doc, 0, 1), before);

        // An element of the group typed: stored with its group.
        Open();
        // Open() has replaced the dialog, so the earlier pointer must not be used.
        element = dlg->Item<CComboBox>(1212);
        element->lineEdit()->selectAll();
        QTest::keyClicks(element->lineEdit(), c.names[0]);
        // Typing a complete element name drops the list down by itself.
        ASSERT_TRUE(element->IsDroppedDown());
        element->hidePopup();
        EXPECT_EQ(dlg->GetDlgItemText(1108), LoadStr(61357) + c.names[0]);
        dlg->Button(IDOK)->click();
        EXPECT_EQ(Fields(doc).m_strCtrlGroup, c.group);
        // The document holds its strings as GBK bytes, so the name is converted for the
        // comparison.
        EXPECT_EQ(Fields(doc).m_strCtrlElement, ToGbk(c.names[0]));
    }
    Fields(doc).m_bReportScreen = 0;

    Open();
    // Row 1 is W. The element left from the previous group gives way to W0, the first of the new
    // one.
    Choose(1089, 1);
    dlg->Button(IDOK)->click();
    EXPECT_EQ(Fields(doc).m_strCtrlGroup, "W");
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "W0");

    // With the checks off the port shows the default port; a check switched on stores the
    // element and the port shown.
    Fields(doc).m_strCtrlGroup.clear();
    Fields(doc).m_strCtrlElement.clear();
    Fields(doc).m_bAutoChange = 0;
    // The two ports differ on purpose: the stored one stays 0 while the checks are off and becomes
    // the default port's 1 once auto change is switched on.
    Fields(doc).m_nAutoPort = 0;
    Fields(doc).m_nDefaultPort = 1;
    Open();
    dlg->Button(IDOK)->click();
    EXPECT_EQ(Fields(doc).m_strCtrlGroup, "");
    EXPECT_EQ(Fields(doc).m_nAutoPort, 0);
    Open();
    dlg->Check(1014)->click();
    dlg->Button(IDOK)->click();
    // With no group stored, switching on takes the first 16-bit group and its first element.
    EXPECT_EQ(Fields(doc).m_strCtrlGroup, "D");
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "D0");
    EXPECT_EQ(Fields(doc).m_nAutoPort, 1);
    EXPECT_EQ(dlg->m_bAutoChange, 1);
}

// The port chosen is what OK stores, either way, and the control element stays as it was.
TEST_F(SystemSettings, PortChosenIsStoredByOk)
{
    // Each pair holds the port shown and the button of the other port: 1227 is index 0 and 1165 is
    // index 1.
    for (const auto& [shown, click] : {std::pair{1, 1227}, std::pair{0, 1165}}) {
        SCOPED_TRACE(click);
        Fields(doc).m_bAutoChange = 1;
        Fields(doc).m_nAutoPort = shown;
        Fields(doc).m_nDefaultPort = shown;
        Open();
        // If the clicked button were already selected, the click would prove nothing.
        ASSERT_EQ(dlg->GetRadioIndex(1227), shown);
        dlg->Radio(click)->click();
        dlg->Button(IDOK)->click();
        EXPECT_EQ(dlg->result(), IDOK);
        EXPECT_EQ(Fields(doc).m_nAutoPort, 1 - shown);
        EXPECT_EQ(Fields(doc).m_nDefaultPort, shown);
        EXPECT_EQ(Fields(doc).m_strCtrlGroup, "D");
        EXPECT_EQ(Fields(doc).m_strCtrlElement, "D3");
    }
}

TEST_F(SystemSettings, ElementChosenFromTheListIsStoredByOk)
{
    Fields(doc).m_bAutoChange = 1;
    Open();
    auto* element = dlg->Item<CComboBox>(1212);
    element->showPopup();
    EXPECT_EQ(element->count(), 8);
    // Row 5 is D5, as numbering starts at 0. Setting the row from code sends no activated(), so it
    // is emitted by hand below.
    element->setCurrentIndex(5);
    element->hidePopup();
    emit element->activated(5);
    EXPECT_EQ(dlg->GetDlgItemText(1108), LoadStr(61357) + "D5");
    dlg->Item<QCheckBox>(1230)->click();
    dlg->Item<QCheckBox>(1231)->click();
    dlg->Button(IDOK)->click();
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "D5");
    EXPECT_EQ(Fields(doc).m_bClearAfterChange, 1);
    EXPECT_EQ(Fields(doc).m_bEncrypt, 1);
}

TEST_F(SystemSettings, ATypedElementIsTakenWithItsLabelsAndATextThatNamesNothingIsNot)
{
    Fields(doc).m_bAutoChange = 1;
    Fields(doc).m_bReportScreen = 1;
    Open();
    auto* element = dlg->Item<CComboBox>(1212);
    element->lineEdit()->selectAll();
    QTest::keyClicks(element->lineEdit(), "D5");
    ASSERT_TRUE(element->IsDroppedDown());
    // The drop-down opens with the row of the typed name selected.
    EXPECT_EQ(element->currentIndex(), 5);
    element->hidePopup();
    EXPECT_EQ(dlg->m_strElement, "D5");
    // Once closed, the combo holds only the current element; opening it brings back all eight.
    EXPECT_EQ(element->count(), 1);
    EXPECT_EQ(dlg->GetDlgItemText(1108), LoadStr(61357) + "D5");
    EXPECT_EQ(dlg->GetDlgItemText(1109), LoadStr(61357) + "D6");

    // A text that names nothing, then the list opened: the element stays and is not stored.
    element->lineEdit()->selectAll();
    QTest::keyClicks(element->lineEdit(), "Qx");
    EXPECT_FALSE(element->IsDroppedDown());
    element->showPopup();
    EXPECT_EQ(element->count(), 8);
    // Opening the list returns to the element last accepted and ignores the text "Qx".
    EXPECT_EQ(element->currentIndex(), 5);
    element->hidePopup();
    EXPECT_EQ(dlg->m_strElement, "D5");
    dlg->Button(IDOK)->click();
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "D5");
}

// OK alone stores every field into the document, the screens and saver included; Cancel none.
TEST_F(SystemSettings, OkStoresEveryFieldAndCancelNone)
{
    // With address mode 0 the station field would be disabled and could not take the 7 typed
    // below.
    Fields(doc).m_nAddressMode = 1;
    Fields(doc).m_nStation = 1;
    Fields(doc).m_nStartScreen = 1;
    Fields(doc).m_bAutoChange = 0;
    Fields(doc).m_bReportScreen = 0;
    // Cancel comes first: it must leave the document untouched, so the OK round starts from the
    // same values.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        Open();
        Type(1061, "7");
        Type(1118, "3");
        Type(1122, "5");
        Choose(1120, 1);
        dlg->Check(1014)->click();
        // Report can be switched on because the control element D3 has a follower, D4.
        dlg->Check(1015)->click();
        dlg->Button(answer)->click();
        const bool ok = answer == IDOK;
        EXPECT_EQ(Fields(doc).m_nStation, ok ? 7 : 1);
        EXPECT_EQ(Fields(doc).m_nStartScreen, ok ? 3 : 1);
        EXPECT_EQ(Fields(doc).m_nSaverScreen, ok ? 5 : 4);
        EXPECT_EQ(Fields(doc).m_nSaverTime, ok ? dlg->m_nSaverTime : 2);
        EXPECT_EQ(Fields(doc).m_nSaverAction, 0);
        EXPECT_EQ(Fields(doc).m_bAutoChange, ok ? 1 : 0);
        EXPECT_EQ(Fields(doc).m_bReportScreen, ok ? 1 : 0);
    }
    // The check in the loop compares with the dialog's own value; this one proves that the value
    // really moved away from 2.
    EXPECT_NE(Fields(doc).m_nSaverTime, 2);
}

}  // namespace
}  // namespace settingstest
