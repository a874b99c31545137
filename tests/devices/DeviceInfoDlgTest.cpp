/*
 * Drives the dialog that defines a new device, from its controls to the device file it writes and
 * the document fields it sets. The fixture lays out a few protocol files, and a test then opens
 * the dialog over its own CKelmTextDoc, fills the controls and presses OK. Results are read from
 * the collected messages, the document and the files on disk. A refused input leaves the dialog
 * open and the document untouched, whereas a failed write comes after the fields have been stored
 * and leaves them changed.
 */
#include "DevicesFixture.h"
#include "common/DocFields.h"

#include "devices/CDeviceInfoDlg.h"
#include "platform/TextCodec.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace devtest {
namespace {

class DeviceInfoTest : public DevicesFixture {
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        // Only "ModBus Slave" and "NF5-232" are expected in the list. NF5.dll and NF5LAD.dll are
        // left out though their extension fits, CAPS.DLL is left out too, and notes.txt is no
        // library.
        for (const char* lib : {"ModBus Slave.dll", "NF5.dll", "NF5LAD.dll", "NF5-232.dll", "CAPS.DLL", "notes.txt"})
            WriteFile(QStringLiteral("Protocol/") + lib, "x");
    }
    static QLineEdit* Name(CDeviceInfoDlg& d) { return d.Edit(1220); }
    static QLineEdit* Buff(CDeviceInfoDlg& d) { return d.Edit(1000); }
    static QComboBox* Protocols(CDeviceInfoDlg& d) { return d.Combo(1151); }
    static void Ok(CDeviceInfoDlg& d) { d.Button(IDOK)->click(); }
};

TEST_F(DeviceInfoTest, OffersTheProtocolLibrariesButNf5AndCapitals)
{
    CKelmTextDoc doc;
    // The document's library name preselects the entry. It carries the extension here, while the
    // list and m_strProtocol hold the name without it.
    Fields(doc).m_strDllName = "NF5-232.dll";
    CDeviceInfoDlg dlg(&doc);
    dlg.show();
    QStringList entries;
    for (int i = 0; i < Protocols(dlg)->count(); ++i)
        entries << Protocols(dlg)->itemText(i);
    EXPECT_EQ(entries, QStringList({"ModBus Slave", "NF5-232"}));
    EXPECT_EQ(Protocols(dlg)->currentText(), "NF5-232");
    EXPECT_EQ(dlg.m_strProtocol, "NF5-232");
    EXPECT_EQ(Buff(dlg)->text(), "30");
    EXPECT_TRUE(dlg.Radio(1182)->isChecked());
}

TEST_F(DeviceInfoTest, OkCreatesTheDeviceFileAndMakesItTheProjectsDevice)
{
    CKelmTextDoc doc;
    // The project's table and the editor's copy both get a group, so that the test can see OK
    // empty the two of them.
    AddrGroup g;
    g.name = "Old";
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{g};
    doc.DeviceDialogs().editAddrGroups = {g};
    CDeviceInfoDlg dlg(&doc);
    dlg.show();
    // The surrounding blanks are trimmed: the document and the file name both get "New PLC".
    QTest::keyClicks(Name(dlg), "  New PLC ");
    // Row 1 is NF5-232, after ModBus Slave, and OK adds ".dll" again when it stores the name.
    Protocols(dlg)->setCurrentIndex(1);
    Buff(dlg)->setText("512");
    dlg.Radio(1252)->click();
    Ok(dlg);

    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(Fields(doc).m_strDevice, "New PLC");
    EXPECT_EQ(Fields(doc).m_strDllName, "NF5-232.dll");
    EXPECT_EQ(Fields(doc).m_nCommBuffLen, 512);
    EXPECT_EQ(Fields(doc).m_nHighFront, 1);
    EXPECT_TRUE(Fields(doc).m_addrGroups.empty());
    EXPECT_TRUE(doc.DeviceDialogs().editAddrGroups.empty());
    QFile f(UserDevicePath("New PLCCommunication.add"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("DLLNAME:NF5-232.dll;\r\n"));
    // Matched as one run of bytes, so the order of the two header lines and the section mark is
    // checked along with their values.
    EXPECT_TRUE(text.contains("COMMBUFFLTH:512;\r\nHIGHFRONT:1;\r\n[ADDRESS]"));
    // The new file reads back as a device without groups.
    CKelmTextDoc back;
    EXPECT_TRUE(back.LoadDeviceFile(UserDevicePath("New PLCCommunication.add").toStdString()));
    EXPECT_EQ(Fields(back).m_strDllName, "NF5-232.dll");
    EXPECT_TRUE(Fields(back).m_addrGroups.empty());
}

TEST_F(DeviceInfoTest, NamesWithPathCharactersAreRefusedAndNothingIsWritten)
{
    // Taken before the loop, so a file written for even one of the refused names makes the final
    // comparison fail.
    const QStringList before = AllFiles();
    const QString names[] = {"../evil", "a/b", "/tmp/x", "a\\b", "c:x", "a*", "a?", "a\"b", "a<b",
                             "a>b", "a|b", QString("a") + QChar(0) + "b", "a\nb", QString::fromUtf8("東|"),
                             QString::fromUtf8("\xF0\x9F\x98\x80")};  // last: no GBK form
    for (const QString& name : names) {
        messages.clear();
        CKelmTextDoc doc;
        Fields(doc).m_strDevice = "Before";
        CDeviceInfoDlg dlg(&doc);
        dlg.show();
        Name(dlg)->setText(name);
        Ok(dlg);
        EXPECT_TRUE(dlg.isVisible()) << name.toStdString();
        EXPECT_EQ(messages, QStringList({Str(61327)})) << name.toStdString();
        EXPECT_EQ(Fields(doc).m_strDevice, "Before");
    }
    EXPECT_EQ(AllFiles(), before);
    // Checked by its own path: the name "/tmp/x" taken as an absolute path would give exactly this
    // file.
    EXPECT_FALSE(QFile::exists("/tmp/xCommunication.add"));
}

TEST_F(DeviceInfoTest, NamesWhoseBytesLookLikePathCharactersAreTaken)
{
    // 東 and 纜 end in the byte of "|", 淺 in that of "\\"; dots cannot leave Device/ without a slash.
    for (const char* utf8 : {"東", "纜", "淺", "v1..2", "..", "a..b"}) {
        const QString name = QString::fromUtf8(utf8);
        messages.clear();
        CKelmTextDoc doc;
        CDeviceInfoDlg dlg(&doc);
        dlg.show();
        Name(dlg)->setText(name);
        Ok(dlg);
        EXPECT_EQ(dlg.result(), IDOK) << utf8;
        EXPECT_TRUE(messages.isEmpty()) << utf8 << " " << messages.join("|").toStdString();
        // The document keeps the name as GBK bytes, while the file path below is built from the
        // Unicode text. Loading that path shows that the two forms lead to the same device.
        EXPECT_EQ(Fields(doc).m_strDevice, ToGbk(name));
        CKelmTextDoc back;
        EXPECT_TRUE(back.LoadDeviceFile(UserDevicePath(name + "Communication.add").toStdString())) << utf8;
    }
}

// OK stops at its first failing check and shows one message. The order is empty or blank name,
// unusable characters, a name already taken, then the buffer length, so "a|b" with length 7
// reports only the name.
TEST_F(DeviceInfoTest, RefusalsInTheirOrderLeaveTheDocumentAlone)
{
    struct Case {
        QString name;
        QString buffLen;
        int message;
    } cases[] = {
        {"", "30", 61281},
        {"   ", "30", 61281},
        {"a|b", "7", 61327},            // the name is checked before the length
        {"Modbus RTU", "30", 61282},    // its file exists
        {"Listed", "30", 61282},        // in the list the device dialog collected
        {"Fresh", "7", 61404},
        {"Fresh", "0", 61404},
    };
    for (const Case& c : cases) {
        messages.clear();
        CKelmTextDoc doc;
        // This name has no file, so its refusal can only come from the list in memory. "Modbus
        // RTU" covers the opposite source, the existing file.
        doc.DeviceDialogs().deviceNames = {"Listed"};
        Fields(doc).m_strDevice = "Before";
        Fields(doc).m_nCommBuffLen = 64;
        CDeviceInfoDlg dlg(&doc);
        dlg.show();
        Name(dlg)->setText(c.name);
        Buff(dlg)->setText(c.buffLen);
        Ok(dlg);
        EXPECT_TRUE(dlg.isVisible()) << c.name.toStdString();
        EXPECT_EQ(messages, QStringList({Str(c.message)})) << c.name.toStdString() << " " << c.buffLen.toStdString();
        EXPECT_EQ(Fields(doc).m_strDevice, "Before");
        EXPECT_EQ(Fields(doc).m_nCommBuffLen, 64);
    }
    // The length is checked before anything is written, so the two "Fresh" cases leave no file
    // behind.
    EXPECT_FALSE(QFile::exists(UserDevicePath("FreshCommunication.add")));
}

TEST_F(DeviceInfoTest, NameKeepsToTwentyBytes)
{
    CKelmTextDoc doc;
    CDeviceInfoDlg dlg(&doc);
    dlg.show();
    QTest::keyClicks(Name(dlg), "abcdefghijklmnopqrstu");  // 21 letters
    EXPECT_EQ(Name(dlg)->text(), "abcdefghijklmnopqrst");
    Name(dlg)->clear();
    QTest::keyClicks(Name(dlg), "abcdefghijklmnopqrs");
    // The limit counts GBK bytes, not characters: 19 + 2 = 21 is over 20, so the character is
    // refused whole instead of being cut in half.
    Name(dlg)->insert(QString::fromUtf8("设"));  // two bytes after 19
    EXPECT_EQ(Name(dlg)->text(), "abcdefghijklmnopqrs");
    // Ten characters of two bytes each fill the limit exactly and are kept.
    Name(dlg)->setText(QString::fromUtf8("设备名称十个汉字的名"));  // exactly 20 bytes
    EXPECT_EQ(GbkLength(Name(dlg)->text()), 20);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DeviceInfoTest, BufferLengthOutsideTheFieldIsTakenBackAtOnce)
{
    CKelmTextDoc doc;
    CDeviceInfoDlg dlg(&doc);
    dlg.show();
    Buff(dlg)->setText("700");
    // The member follows the text at once, without OK. That accepted 700 is what the field returns
    // to when 65536, one past the range, is entered.
    EXPECT_EQ(dlg.m_nBuffLen, 700u);
    Buff(dlg)->setText("65536");
    EXPECT_EQ(Buff(dlg)->text(), "700");
    EXPECT_EQ(messages.size(), 1);
    // The spin steps within 0 to 65535.
    Buff(dlg)->setText("65535");
    // A step at the upper end stops without a message, so the count checked at the end is still
    // the 1 from the refused 65536.
    dlg.Spin(1037)->Step(+1);
    EXPECT_EQ(Buff(dlg)->text(), "65535");
    dlg.Spin(1037)->Step(-1);
    EXPECT_EQ(dlg.m_nBuffLen, 65534u);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(DeviceInfoTest, FailedWriteKeepsTheDialogOpen)
{
    // A file where the user's data folder would be: no folder can be made there, not even by root.
    QFile blocker(UserRoot().chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CKelmTextDoc doc;
    CDeviceInfoDlg dlg(&doc);
    dlg.show();
    Name(dlg)->setText("Fresh");
    Ok(dlg);
    EXPECT_TRUE(dlg.isVisible());
    // The failed write gives two messages, and comparing the whole list fixes their order.
    EXPECT_EQ(messages, QStringList({Str(61250), Str(61234)}));
    // What was stored before the write stays.
    EXPECT_EQ(Fields(doc).m_strDevice, "Fresh");
    EXPECT_EQ(Fields(doc).m_strDllName, "ModBus Slave.dll");
}

TEST_F(DeviceInfoTest, EmptyProtocolFolderGivesABareExtension)
{
    // Removes what SetUp wrote, so the list has no entry and the stored library name is nothing
    // but the extension.
    for (const QString& f : QDir(Root() + "/Protocol").entryList(QDir::Files))
        QFile::remove(Root() + "/Protocol/" + f);
    CKelmTextDoc doc;
    CDeviceInfoDlg dlg(&doc);
    dlg.show();
    Name(dlg)->setText("Bare");
    Ok(dlg);
    ASSERT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Fields(doc).m_strDllName, ".dll");
}

}  // namespace
}  // namespace devtest
