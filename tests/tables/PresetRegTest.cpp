// The preset register editor: defaults, the records it keeps, notations, register counts and
// the limit fields with their spins.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "common/TableFixture.h"
#include "res/StringTable.h"
#include "tables/CPresetRegDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <tuple>

namespace presetregtest {
namespace {

using modelfx::NumberedGroup;
using L = CPresetRegDlg::Limit;

// Opens the dialog on a small document, works its controls by id and compares three things: the
// texts shown, the dialog's working records and the table in the document. An edit reaches
// m_records when its element is left, by choosing another element or type, and reaches the
// document with OK. That is why the tests move to another element before they look for a record.
// Records that should already exist are put into the document before Open.
constexpr int kRawMax = 1259, kRawMin = 1260, kEngMax = 1261, kEngMin = 1262;

class PresetReg : public ::testing::Test {
protected:
    PresetReg()
    {
        // S has elements at addresses 0 and 5 and nothing between, so S0 has no neighbour at
        // address 1. The test of two registers depends on that gap.
        AddrGroup sparse;
        sparse.name = "S";
        sparse.width = 16;
        sparse.items = {{"S0", 0, 0}, {"S5", 5, 0}};
        Fields(doc).m_strDevice = "Dev";
        // With the 16-bit type the group list has D in row 0 and S in row 1; with the 32-bit type
        // it starts with DL. The last argument makes DL's addresses go up by two, giving DL0, DL2
        // and DL4, so Record("DL", 2) is the record of DL2.
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("M", 0, 1, 4), NumberedGroup("D", 16, 1, 8), sparse,
                                                  NumberedGroup("DL", 32, 1, 4, 2)};
    }
    void Open()
    {
        // The dialog edits its own m_records and writes to doc on OK, so a table that a test wants
        // shown has to be in doc before this point.
        dlg = std::make_unique<CPresetRegDlg>(&doc);
        dlg->show();
    }
    void Type(int id, const QString& text) { testcommon::Type(*dlg, id, text); }
    void Choose(int id, int row) { testcommon::Choose(*dlg, id, row); }
    // Row 0 is hexadecimal, 1 unsigned and 2 signed; a record's valueFormat uses the same numbers.
    void ChooseFormat(int format) { Choose(1092, format); }
    // The row is looked up while the list is open and chosen after it has closed, as a pick with
    // the mouse would arrive. The signal is emitted by hand because setCurrentIndex does not send
    // activated. The assertion ends this helper only; the calling test goes on after an unknown
    // name.
    void ChooseElement(const QString& name)
    {
        auto* combo = dlg->Item<CComboBox>(1089);
        combo->showPopup();
        const int row = combo->findText(name);
        ASSERT_GE(row, 0) << name.toStdString();
        combo->hidePopup();
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    // raw min, raw max, eng min, eng max as shown
    QStringList Limits() const { return {Text(kRawMin), Text(kRawMax), Text(kEngMin), Text(kEngMax)}; }
    std::vector<int> Range(int spin) const
    {
        int lo = 0, hi = 0;
        dlg->Spin(spin)->GetRange(lo, hi);
        return {lo, hi};
    }
    // The pointer leads into m_records, so it must not be used after a step that may add or remove
    // a record. Null means that the element has no record.
    const PreSetRegRecord* Record(const std::string& group, int address) const
    {
        for (const PreSetRegRecord& r : dlg->m_records)
            if (r.groupName == group && r.address == address)
                return &r;
        return nullptr;
    }

    // Declared before dlg and so destroyed after it, because the dialog holds a pointer to the
    // document.
    CKelmTextDoc doc;
    std::unique_ptr<CPresetRegDlg> dlg;
    // Answers message requests with Ok, so that no test waits for a box to be closed.
    ScopedMessageHook quiet{[](const MessageRequest&) { return QMessageBox::Ok; }};
};

// The digits follow the longest value: 65535 has five and 4294967295 has ten, and the digit spin's
// upper end follows too. Elements that are merely looked at must leave no record with either type.
TEST_F(PresetReg, ElementWithoutARecordShowsTheDefaultsAndKeepsNone)
{
    Open();
    EXPECT_EQ(dlg->Combo(1131)->currentText(), LoadStr(61299));
    EXPECT_EQ(dlg->Combo(1256)->currentText(), "D");
    EXPECT_EQ(dlg->Combo(1089)->currentText(), "D0");
    EXPECT_EQ(dlg->Combo(1092)->currentText(), QString::fromUtf8("无符号"));
    EXPECT_EQ(Text(1068), "5");
    EXPECT_EQ(Text(1069), "0");
    EXPECT_EQ(Text(1070), "1");
    EXPECT_EQ(Limits(), (QStringList{"0", "65535", "0", "65535"}));
    EXPECT_EQ(Range(1073), (std::vector<int>{1, 5}));
    ChooseElement("D3");
    EXPECT_TRUE(dlg->m_records.empty());

    Choose(1131, 1);
    EXPECT_EQ(dlg->Combo(1256)->currentText(), "DL");
    EXPECT_EQ(Text(1068), "10");
    EXPECT_EQ(Limits(), (QStringList{"0", "4294967295", "0", "4294967295"}));
    EXPECT_EQ(Range(1073), (std::vector<int>{1, 10}));
    ChooseElement("DL4");
    Choose(1131, 0);
    EXPECT_TRUE(dlg->m_records.empty());
    // With no record before and none now, OK must not mark the document as modified.
    dlg->Button(IDOK)->click();
    EXPECT_FALSE(doc.IsModified());
}

// Kind 0 is a record of digits and decimals, 1 of limits and 2 of both. D1 differs from the
// defaults in its digits, D2 in one limit and D3 in both ways, which gives 0, 1 and 2.
TEST_F(PresetReg, WhatDiffersFromTheDefaultsDecidesTheKind)
{
    Open();
    ChooseElement("D1");
    Type(1068, "3");
    ChooseElement("D2");
    Type(kRawMax, "1000");
    ChooseElement("D3");
    Type(1068, "4");
    Type(1069, "2");
    Type(kEngMin, "7");
    // D3 is stored when it is left; without this step there would be two records.
    ChooseElement("D4");
    ASSERT_EQ(dlg->m_records.size(), 3u);
    const PreSetRegRecord* digits = Record("D", 1);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->kind, 0);
    EXPECT_EQ(digits->digits, 3);
    EXPECT_EQ(digits->decimals, 0);
    const PreSetRegRecord* limits = Record("D", 2);
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->kind, 1);
    EXPECT_EQ(limits->rawMax, 1000);
    // The limit that was not typed is stored too, with its default.
    EXPECT_EQ(limits->engMax, 65535);
    EXPECT_EQ(limits->valueFormat, 1);
    const PreSetRegRecord* both = Record("D", 3);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->kind, 2);
    EXPECT_EQ(both->decimals, 2);
    EXPECT_EQ(both->engMin, 7);

    // Shown again, and set back to the defaults: the record goes with the next change.
    ChooseElement("D2");
    EXPECT_EQ(Limits(), (QStringList{"0", "1000", "0", "65535"}));
    EXPECT_EQ(Text(1068), "5");
    Type(kRawMax, "65535");
    ChooseElement("D1");
    EXPECT_EQ(Text(1068), "3");
    EXPECT_EQ(Limits(), (QStringList{"0", "65535", "0", "65535"}));
    Type(1068, "5");
    ChooseElement("D0");
    // Of the three records, D1 and D2 are back at the defaults and gone; D3 was not touched and
    // must survive.
    EXPECT_EQ(dlg->m_records.size(), 1u);
    EXPECT_NE(Record("D", 3), nullptr);

    dlg->Button(IDOK)->click();
    ASSERT_EQ(Fields(doc).m_presetRegs.size(), 1u);
    EXPECT_EQ(Fields(doc).m_presetRegs[0].kind, 2);
    EXPECT_TRUE(doc.IsModified());
}

// Setting the digits back to 5 and leaving D1 drops the record from m_records, while the document
// still holds it with 3 digits. Cancel must then throw the working records away.
TEST_F(PresetReg, CancelLeavesTheTableAsItWas)
{
    Fields(doc).m_presetRegs = {modelfx::PresetRegOf(0, "D", 1, 1, 1)};
    Fields(doc).m_presetRegs[0].digits = 3;
    Open();
    ChooseElement("D1");
    EXPECT_EQ(Text(1068), "3");
    Type(1068, "5");
    ChooseElement("D2");
    EXPECT_TRUE(dlg->m_records.empty());
    dlg->Button(IDCANCEL)->click();
    ASSERT_EQ(Fields(doc).m_presetRegs.size(), 1u);
    EXPECT_EQ(Fields(doc).m_presetRegs[0].digits, 3);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(PresetReg, NotationChangesRewriteTheLimits)
{
    Open();
    ChooseFormat(2);
    // Untouched limits follow the notation: the 16-bit maximum is 32767 when signed and 65535 when
    // unsigned.
    EXPECT_EQ(Limits(), (QStringList{"0", "32767", "0", "32767"}));
    ChooseFormat(1);
    EXPECT_EQ(Limits(), (QStringList{"0", "65535", "0", "65535"}));

    Type(kRawMax, "255");
    Type(kEngMin, "16");
    ChooseFormat(0);
    // Typed values keep their number and are only written anew: 255 becomes FF and 16 becomes 10.
    // HEX takes four digits for 16 bits and no decimals, so the digits drop from 5 to 4 and field
    // 1069 is disabled.
    EXPECT_EQ(Limits(), (QStringList{"0", "FF", "10", "FFFF"}));
    EXPECT_EQ(Text(1068), "4");
    EXPECT_FALSE(dlg->GetDlgItem(1069)->isEnabled());
    EXPECT_EQ(Range(1073), (std::vector<int>{1, 4}));
    ChooseFormat(2);
    // 255 and 16 fit the signed range and come back unchanged; FFFF is 65535, above that range,
    // and is cut to 32767.
    EXPECT_EQ(Limits(), (QStringList{"0", "255", "16", "32767"}));
    EXPECT_EQ(Text(1068), "5");
    EXPECT_TRUE(dlg->GetDlgItem(1069)->isEnabled());

    // A signed minimum below zero becomes 0 for an unsigned notation.
    Type(kRawMin, "-20");
    EXPECT_EQ(dlg->m_nLimit[L::RawMin], -20);
    ChooseFormat(1);
    // Besides the minimum nothing moves. The eng maximum stays at 32767, whereas the first switch
    // to unsigned raised it to 65535, when all four limits stood at the signed defaults.
    EXPECT_EQ(Limits(), (QStringList{"0", "255", "16", "32767"}));
}

TEST_F(PresetReg, LimitTextsAreCheckedForTheNotationAndTheWidth)
{
    struct Case {
        bool wide;
        int format;
        const char* text;
        bool accepted;
    };
    // HEX is bounded by length: 00FF fits in four digits and 10000 does not, and 000000001 has
    // nine digits where 32 bits allow eight, although its value is 1. Decimal texts are bounded by
    // value: 65536 and -32769 are each one step outside. A lone minus is accepted, since typing a
    // negative number passes through it; a minus after a digit is not.
    const Case cases[] = {
        {false, 0, "10000", false}, {false, 0, "FFFF", true},       {false, 0, "00FF", true},
        {false, 0, "G", false},     {false, 1, "65536", false},     {false, 1, "65535", true},
        {false, 2, "-32769", false}, {false, 2, "-", true},         {false, 2, "1-", false},
        {true, 2, "2147483648", false}, {true, 2, "-2147483649", false}, {true, 2, "-2147483648", true},
        {true, 1, "4294967296", false}, {true, 0, "FFFFFFFF", true}, {true, 0, "000000001", false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.wide ? " 32-bit" : " 16-bit") + " format " + std::to_string(c.format));
        Choose(1131, c.wide ? 1 : 0);
        ChooseFormat(c.format);
        // A valid 1 goes in first, so that a refused text shows itself by leaving the 1 in place.
        Type(kEngMin, "1");
        Type(kEngMin, c.text);
        EXPECT_EQ(Text(kEngMin), c.accepted ? QString(c.text) : QString("1"));
        // The result depends on the type and the notation chosen above, not on the text alone.
        EXPECT_EQ(dlg->CheckLimitText(c.text), c.accepted);
    }
    // Lower-case hexadecimal is taken upper-cased.
    Choose(1131, 0);
    ChooseFormat(0);
    Type(kRawMax, "ff");
    EXPECT_EQ(Text(kRawMax), "FF");
    EXPECT_EQ(dlg->m_nLimit[L::RawMax], 255);
}

// The 32-bit unsigned maximum is read over the whole unsigned range: retyped, it is still the
// default, and a value above 2147483647 is kept as typed.
TEST_F(PresetReg, UnsignedLimitsAboveTheSignedRangeAreKept)
{
    Open();
    Choose(1131, 1);
    Type(kRawMax, "4294967295");
    // The cast compares the bits as unsigned: 4294967295 has the same bits as -1 in a signed int.
    EXPECT_EQ(std::uint32_t(dlg->m_nLimit[L::RawMax]), 0xFFFFFFFFu);
    ChooseElement("DL2");
    EXPECT_TRUE(dlg->m_records.empty());

    Type(kEngMax, "4000000000");
    ChooseElement("DL0");
    const PreSetRegRecord* r = Record("DL", 2);
    ASSERT_NE(r, nullptr);
    // Read as a signed int, 4000000000 would be -294967296, hence the cast here as well.
    EXPECT_EQ(std::uint32_t(r->engMax), 4000000000u);
    EXPECT_EQ(std::uint32_t(r->rawMax), 0xFFFFFFFFu);
    ChooseElement("DL2");
    EXPECT_EQ(Text(kEngMax), "4000000000");
    EXPECT_EQ(Text(kRawMax), "4294967295");
}

// A count of two turns a 16-bit element into a 32-bit quantity, so digits and limits move to the
// 32-bit defaults, and back again with a count of one. D0 allows it because D1 exists.
TEST_F(PresetReg, RegisterCountTwoNeedsTheNextAddress)
{
    Open();
    // This is the default typed again. It must still count as the default, and so grow to
    // 4294967295 with the count of two.
    Type(kRawMax, "65535");
    Type(1070, "2");
    EXPECT_EQ(Text(1070), "2");
    EXPECT_EQ(Text(1068), "10");
    EXPECT_EQ(Limits(), (QStringList{"0", "4294967295", "0", "4294967295"}));
    EXPECT_EQ(Range(1073), (std::vector<int>{1, 10}));
    Type(1070, "3");
    EXPECT_EQ(Text(1070), "2");
    Type(1070, "1");
    EXPECT_EQ(Text(1068), "5");
    EXPECT_EQ(Limits(), (QStringList{"0", "65535", "0", "65535"}));

    // S0 has no element at address 1.
    Choose(1256, 1);
    EXPECT_EQ(dlg->Combo(1089)->currentText(), "S0");
    Type(1070, "2");
    EXPECT_EQ(Text(1070), "1");
    // A 32-bit type always counts one register.
    Choose(1131, 1);
    Type(1070, "2");
    EXPECT_EQ(Text(1070), "1");
}

// Decimals never exceed digits, and the field typed last wins: 4 decimals raise 3 digits to 4, and
// 2 digits then lower the decimals to 2. A number above the limit of 5 is refused, and an emptied
// digits field gets its last number back.
TEST_F(PresetReg, DigitsAndDecimalsFollowEachOther)
{
    Open();
    Type(1068, "6");
    EXPECT_EQ(Text(1068), "5");
    Type(1068, "3");
    Type(1069, "4");
    EXPECT_EQ(Text(1068), "4");
    EXPECT_EQ(Text(1069), "4");
    Type(1068, "2");
    EXPECT_EQ(Text(1069), "2");
    Type(1069, "6");
    EXPECT_EQ(Text(1069), "2");
    Type(1068, "");
    EXPECT_EQ(Text(1068), "2");
}

TEST_F(PresetReg, LimitSpinsStepTheValueWithinTheNotationsRange)
{
    Open();
    // The spins used here have their field's id plus 4: 1264 for 1260, 1263 for 1259 and 1266 for
    // 1262.
    CSpinButtonCtrl* rawMin = dlg->Spin(1264);
    CSpinButtonCtrl* rawMax = dlg->Spin(1263);
    rawMin->Step(+1);
    EXPECT_EQ(Text(kRawMin), "1");
    rawMin->Step(-1);
    // This step starts at 0, the least unsigned value, and must neither go negative nor wrap to
    // the maximum.
    rawMin->Step(-1);
    EXPECT_EQ(Text(kRawMin), "0");
    rawMax->Step(+1);
    EXPECT_EQ(Text(kRawMax), "65535");
    rawMax->Step(-1);
    EXPECT_EQ(Text(kRawMax), "65534");
    EXPECT_EQ(dlg->m_nLimit[L::RawMax], 65534);

    ChooseFormat(0);
    rawMax->Step(-1);
    // 65534 is FFFE, so one step down gives FFFD: the spin counts in numbers and writes in the
    // notation shown.
    EXPECT_EQ(Text(kRawMax), "FFFD");
    ChooseFormat(2);
    Type(kEngMin, "-32768");
    dlg->Spin(1266)->Step(-1);
    EXPECT_EQ(Text(kEngMin), "-32768");
    dlg->Spin(1266)->Step(+1);
    EXPECT_EQ(Text(kEngMin), "-32767");
    EXPECT_EQ(dlg->m_nLimit[L::EngMin], -32767);
}

TEST_F(PresetReg, RecordsAreShownByTheirKind)
{
    PreSetRegRecord limits = modelfx::PresetRegOf(1, "D", 2, 1, 0);
    limits.rawMin = 1;
    limits.rawMax = 0x7FF;
    limits.engMin = 0;
    limits.engMax = 100;
    PreSetRegRecord digits = modelfx::PresetRegOf(0, "D", 3, 1, 2);
    digits.digits = 3;
    digits.decimals = 1;
    PreSetRegRecord odd = modelfx::PresetRegOf(2, "D", 4, 5, 9);  // a file's bytes: any notation and count
    odd.digits = 4;
    odd.rawMax = 100;
    odd.engMax = 100;
    Fields(doc).m_presetRegs = {limits, digits, odd};
    Open();
    // D0 is left with 2 digits, so that the 4 seen at D2 cannot be a leftover of the defaults
    // shown at the start.
    Type(1068, "2");
    ChooseElement("D2");
    EXPECT_EQ(dlg->Combo(1092)->currentIndex(), 0);
    // The eng maximum of 100 appears as 64, since the record's notation is HEX.
    EXPECT_EQ(Limits(), (QStringList{"1", "7FF", "0", "64"}));
    EXPECT_EQ(Text(1068), "4");  // the defaults of a record of limits, held to HEX
    ChooseElement("D3");
    EXPECT_EQ(dlg->Combo(1092)->currentIndex(), 2);
    // A record of digits brings no limits of its own, so those of its signed notation are shown.
    EXPECT_EQ(Limits(), (QStringList{"0", "32767", "0", "32767"}));
    EXPECT_EQ(Text(1068), "3");
    EXPECT_EQ(Text(1069), "1");
    ChooseElement("D4");
    // The byte 9 is shown as row 2, and the count of 5 below as 2.
    EXPECT_EQ(dlg->Combo(1092)->currentIndex(), 2);
    EXPECT_EQ(dlg->m_nShownFormat, 2);
    EXPECT_EQ(Text(1070), "2");
    EXPECT_EQ(Limits(), (QStringList{"0", "100", "0", "100"}));
    // Only shown, the record keeps the bytes the file gave it.
    dlg->Button(IDOK)->click();
    // Index 2 still finds this record, although D0 was changed before it was shown.
    EXPECT_EQ(Fields(doc).m_presetRegs[2].valueFormat, 9);
    EXPECT_EQ(Fields(doc).m_presetRegs[2].registerCount, 5);
}

// Records shown and left stay as they were, also those the dialog cannot show as they are (a
// HEX record of limits, any notation byte and count, digits beyond the notation's): OK finds
// the table as it was.
TEST_F(PresetReg, BrowsingChangesNoRecord)
{
    PreSetRegRecord limits = modelfx::PresetRegOf(1, "DL", 2, 1, 0);
    limits.rawMax = 0x1000;
    limits.engMax = int(0xFFFFFFFFu);
    PreSetRegRecord hexLimits = modelfx::PresetRegOf(1, "D", 1, 1, 0);
    hexLimits.rawMax = 0x10;
    hexLimits.engMax = 0xFFFF;
    // 12 digits and 7 decimals cannot be shown as they are, so the controls differ from the
    // record. Leaving D2 must not write the shown values back.
    PreSetRegRecord odd = modelfx::PresetRegOf(2, "D", 2, 5, 9);
    odd.digits = 12;
    odd.decimals = 7;
    odd.rawMax = 100;
    const std::vector<PreSetRegRecord> stored = {limits, hexLimits, odd};
    Fields(doc).m_presetRegs = stored;
    Open();
    ChooseElement("D1");
    EXPECT_EQ(Text(1068), "4");
    ChooseFormat(0);  // the notation shown, chosen again
    ChooseElement("D2");
    Choose(1131, 0);  // the type shown, chosen again
    ChooseElement("D3");
    Choose(1131, 1);
    ChooseElement("DL2");
    EXPECT_EQ(Text(1068), "8");
    EXPECT_EQ(Limits(), (QStringList{"0", "1000", "0", "FFFFFFFF"}));
    ChooseElement("DL4");
    dlg->Button(IDOK)->click();
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(Fields(doc).m_presetRegs.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const PreSetRegRecord &a = Fields(doc).m_presetRegs[i], &b = stored[i];
        // Comparing by index makes a changed order of the records fail as well as a changed field.
        EXPECT_EQ(std::make_tuple(a.kind, a.groupName, a.address, a.registerCount, a.valueFormat, a.digits, a.decimals, a.rawMin,
                                  a.rawMax, a.engMin, a.engMax),
                  std::make_tuple(b.kind, b.groupName, b.address, b.registerCount, b.valueFormat, b.digits, b.decimals, b.rawMin,
                                  b.rawMax, b.engMin, b.engMax))
            << i;
    }
}

// HEX allows 4 digits (8 for a 32-bit quantity), never the default 5 (10): a HEX notation set
// on its own makes a record of digits, with changed limits a record of both.
TEST_F(PresetReg, AHexNotationSetOnItsOwnIsKept)
{
    Open();
    ChooseElement("D1");
    ChooseFormat(0);
    ChooseElement("D2");
    ChooseFormat(0);
    // 3E8 is 1000, the number expected in the record below.
    Type(kRawMax, "3E8");
    ChooseElement("D3");
    Choose(1131, 1);
    ChooseFormat(0);
    ChooseElement("DL2");
    // These are D1, D2 and DL0. D3 was left unchanged, and DL0 is the element shown once the type
    // is 32-bit.
    ASSERT_EQ(dlg->m_records.size(), 3u);
    const PreSetRegRecord* digits = Record("D", 1);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(std::make_tuple(digits->kind, digits->valueFormat, digits->digits, digits->decimals, digits->registerCount),
              std::make_tuple(0, 0, 4, 0, 1));
    const PreSetRegRecord* both = Record("D", 2);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(std::make_tuple(both->kind, both->valueFormat, both->digits, both->rawMax, both->engMax),
              std::make_tuple(2, 0, 4, 1000, 0xFFFF));
    const PreSetRegRecord* wide = Record("DL", 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::make_tuple(wide->kind, wide->valueFormat, wide->digits), std::make_tuple(0, 0, 8));

    // Shown again, each comes back in HEX.
    Choose(1131, 0);
    ChooseElement("D1");
    EXPECT_EQ(dlg->Combo(1092)->currentIndex(), 0);
    EXPECT_EQ(Text(1068), "4");
    EXPECT_EQ(Limits(), (QStringList{"0", "FFFF", "0", "FFFF"}));
    ChooseElement("D2");
    EXPECT_EQ(Limits(), (QStringList{"0", "3E8", "0", "FFFF"}));
    dlg->Button(IDOK)->click();
    EXPECT_EQ(Fields(doc).m_presetRegs.size(), 3u);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PresetReg, Screenshot)
{
    Open();
    ChooseFormat(0);
    const QPixmap shot = dlg->grab();
    EXPECT_EQ(shot.size(), QSize(600, 428));
    // The picture is written only when QUARN_SHOTS names a directory; otherwise the size is all
    // that is checked.
    if (const QString dir = qEnvironmentVariable("QUARN_SHOTS"); !dir.isEmpty())
        shot.save(QDir(dir).filePath("dialog-240.png"));
}

}  // namespace
}  // namespace presetregtest
