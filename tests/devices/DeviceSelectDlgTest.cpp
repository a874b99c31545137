/*
 * Tests the dialog that picks a project's device from the files in Device/ and loads the header,
 * address table and presets of the chosen one. The outcome is read from the document, its events
 * and globals such as g_nDeviceChoice and the two serial working sets. Globals outlive a dialog,
 * so the fixtures reset the remembered choice, and a test that assigns the working sets does so
 * after show(), which loads them from the document. OK changes the document before it knows that
 * the file is good; Cancel then restores the name, table and header, but not the address mode.
 */
#include "DevicesFixture.h"
#include "common/DocFields.h"

#include "devices/CDeviceSelectDlg.h"
#include "devices/CommParams.h"
#include "platform/TextCodec.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace devtest {
namespace {

// Records what the dialog tells through the document, in order. The address mode starts
// at 0, so that a test sees the dialog set it.
class RecordingHost : public QObject {
public:
    // hasCanvas plays no part in the recording. It is kept for the caller to hand to the dialog,
    // where false stands for no open project.
    explicit RecordingHost(CKelmTextDoc& doc, bool hasCanvas = true) : canvas(hasCanvas)
    {
        Fields(doc).m_nAddressMode = 0;
        // The recorder is the context object of the connections, so Qt drops them when it is
        // destroyed. Only changes made after its construction are recorded.
        CDocumentEvents* ev = &doc.Events();
        connect(ev, &CDocumentEvents::addressTableChanged, this, [this] { calls << "table"; });
        connect(ev, &CDocumentEvents::elementChanged, this, [this] { calls << QStringLiteral("rebind"); });
        connect(ev, &CDocumentEvents::screenChanged, this, [this](int n) { calls << QStringLiteral("screen %1").arg(n); });
    }
    bool canvas;
    QStringList calls;
};

class DeviceSelectTest : public DevicesFixture {
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        // The last choice is a global and would carry over from an earlier test; -1 means that
        // nothing was chosen yet.
        g_nDeviceChoice = -1;
    }
    static QComboBox* DeviceCombo(CDeviceSelectDlg& dlg) { return dlg.Combo(1116); }
    static QStringList Entries(CDeviceSelectDlg& dlg)
    {
        QStringList out;
        for (int i = 0; i < DeviceCombo(dlg)->count(); ++i)
            out << DeviceCombo(dlg)->itemText(i);
        return out;
    }
    // Shows the dialog and selects `device` as the user would.
    static void Choose(CDeviceSelectDlg& dlg, const QString& device)
    {
        // Shown first because show() is what loads the dialog's state from the document.
        dlg.show();
        const int i = DeviceCombo(dlg)->findText(device);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_GE(i, 0) << device.toStdString();
        DeviceCombo(dlg)->setCurrentIndex(i);
    }
    static void Click(CDeviceSelectDlg& dlg, int id) { dlg.Button(id)->click(); }

    // Serves both to fill a document and to build the expected value, so a comparison covers the
    // width and the item as well as the name.
    static std::vector<AddrGroup> OneGroup(const std::string& name)
    {
        AddrGroup g;
        g.name = name;
        g.width = 16;
        g.items = {{"X0", 0x10, 0}};
        return {g};
    }
};

TEST_F(DeviceSelectTest, ListsTheNamesBeforeTheDeviceFileMark)
{
    // Whatever follows the mark is ignored, so this file still lists "Old". The mark alone has no
    // name before it and is skipped, and the match is case-sensitive, which leaves out the file in
    // lower case.
    WriteFile("Device/OldCommunication.add.bak", "x");
    WriteFile("Device/readme.txt", "x");
    WriteFile("Device/Communication.add", "x");
    WriteFile("Device/Lowercommunication.add", "x");
    CKelmTextDoc doc;
    CDeviceSelectDlg dlg(&doc);
    dlg.show();
    EXPECT_EQ(Entries(dlg), QStringList({"Modbus RTU", "Old"}));
    EXPECT_EQ(doc.DeviceDialogs().deviceNames, (std::vector<std::string>{"Modbus RTU", "Old"}));
}

TEST_F(DeviceSelectTest, PreselectionByNameThenWk07ThenLastChoice)
{
    WriteFile("Device/ACommunication.add", "x");
    WriteFile("Device/BCommunication.add", "x");
    WriteFile("Device/WK07Communication.add", "x");
    struct Case {
        std::string docDevice;
        bool withWk07;
        int lastChoice;
        QString expected;
    } cases[] = {
        {"B", true, -1, "B"},
        {"", true, 0, "WK07"},
        {"", false, 1, "B"},         // neither name listed: the last choice
        {"Gone", true, 7, "A"},      // last choice out of range: the first entry
        {"Gone", true, 2, "Modbus RTU"},
    };
    // The cases depend on their order. The third removes the WK07 file and nothing writes it back,
    // so the list is A, B, Modbus RTU for the rest: last choice 2 gives "Modbus RTU", and 7 is
    // past the end and gives "A".
    for (const Case& c : cases) {
        if (!c.withWk07)
            QFile::remove(DevicePath("WK07Communication.add"));
        g_nDeviceChoice = c.lastChoice;
        CKelmTextDoc doc;
        Fields(doc).m_strDevice = c.docDevice;
        CDeviceSelectDlg dlg(&doc);
        dlg.show();
        EXPECT_EQ(DeviceCombo(dlg)->currentText(), c.expected) << c.docDevice << " " << c.lastChoice;
        // Preselection is no choice of the user's.
        EXPECT_EQ(g_nDeviceChoice, c.lastChoice);
    }
}

TEST_F(DeviceSelectTest, OkLoadsHeaderTableAndPresetsOfTheChosenDevice)
{
    // One register preset for D5 of the device.
    WriteFile("PreSetReg/Modbus RTUPreSetReg.psd", QByteArray("\x00\x01\x00\x01" "D" "\x00\x05\x01\x01\x04\x01", 11));
    // A second device that the document names, so the dialog opens on "Other" and picking "Modbus
    // RTU" is a real change of selection.
    WriteFile("Device/OtherCommunication.add", "DLLNAME:Other.dll;\r\n[ADDRESS]\r\n");
    CKelmTextDoc doc;
    Fields(doc).m_strDevice = "Other";
    Fields(doc).m_addrGroups = OneGroup("Old");
    RecordingHost host(doc, false);
    CDeviceSelectDlg dlg(&doc, nullptr, host.canvas);
    Choose(dlg, "Modbus RTU");
    Click(dlg, IDOK);

    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(Fields(doc).m_strDevice, "Modbus RTU");
    EXPECT_EQ(Fields(doc).m_strDllName, "ModBus Slave.dll");
    EXPECT_EQ(Fields(doc).m_nCommBuffLen, 256);
    EXPECT_EQ(Fields(doc).m_nHighFront, 1);
    ASSERT_EQ(Fields(doc).m_addrGroups.size(), 3u);
    EXPECT_EQ(Fields(doc).m_addrGroups[0].name, "M");
    EXPECT_EQ(Fields(doc).m_addrGroups[1].name, "D");
    EXPECT_EQ(Fields(doc).m_addrGroups[1].items.size(), 256u);
    // The number in the element name is decimal: DL10 lies at address 10, which is 0xA.
    EXPECT_EQ(doc.GetElementAddress("DL", "DL10"), 0xA);
    ASSERT_EQ(Fields(doc).m_presetRegs.size(), 1u);
    EXPECT_EQ(Fields(doc).m_presetRegs[0].address, 5);
    // "Modbus RTU" comes before "Other" in the list, so its index is 0. The same index is
    // remembered in the global for the next dialog.
    EXPECT_EQ(doc.DeviceDialogs().deviceIndex, 0);
    EXPECT_EQ(g_nDeviceChoice, 0);
    // No project open: nothing is reset, the address mode is set.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(Fields(doc).m_nAddressMode, 1);
}

TEST_F(DeviceSelectTest, DeviceNamedInChineseLoads)
{
    const QString name = QString::fromUtf8("设备甲");
    // A copy of the shipped file, so the three groups expected below can only come from the file
    // with the Chinese name.
    ASSERT_TRUE(QFile::copy(DevicePath(kShippedDevice), DevicePath(name + "Communication.add")));
    CKelmTextDoc doc;
    CDeviceSelectDlg dlg(&doc);
    Choose(dlg, name);
    Click(dlg, IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Fields(doc).m_strDevice, ToGbk(name));
    EXPECT_EQ(Fields(doc).m_addrGroups.size(), 3u);
}

TEST_F(DeviceSelectTest, CancelRestoresNameTableAndHeaderAfterAFailedOk)
{
    // A header the loader takes, then an address that is no hexadecimal number.
    WriteFile("Device/BadCommunication.add",
              "DLLNAME:Bad.dll;\r\nCOMMBUFFLTH:99;\r\nHIGHFRONT:1;\r\n[ADDRESS]\r\nLIST:X;16;1;1;\r\nX0=zz;\r\nEND:\r\n");
    WriteFile("Device/NoDllCommunication.add", "CANEDIT:1;\r\n[ADDRESS]\r\n");
    WriteFile("Device/EmptyDllCommunication.add", "DLLNAME:\r\n[ADDRESS]\r\n");
    // Hexadecimal 10000 is 65536, one more than 16 bits hold, and the loader refuses it just as it
    // does the "zz" above.
    WriteFile("Device/WideCommunication.add", "DLLNAME:Bad.dll;\r\n[ADDRESS]\r\nLIST:X;16;1;1;\r\nX0=10000;\r\nEND:\r\n");
    for (const QString device : {"Bad", "NoDll", "EmptyDll", "Wide"}) {
        messages.clear();
        CKelmTextDoc doc;
        // These values differ from those in the failing files, so a field that Cancel did not
        // restore would show: for "Bad" a length of 99 in place of 40.
        Fields(doc).m_strDevice = "Before";
        Fields(doc).m_strDllName = "Before.dll";
        Fields(doc).m_nCommBuffLen = 40;
        Fields(doc).m_addrGroups = OneGroup("Kept");
        CDeviceSelectDlg dlg(&doc);
        Choose(dlg, device);
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible()) << device.toStdString();
        ASSERT_FALSE(messages.isEmpty());
        // Only the last message is compared, which leaves room for a more specific one before it.
        EXPECT_EQ(messages.last(), Str(61250));
        // The failed OK has already put the chosen name into the document. This is why Cancel has
        // to restore it and cannot simply close.
        EXPECT_EQ(Fields(doc).m_strDevice, ToGbk(device));

        Click(dlg, IDCANCEL);
        EXPECT_EQ(dlg.result(), IDCANCEL);
        EXPECT_EQ(Fields(doc).m_strDevice, "Before");
        EXPECT_EQ(Fields(doc).m_addrGroups, OneGroup("Kept"));
        EXPECT_EQ(Fields(doc).m_strDllName, "Before.dll");
        EXPECT_EQ(Fields(doc).m_nCommBuffLen, 40);
        // Never assigned above, so 0 is the value of a new document; the header of "Bad" would
        // have made it 1.
        EXPECT_EQ(Fields(doc).m_nHighFront, 0);
    }
}

TEST_F(DeviceSelectTest, CancelAfterAGoodChoiceKeepsTheEarlierDevice)
{
    CKelmTextDoc doc;
    Fields(doc).m_strDevice = "Before";
    Fields(doc).m_addrGroups = OneGroup("Kept");
    CDeviceSelectDlg dlg(&doc);
    Choose(dlg, "Modbus RTU");
    dlg.close();  // the close box cancels
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(Fields(doc).m_strDevice, "Before");
    EXPECT_EQ(Fields(doc).m_addrGroups, OneGroup("Kept"));
}

TEST_F(DeviceSelectTest, NoDeviceFilesRefusesOk)
{
    // With the shipped file gone the list is empty and there is no entry to load. OK answers with
    // the same message as for a bad file and keeps the dialog open.
    QFile::remove(DevicePath(kShippedDevice));
    CKelmTextDoc doc;
    CDeviceSelectDlg dlg(&doc);
    dlg.show();
    EXPECT_EQ(DeviceCombo(dlg)->count(), 0);
    Click(dlg, IDOK);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages, QStringList({Str(61250)}));
}

TEST_F(DeviceSelectTest, DeviceChangeInAnOpenProjectResetsWhatWasBound)
{
    WriteFile("Device/OtherCommunication.add", "DLLNAME:Other.dll;\r\n[ADDRESS]\r\n");
    // "Other" is a change of device and "Modbus RTU" chooses the current one again, so one body
    // checks both the reset and its absence through `changed`.
    for (const QString device : {"Other", "Modbus RTU"}) {
        CKelmTextDoc doc;
        Fields(doc).m_strDevice = "Modbus RTU";
        // Loads the current device's table first, so that choosing the same device again finds the
        // document in the state of a project already using it.
        ASSERT_TRUE(doc.LoadDeviceFile(DevicePath(kShippedDevice).toStdString()));
        // Everything that a change resets starts with a value other than its default; otherwise
        // the reset could not be told from no action.
        Fields(doc).m_bAutoChange = Fields(doc).m_bReportScreen = Fields(doc).m_bClearAfterChange = 1;
        Fields(doc).m_nGlobalBtnByte = 5;
        Fields(doc).m_alarmSegments.resize(1);
        Fields(doc).m_alarmBlocks.resize(1);
        Fields(doc).m_globalButtons.resize(1);
        CopyRegGroupsOf(doc).resize(1);
        Fields(doc).m_passwords.resize(1);
        Fields(doc).m_strCtrlGroup = "D";
        Fields(doc).m_bEncrypt = 1;
        // Created after the project is set up, so the calls list holds only what the dialog
        // causes. Its canvas flag is true, which makes this an open project.
        RecordingHost host(doc);
        CDeviceSelectDlg dlg(&doc, nullptr, host.canvas);
        Choose(dlg, device);
        Click(dlg, IDOK);
        ASSERT_EQ(dlg.result(), IDOK);
        const bool changed = device == "Other";
        // the pages relist before the reset and after the re-binding
        EXPECT_EQ(host.calls, changed ? QStringList({"table", "table"}) : QStringList());
        EXPECT_EQ(Fields(doc).m_nAddressMode, 1);
        EXPECT_EQ(Fields(doc).m_alarmSegments.empty(), changed);
        EXPECT_EQ(Fields(doc).m_alarmBlocks.empty(), changed);
        EXPECT_EQ(Fields(doc).m_globalButtons.empty(), changed);
        EXPECT_EQ(doc.CopyRegGroups().empty(), changed);
        EXPECT_EQ(Fields(doc).m_passwords.empty(), changed);
        EXPECT_EQ(Fields(doc).m_bAutoChange, changed ? 0 : 1);
        EXPECT_EQ(Fields(doc).m_bReportScreen, changed ? 0 : 1);
        EXPECT_EQ(Fields(doc).m_bClearAfterChange, changed ? 0 : 1);
        EXPECT_EQ(Fields(doc).m_nGlobalBtnByte, changed ? 0 : 5);
        // Not touched by a device change.
        EXPECT_EQ(Fields(doc).m_strCtrlGroup, "D");
        EXPECT_EQ(Fields(doc).m_bEncrypt, 1);
    }
}

TEST_F(DeviceSelectTest, WorkingSetsReachTheDocumentOnlyWithValidValues)
{
    // The first three cases are accepted and the last three leave the document's own values. 4799
    // and 115201 lie just outside the baud range of 4800 to 115200, as parity 3 lies just above 0
    // to 2.
    struct Case {
        CommParams set;
        int baud, parity, dataBits, stopBits;  // what the document holds afterwards
    } cases[] = {
        {{4800, 0, 7, 1}, 4800, 0, 7, 1},
        {{100000, 2, 8, 2}, 100000, 2, 8, 2},   // in range though no radio offers it
        {{115200, 1, 7, 2}, 115200, 1, 7, 2},
        {{0, -1, 0, 0}, 9600, 1, 7, 2},
        {{4799, 3, 6, 3}, 9600, 1, 7, 2},
        {{115201, -2, 9, -1}, 9600, 1, 7, 2},
    };
    for (const Case& c : cases) {
        CKelmTextDoc doc;
        // Valid values that none of the invalid sets contains, so it is clear afterwards whether a
        // field was overwritten or kept.
        Fields(doc).m_nBaud485 = Fields(doc).m_nBaud232 = 9600;
        Fields(doc).m_nParity485 = Fields(doc).m_nParity232 = 1;
        Fields(doc).m_nDataBits485 = Fields(doc).m_nDataBits232 = 7;
        Fields(doc).m_nStopBits485 = Fields(doc).m_nStopBits232 = 2;
        CDeviceSelectDlg dlg(&doc);
        dlg.show();  // loads the working sets from the document
        // Must follow show(), which would overwrite an earlier assignment. Both ports get the same
        // set, so the two groups of fields are checked against one expectation.
        g_commRs485 = c.set;
        g_commRs232 = c.set;
        Click(dlg, IDOK);
        ASSERT_EQ(dlg.result(), IDOK);
        EXPECT_EQ(Fields(doc).m_nBaud485, c.baud) << c.set.nBaud;
        EXPECT_EQ(Fields(doc).m_nParity485, c.parity) << c.set.nParity;
        EXPECT_EQ(Fields(doc).m_nDataBits485, c.dataBits);
        EXPECT_EQ(Fields(doc).m_nStopBits485, c.stopBits);
        EXPECT_EQ(Fields(doc).m_nBaud232, c.baud);
        EXPECT_EQ(Fields(doc).m_nParity232, c.parity);
        EXPECT_EQ(Fields(doc).m_nDataBits232, c.dataBits);
        EXPECT_EQ(Fields(doc).m_nStopBits232, c.stopBits);
    }
}

TEST_F(DeviceSelectTest, ParameterButtonsEditTheirOwnSet)
{
    CKelmTextDoc doc;
    Fields(doc).m_nBaud232 = 38400;
    Fields(doc).m_nParity232 = 2;
    CDeviceSelectDlg dlg(&doc);
    dlg.show();
    // Both parameter buttons run this same dialog object, so the steps can be queued on it before
    // the button is clicked.
    CCommParamDlg& comm = dlg.CommDialog();
    QStringList seen;
    // RS485: 4800, odd, 2 stop bits, OK.
    QTimer::singleShot(0, &comm, [&] {
        seen << QString::number(comm.GetRadioIndex(1112));
        // The three clicks choose baud 4800, parity 1 and two stop bits. Data bits are left alone
        // and stay at the 8 the set already had.
        comm.Radio(1112)->click();
        comm.Radio(1045)->click();
        comm.Radio(1028)->click();
        comm.Button(IDOK)->click();
    });
    // The click returns only when the parameter dialog has closed, so the steps had to be queued
    // before it.
    Click(dlg, 1001);
    // RS232 shows its own set; Cancel keeps the working set.
    QTimer::singleShot(0, &comm, [&] {
        seen << QString::number(comm.GetRadioIndex(1112)) << QString::number(comm.GetRadioIndex(1044));
        // Chooses 115200, which Cancel must discard: the RS232 working set is expected to stay at
        // 38400.
        comm.Radio(1022)->click();
        comm.Button(IDCANCEL)->click();
    });
    Click(dlg, 1141);
    // Index 2 is 19200 for RS485, and 3 and 2 are 38400 and parity 2 for RS232. The second run
    // therefore shows the RS232 set and not what the first run clicked.
    EXPECT_EQ(seen, QStringList({"2", "3", "2"}));
    EXPECT_EQ(g_commRs485.nBaud, 4800);
    EXPECT_EQ(g_commRs485.nParity, 1);
    EXPECT_EQ(g_commRs485.nDataBits, 8);
    EXPECT_EQ(g_commRs485.nStopBits, 2);
    EXPECT_EQ(g_commRs232.nBaud, 38400);

    // The parameter dialog changes only the working sets. It is OK in the outer dialog that copies
    // them into the document.
    Click(dlg, IDOK);
    ASSERT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Fields(doc).m_nBaud485, 4800);
    EXPECT_EQ(Fields(doc).m_nParity485, 1);
    EXPECT_EQ(Fields(doc).m_nStopBits485, 2);
    EXPECT_EQ(Fields(doc).m_nBaud232, 38400);
    EXPECT_EQ(Fields(doc).m_nParity232, 2);
}

TEST_F(DeviceSelectTest, DefaultPortChangeSetsEveryScreensPort)
{
    // With a change, all three screens end on port 1. Without one they stay at 0, 1, 0, so the
    // port given to screen 2 alone survives an OK that leaves the default as it was.
    for (bool change : {true, false}) {
        CKelmTextDoc doc;
        Fields(doc).m_nDefaultPort = 0;
        ProjectBuilder(doc).Screens({1, 2, 3}).Screen(2).Port(1);  // set individually
        RecordingHost host(doc, false);
        CDeviceSelectDlg dlg(&doc, nullptr, host.canvas);
        dlg.show();
        EXPECT_TRUE(dlg.Radio(1164)->isChecked());
        if (change)
            dlg.Radio(1165)->click();
        // The global follows the radio at once, before OK, while the document's default port is
        // read after OK.
        EXPECT_EQ(g_nDefaultPortChoice, change ? 1 : 0);
        Click(dlg, IDOK);
        ASSERT_EQ(dlg.result(), IDOK);
        EXPECT_EQ(Fields(doc).m_nDefaultPort, change ? 1 : 0);
        EXPECT_EQ(doc.GetScreens()[0].port, change ? 1 : 0);
        EXPECT_EQ(doc.GetScreens()[1].port, 1);
        EXPECT_EQ(doc.GetScreens()[2].port, change ? 1 : 0);
        // A changed port is announced through the screen's own event, and without a change that
        // event must not come.
        EXPECT_EQ(host.calls.contains("screen 1"), change);
    }
}

}  // namespace
}  // namespace devtest

namespace devaddressmode {
namespace {

// Covers the one setting that neither a failed OK nor Cancel takes back. The remembered choice is
// reset so that an earlier test cannot influence the preselection.
class DeviceSelectAddressMode : public devtest::DevicesFixture {
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        g_nDeviceChoice = -1;
    }
};

// The address mode is set before the device file is opened, so an OK that fails on the
// file leaves it set, and Cancel does not take it back.
TEST_F(DeviceSelectAddressMode, FailedOkHasAlreadySetTheAddressMode)
{
    // The three files fail in different places: no library name, no [ADDRESS] section, and an
    // address that is not hexadecimal. The mode has to be set in all three cases.
    WriteFile("Device/NoDllCommunication.add", "CANEDIT:1;\r\n[ADDRESS]\r\n");
    WriteFile("Device/NoSectionCommunication.add", "DLLNAME:x.dll;\r\n");
    WriteFile("Device/BadAddrCommunication.add", "DLLNAME:x.dll;\r\n[ADDRESS]\r\nLIST:X;16;1;1;\r\nX0=zz;\r\nEND:\r\n");
    for (const QString device : {"NoDll", "NoSection", "BadAddr"}) {
        messages.clear();
        CKelmTextDoc doc;
        // Starts at 0, so the 1 expected below can only come from the dialog.
        Fields(doc).m_nAddressMode = 0;
        CDeviceSelectDlg dlg(&doc, nullptr);
        dlg.show();
        QComboBox* combo = dlg.Combo(1116);
        combo->setCurrentIndex(combo->findText(device));
        dlg.Button(IDOK)->click();
        EXPECT_TRUE(dlg.isVisible()) << device.toStdString();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last(), Str(61250));
        EXPECT_EQ(Fields(doc).m_nAddressMode, 1) << device.toStdString();
        // Cancel restores the device name, table and header, so the check after it shows that the
        // address mode is not part of what is restored.
        dlg.Button(IDCANCEL)->click();
        EXPECT_EQ(Fields(doc).m_nAddressMode, 1);
    }
}

// A device file that cannot be opened at all: the mode is set all the same.
TEST_F(DeviceSelectAddressMode, UnreadableDeviceFileStillSetsTheAddressMode)
{
    // Removed before the dialog is built, so the list is already empty when OK is pressed.
    QFile::remove(DevicePath(devtest::kShippedDevice));
    CKelmTextDoc doc;
    Fields(doc).m_nAddressMode = 0;
    CDeviceSelectDlg dlg(&doc, nullptr);
    dlg.show();
    dlg.Button(IDOK)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages, QStringList({Str(61250)}));
    EXPECT_EQ(Fields(doc).m_nAddressMode, 1);
}

}  // namespace
}  // namespace devaddressmode
