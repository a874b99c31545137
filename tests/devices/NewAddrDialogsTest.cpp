/*
 * Drives the dialogs for new address elements and new groups with key presses and clicks, and
 * checks what they accept, show and hand back. Both suites sit on DevicesFixture, whose hook
 * answers every message box with Ok and records its text, so `messages` tells a refusal with a box
 * from a silent one. The dialogs work on the group list in doc.DeviceDialogs(), which SetUp fills
 * before a dialog is constructed. Results are read from the dialog itself after OK, through
 * Request() or MakeGroup().
 */
#include "DevicesFixture.h"

#include "devices/CNewAddrGroupDlg.h"
#include "devices/CNewAddrItemDlg.h"
#include "common/TableFixture.h"
#include "widgets/CDataExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace devtest {
namespace {

using modelfx::NumberedGroup;

class NewItemTest : public DevicesFixture {
protected:
    void SetUp() override
    {
        // The base must run first and is not called by itself: it creates the program folder and
        // installs the message hook.
        DevicesFixture::SetUp();
        // Combo row 0 is X with 3 bits and row 1 is D with 4 words. addrTab = 1 makes D the shown
        // group, so new elements go to position 4 by default.
        doc.DeviceDialogs().editAddrGroups = {modelfx::BitGroup("X", 0x10, 3), NumberedGroup("D", 16, 1, 4)};
        doc.DeviceDialogs().addrTab = 1;
    }
    // Replaces a field's text as a user would: the first key overwrites the selection. Real keys
    // are needed because setText() skips validators and textEdited. An empty text would send no
    // key and leave the old value, hence the Backspace.
    static void Retype(CNewAddrItemDlg& d, int id, const char* text)
    {
        d.Edit(id)->selectAll();
        if (*text)
            QTest::keyClicks(d.Edit(id), text);
        else
            QTest::keyClick(d.Edit(id), Qt::Key_Backspace);
    }
    CKelmTextDoc doc;
};

TEST_F(NewItemTest, OpensOnTheShownGroupInSingleMode)
{
    // Control ids in this suite: 1213 group, 1267 position, 1138 name, 1001 address, 1014 batch
    // switch, 1139 count, 1140 start number, 1142 step; 1017, 1018 and 1019 choose octal, decimal
    // and hexadecimal.
    CNewAddrItemDlg d(&doc);
    d.show();
    EXPECT_EQ(d.Combo(1213)->count(), 2);
    EXPECT_EQ(d.Combo(1213)->currentText(), "D");
    EXPECT_EQ(d.m_strGroup, "D");
    EXPECT_EQ(d.Edit(1267)->text(), "4");
    EXPECT_EQ(d.Edit(1139)->text(), "1");
    EXPECT_EQ(d.Edit(1142)->text(), "1");
    EXPECT_TRUE(d.Radio(1018)->isChecked());
    EXPECT_EQ(d.Static(1063)->text(), Str(61340));
    EXPECT_FALSE(d.Edit(1140)->isEnabled());
    d.Check(1014)->click();
    EXPECT_EQ(d.Static(1063)->text(), Str(61339));
    EXPECT_TRUE(d.Edit(1140)->isEnabled());
    // Count and start number are changed so that leaving batch mode has something to reset: 5 goes
    // back to 1, and 26 to an empty field.
    QTest::keyClicks(d.Edit(1140), "26");
    Retype(d, 1139, "5");
    d.Check(1014)->click();  // back to one element of the name as typed
    EXPECT_EQ(d.Edit(1139)->text(), "1");
    EXPECT_EQ(d.Edit(1140)->text(), "");
    EXPECT_FALSE(d.Edit(1139)->isEnabled());
}

TEST_F(NewItemTest, FieldsAreCheckedWhileTyped)
{
    CNewAddrItemDlg d(&doc);
    d.show();
    d.Check(1014)->click();
    // Start number + count stays within 65536, whichever is typed last.
    Retype(d, 1139, "6");
    // 6 + 65530 is exactly 65536, the largest sum taken, so no message appears.
    QTest::keyClicks(d.Edit(1140), "65530");
    EXPECT_TRUE(messages.isEmpty());
    // 67 + 65530 is 65597. The key is refused with one message and the field goes back to 6.
    QTest::keyClicks(d.Edit(1139), "7");  // "67"
    EXPECT_EQ(d.Edit(1139)->text(), "6");
    EXPECT_EQ(messages, QStringList({Str(61278)}));
    // Emptied first, so that the new count 7 does not clash with the old start number.
    Retype(d, 1140, "");
    Retype(d, 1139, "7");
    messages.clear();
    // 7 + 6553 fits, but the fifth digit makes 7 + 65530 = 65537, one too many. Only that last key
    // is lost.
    QTest::keyClicks(d.Edit(1140), "65530");
    EXPECT_EQ(d.Edit(1140)->text(), "6553");
    EXPECT_EQ(messages, QStringList({Str(61278)}));
    QTest::keyClicks(d.Edit(1140), "x");
    EXPECT_EQ(d.Edit(1140)->text(), "6553");

    // Radix changes rewrite the start number; hexadecimal is shown in capitals.
    Retype(d, 1140, "26");
    // 26 is 1A in hexadecimal. With the B typed next it is 1AB, or 427, which is 653 in octal.
    d.Radio(1019)->click();
    EXPECT_EQ(d.Edit(1140)->text(), "1A");
    QTest::keyClicks(d.Edit(1140), "b");
    EXPECT_EQ(d.Edit(1140)->text(), "1AB");
    d.Radio(1017)->click();
    EXPECT_EQ(d.Edit(1140)->text(), "653");

    // The address: capitals, hexadecimal up to 0xFFFF before a ".".
    QTest::keyClicks(d.Edit(1001), "fffff");
    // The fifth F would go past 0xFFFF and is dropped. After the "." below, G is dropped and 1 is
    // kept.
    EXPECT_EQ(d.Edit(1001)->text(), "FFFF");
    QTest::keyClicks(d.Edit(1001), ".g1");
    EXPECT_EQ(d.Edit(1001)->text(), "FFFF.1");
    // Names: ten bytes, nothing the device file cannot carry.
    QTest::keyClicks(d.Edit(1138), "ab;=cdefghijkl");
    // ";" and "=" are dropped as they come, then k and l because ten bytes are already there.
    EXPECT_EQ(d.Edit(1138)->text(), "abcdefghij");
    // Step above 0, position up to 65535.
    messages.clear();
    Retype(d, 1142, "0");
    EXPECT_EQ(d.Edit(1142)->text(), "1");
    // 7000 fits; the fifth digit would make 70000, above 65535. Unlike the sum of start number and
    // count, these limits refuse a key without a message.
    Retype(d, 1267, "70000");
    EXPECT_EQ(d.Edit(1267)->text(), "7000");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(NewItemTest, OkChecksTheAddressFormOfTheGroup)
{
    // One press of OK: the combo row of the group, the mode, the texts typed and the message
    // expected.
    struct Case {
        int group;
        bool batch;
        const char* name;
        const char* start;
        const char* address;
        int message;  // 0: IDOK
    };
    // D (row 1) refuses an address with a "." and X (row 0) needs one: "10" and "10.12" are
    // refused, "10.2" is taken. An empty address passes for D. A missing name gives 61206, a batch
    // without a start number 61410.
    const Case cases[] = {
        {1, false, "", "", "10", 61206},   {1, true, "K", "", "10", 61410},     {1, false, "K", "", "1.0", 61233},
        {0, false, "K", "", "10", 61233},  {0, false, "K", "", "10.12", 61233}, {0, false, "K", "", "10.2", 0},
        {1, false, "K", "", "", 0},        {1, true, "K", "0", "A", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        messages.clear();
        CNewAddrItemDlg d(&doc);
        d.show();
        d.Combo(1213)->setCurrentIndex(c.group);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so
        // the test sends it.
        emit d.Combo(1213)->activated(c.group);
        if (c.batch)
            d.Check(1014)->click();
        QTest::keyClicks(d.Edit(1138), c.name);
        QTest::keyClicks(d.Edit(1140), c.start);
        QTest::keyClicks(d.Edit(1001), c.address);
        d.Button(IDOK)->click();
        if (c.message) {
            EXPECT_EQ(messages, QStringList({Str(c.message)}));
            EXPECT_TRUE(d.isVisible());
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
            EXPECT_EQ(d.result(), IDOK);
            const auto r = d.Request();
            EXPECT_EQ(r.name, "K");
            EXPECT_EQ(r.address, c.address);
            // This holds for the row that chose X too, although X has only 3 elements: the
            // position is not recomputed when the group changes.
            EXPECT_EQ(r.insertPos, 4u);  // after the elements of the group shown when it opened
        }
    }
}

class NewGroupTest : public DevicesFixture {
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        doc.DeviceDialogs().editAddrGroups = {NumberedGroup("D", 16, 1, 1)};
    }
    // The first message of OK, "" when the dialog ended with IDOK.
    QString Run(const QString& name)
    {
        messages.clear();
        CNewAddrGroupDlg d(&doc);
        d.show();
        // The name is set in one go, so this exercises the check made by OK and not the filtering
        // of single keys.
        d.Edit(1209)->setText(name);
        d.Button(IDOK)->click();
        // The fallback text keeps a refusal without a message from looking like success, which is
        // the empty string.
        return d.result() == IDOK ? QString() : messages.value(0, "no message");
    }
    CKelmTextDoc doc;
};

TEST_F(NewGroupTest, NamesAreAsciiAndNewAndTheTableHasRoom)
{
    EXPECT_EQ(Run(""), Str(61231));
    EXPECT_EQ(Run("  "), Str(61231));
    EXPECT_EQ(Run(QString::fromUtf8("组")), Str(61279));
    EXPECT_EQ(Run("D"), Str(61280));
    EXPECT_EQ(Run(" D "), Str(61280));  // trimmed as the device file's reader trims it
    // Names are compared with case, so "d" is new beside "D".
    EXPECT_EQ(Run("d"), "");
    EXPECT_EQ(Run("V-1 #x"), "");
    // A ";" is not taken while typed.
    {
        CNewAddrGroupDlg d(&doc);
        d.show();
        QTest::keyClicks(d.Edit(1209), "A;B");
        EXPECT_EQ(d.Edit(1209)->text(), "AB");
    }
    // Names built from the current size stay distinct. The loop ends at kMaxGroups groups, where
    // one more is still accepted; once N is added, the next name is refused.
    while (doc.DeviceDialogs().editAddrGroups.size() < CNewAddrGroupDlg::kMaxGroups)
        doc.DeviceDialogs().editAddrGroups.push_back(NumberedGroup("G" + std::to_string(doc.DeviceDialogs().editAddrGroups.size()), 16, 1, 0));
    EXPECT_EQ(Run("N"), "");
    doc.DeviceDialogs().editAddrGroups.push_back(NumberedGroup("N", 16, 1, 0));
    EXPECT_EQ(Run("O"), Str(61277));
}

TEST_F(NewGroupTest, WidthChoosesTheCoilFlagAndTheStep)
{
    CNewAddrGroupDlg d(&doc);
    d.show();
    EXPECT_EQ(d.Combo(1172)->currentText(), Str(61298));
    EXPECT_TRUE(d.Radio(1179)->isChecked());
    EXPECT_FALSE(d.Edit(1254)->isEnabled());
    // Chosen so that entry 1 has to move the choice back to 1179. Returning to entry 0 enables
    // 1180 again but does not select it.
    d.Radio(1180)->click();
    const auto choose = [&](int entry) {
        d.Combo(1172)->setCurrentIndex(entry);
        emit d.Combo(1172)->activated(entry);
    };
    choose(1);
    EXPECT_TRUE(d.Radio(1179)->isChecked());
    EXPECT_FALSE(d.Radio(1180)->isEnabled());
    EXPECT_FALSE(d.Edit(1254)->isEnabled());
    choose(0);
    EXPECT_TRUE(d.Radio(1179)->isChecked());
    EXPECT_TRUE(d.Radio(1180)->isEnabled());
    choose(2);
    EXPECT_TRUE(d.Edit(1254)->isEnabled());
    EXPECT_EQ(d.Edit(1254)->text(), "2");
    d.Edit(1254)->selectAll();
    // 3 lies outside the range 1 to 2, so the key brings the range message and the 2 stays,
    // although it was selected.
    QTest::keyClicks(d.Edit(1254), "3");
    EXPECT_EQ(messages, QStringList({CDataExchange::RangeText(1, 2)}));
    EXPECT_EQ(d.Edit(1254)->text(), "2");
    QTest::keyClicks(d.Edit(1209), "DL");
    d.Button(IDOK)->click();
    ASSERT_EQ(d.result(), IDOK);
    // Entry 2 stands for width 32, and the step is the 2 left in the field.
    EXPECT_EQ(d.MakeGroup(), (AddrGroup{{}, "DL", 1, 32, 2}));
}

}  // namespace
}  // namespace devtest
