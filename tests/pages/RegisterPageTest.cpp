// The register page: loading, the display format and its sample, position and look, the
// binding, settable and encryption, password levels, and what reaches the saved file.
#include "PageLayout.h"
#include "common/DocFields.h"
#include "RegisterFixture.h"

#include "editor/CKelmTextView.h"
#include "editor/CPaneCtrl.h"
#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "platform/TextCodec.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QTest>

#include <stdexcept>

using namespace regfx;

namespace {

// Drives the register page control by control and checks the bound element, the texts and states
// of the controls, the recorded messages and the modified flag together. Most tests load a
// register from a RegSetup, act through the fixture's helpers and compare with results worked out
// by hand, such as sample texts at 8 pixels a character on a panel 192 by 64. Edits depend on one
// another: count and width limit the digits, digits and places shape the sample, and the sample's
// size limits the position. Other tests reach the page through document signals, through a real
// view with a click on its canvas, or through a save and reload.
class RegisterPage : public RegisterPageTest {};

// Looks at the page as the fixture creates it, before a register is bound. The 16-bit groups are
// listed, and the edits that depend on a settable, encrypted or scaled register are closed.
TEST_F(RegisterPage, StartsWithFiveDigitsAndTheWordTypes)
{
    EXPECT_EQ(Text(kDigits), "5");
    EXPECT_EQ(Entries(kType), (QStringList{S("16位字元件"), S("32位字元件")}));
    EXPECT_EQ(Entries(kGroup), (QStringList{"D", "N", "P"}));
    EXPECT_EQ(Entries(kValueKind), (QStringList{S("原始数据"), S("工程量")}));
    EXPECT_EQ(Entries(kLevel), QStringList{S("无密码")});
    // The page itself is not shown here, so isVisible() would be false in any case; isHidden()
    // tells whether the control was hidden on purpose.
    EXPECT_TRUE(page->GetDlgItem(kLevel)->isHidden());
    for (int id : {kEncrypt, kRawMax, kRawMin, kEngMax, kEngMin})
        EXPECT_FALSE(Enabled(id)) << id;
}

// The values differ from the defaults and mostly from one another, so a control filled from the
// wrong field shows up.
TEST_F(RegisterPage, LoadingShowsTheRegister)
{
    RegSetup s;
    s.group = "R";
    s.name = "R2";
    s.width = 32;
    s.digits = 7;
    s.decimals = 2;
    s.isSigned = true;
    s.settable = true;
    s.encrypted = true;
    s.align = 1;
    s.station = 9;
    s.x = 40;
    s.y = 8;
    // Seven of the ten digits 1234567890 with left indentation are 4567890; two places and the
    // sign make this text.
    s.text = "-45678.90";
    CRegisterElement* reg = Load(s);
    EXPECT_EQ(Text(kX), "40");
    EXPECT_EQ(Text(kY), "8");
    EXPECT_EQ(Text(kDigits), "7");
    EXPECT_EQ(Text(kDecimals), "2");
    EXPECT_EQ(Text(kStation), "9");
    EXPECT_EQ(Text(kCount), "1");
    EXPECT_EQ(Text(kType), S("32位字元件"));
    // The group list follows the width, so a 32-bit register no longer offers D, N and P.
    EXPECT_EQ(Entries(kGroup), QStringList{"R"});
    EXPECT_EQ(Text(kName), "R2");
    EXPECT_TRUE(page->Item<QAbstractButton>(kDecimal)->isChecked());
    EXPECT_TRUE(page->Item<QAbstractButton>(kLeft)->isChecked());
    EXPECT_TRUE(Checked(kSigned) && Enabled(kSigned));
    EXPECT_TRUE(Checked(kSettable));
    EXPECT_TRUE(Checked(kEncrypt) && Enabled(kEncrypt) && Enabled(kLevel));
    // Settable opens the raw limits, while the engineering limits wait for scaling.
    EXPECT_TRUE(Enabled(kRawMax) && Enabled(kRawMin));
    EXPECT_FALSE(Enabled(kEngMax) || Enabled(kEngMin));
    EXPECT_EQ(page->Combo(kValueKind)->currentIndex(), 0);
    EXPECT_FALSE(doc.IsModified());

    // HEX: no sign and no decimal places.
    RegSetup h;
    h.hex = true;
    h.digits = 4;
    h.text = "1234";
    Load(h);
    EXPECT_TRUE(page->Item<QAbstractButton>(kHex)->isChecked());
    EXPECT_FALSE(Checked(kSigned) || Enabled(kSigned) || Enabled(kDecimals));
    // The limits are the same 0 and 65535 as in decimal, written in the register's format.
    EXPECT_EQ(LimitTexts(), (QStringList{"FFFF", "0", "FFFF", "0"}));
    Q_UNUSED(reg);
}

// --- display format ---------------------------------------------------------------------------

struct Step {
    int id;
    const char* text;  // null: a click
};

struct FormatCase {
    const char* what;
    RegSetup setup;
    std::vector<Step> steps;
    // Expected after the last step, in the element and in the two edits alike.
    int digits, decimals;
    const char* text;
    // In pixels, at 8 for each character of the text; the height is 16 in every row.
    int width;
    // False for refused entries and for clicks on the choice already made.
    bool modified;
};

// The text has to fit the digits and places by hand, because the fixture stores it as given and
// takes the register's size from its length.
RegSetup Sample(int digits, int decimals, const char* text)
{
    RegSetup s;
    s.digits = digits;
    s.decimals = decimals;
    s.text = text;
    return s;
}
// Sets the flag alone; a caller that wants the minus in the sample writes it into the text.
RegSetup Signed(RegSetup s)
{
    s.isSigned = true;
    return s;
}
// Alignment 1 is left indentation, whose sample shows the last digits in place of the first.
RegSetup Left(RegSetup s)
{
    s.align = 1;
    return s;
}
// Moves the binding to R0 as well, since D has no 32-bit registers. The digits stay, though up to
// ten are now allowed.
RegSetup Wide(RegSetup s)
{
    s.group = "R";
    s.name = "R0";
    s.width = 32;
    return s;
}
// Leaves the digits alone, so callers pass a count that HEX can show, such as 8 on 32 bits.
RegSetup Hex(RegSetup s)
{
    s.hex = true;
    return s;
}

// One 16-bit register shows up to 5 decimal or 4 HEX digits, 32 bits or two registers up to 10 or
// 8. An entry beyond that is refused and the old text returns. Places and digits pull each other
// along: 4 places raise 3 digits to 4, and 2 digits lower 3 places to 2. When the places use up
// the digits, "0." goes in front, so 0.12345 is 7 characters and 56 pixels wide.
TEST_F(RegisterPage, FormatEditsRebuildTheSampleAndTheSize)
{
    const RegSetup plain = Sample(5, 0, "12345");
    const FormatCase cases[] = {
        {"six digits on one 16-bit register", plain, {{kDigits, "6"}}, 5, 0, "12345", 40, false},
        {"no digits", plain, {{kDigits, "0"}}, 5, 0, "12345", 40, false},
        {"not a number", plain, {{kDigits, ""}}, 5, 0, "12345", 40, false},
        {"five places", plain, {{kDecimals, "5"}}, 5, 5, "0.12345", 56, true},
        {"six places", plain, {{kDecimals, "6"}}, 5, 0, "12345", 40, false},
        {"signed, two places", Signed(Sample(5, 0, "-12345")), {{kDecimals, "2"}}, 5, 2, "-123.45", 56, true},
        {"places raise the digits", Sample(3, 0, "123"), {{kDecimals, "4"}}, 4, 4, "0.1234", 48, true},
        {"digits lower the places", Sample(3, 3, "0.123"), {{kDigits, "2"}}, 2, 2, "0.12", 32, true},
        {"left indentation", Left(plain), {{kDigits, "3"}}, 3, 0, "345", 24, true},
        {"right indentation of a left sample", Left(Sample(3, 0, "345")), {{kRight, nullptr}}, 3, 0, "123", 24, true},
        {"left indentation of a right sample", Sample(3, 1, "12.3"), {{kLeft, nullptr}}, 3, 1, "34.5", 32, true},
        {"left one digit of ten, back right", Left(Wide(Sample(1, 0, "0"))), {{kRight, nullptr}}, 1, 0, "1", 8, true},
        {"same indentation", plain, {{kRight, nullptr}}, 5, 0, "12345", 40, false},
        {"signed box", plain, {{kSigned, nullptr}}, 5, 0, "-12345", 48, true},
        {"signed box off", Signed(Sample(5, 2, "-123.45")), {{kSigned, nullptr}}, 5, 2, "123.45", 48, true},
        {"HEX cuts five digits", plain, {{kHex, nullptr}}, 4, 0, "1234", 32, true},
        {"HEX drops places and sign", Signed(Sample(4, 2, "-12.34")), {{kHex, nullptr}}, 4, 0, "1234", 32, true},
        {"HEX left indentation", Left(Sample(3, 0, "345")), {{kHex, nullptr}}, 3, 0, "234", 24, true},
        {"HEX and back", plain, {{kHex, nullptr}, {kDecimal, nullptr}}, 5, 0, "12345", 40, true},
        {"decimal when decimal", plain, {{kDecimal, nullptr}}, 5, 0, "12345", 40, false},
        {"HEX eight digits", Hex(Wide(Sample(8, 0, "12345678"))), {{kDecimal, nullptr}}, 10, 0, "1234567890", 80, true},
        {"ten digits, one place", Wide(plain), {{kDigits, "10"}, {kDecimals, "1"}}, 10, 1, "123456789.0", 88, true},
        {"ten places", Wide(plain), {{kDigits, "10"}, {kDecimals, "10"}}, 10, 10, "0.1234567890", 96, true},
        {"eleven digits", Wide(plain), {{kDigits, "11"}}, 5, 0, "12345", 40, false},
        {"nine HEX digits", Hex(Wide(Sample(8, 0, "12345678"))), {{kDigits, "9"}}, 8, 0, "12345678", 64, false},
        {"two registers", [] { RegSetup s; s.count = 2; return s; }(), {{kDigits, "10"}}, 10, 0, "1234567890", 80, true},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        CRegisterElement* reg = Load(c.setup);
        // The steps of a row act on one register, so a later step relies on the earlier one: ten
        // places are possible because ten digits were set first.
        for (const Step& s : c.steps) {
            if (s.text)
                Type(s.id, QString::fromLatin1(s.text));
            else
                Click(s.id);
        }
        EXPECT_EQ(reg->m_nDigits, c.digits);
        EXPECT_EQ(reg->m_nDecimals, c.decimals);
        // The sample is rebuilt from the format, not cut from the old text: going from 345 to
        // right indentation gives 123.
        EXPECT_EQ(reg->GetText(), c.text);
        EXPECT_EQ(reg->GetSize(), QSize(c.width, 16));
        EXPECT_EQ(Text(kDigits), QString::number(c.digits));
        EXPECT_EQ(Text(kDecimals), QString::number(c.decimals));
        // The flag records that an edit was taken, not that the result differs: HEX and back ends
        // with the same sample but still marks the project.
        EXPECT_EQ(doc.IsModified(), c.modified);
    }
}

// HEX has no sign and no places, so both controls close and the sign is dropped from the register
// as well.
TEST_F(RegisterPage, HexDisablesSignAndPlacesAndDecimalEnablesThem)
{
    CRegisterElement* reg = Load(Signed(Sample(5, 2, "-123.45")));
    Click(kHex);
    EXPECT_TRUE(reg->IsHex());
    EXPECT_FALSE(reg->IsSigned());
    EXPECT_FALSE(Checked(kSigned) || Enabled(kSigned) || Enabled(kDecimals));
    int low = 0, high = 0;
    page->Spin(1073)->GetRange(low, high);
    // The upper end of this up-down follows the format: 4 in HEX and 5 in decimal for one 16-bit
    // register.
    EXPECT_EQ(high, 4);
    Click(kDecimal);
    EXPECT_FALSE(reg->IsHex());
    EXPECT_TRUE(Enabled(kSigned) && Enabled(kDecimals));
    // The box can be used again, but the sign cleared by HEX is not brought back.
    EXPECT_FALSE(Checked(kSigned));
    page->Spin(1073)->GetRange(low, high);
    EXPECT_EQ(high, 5);
}

// Five digits are the most one 16-bit register shows, and a register at its maximum goes to the
// new maximum of ten. The change of width also takes the register to another group, because a
// group holds one width.
TEST_F(RegisterPage, TypeChangeFitsTheDigitsToTheSize)
{
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        RegSetup s;
        s.doubleSize = doubled;
        CRegisterElement* reg = Load(s);
        ChooseText(kType, S("32位字元件"));
        EXPECT_EQ(reg->m_nWidth, 32);
        EXPECT_EQ(reg->m_strType, LoadStrGbk(61300));
        // D does not hold 32-bit registers, so the first group of that width and its first element
        // take over.
        EXPECT_EQ(reg->m_strGroup, "R");
        EXPECT_EQ(reg->m_strName, "R0");
        EXPECT_EQ(reg->m_nDigits, 10);
        EXPECT_EQ(Text(kDigits), "10");
        EXPECT_EQ(reg->GetText(), "1234567890");
        // Ten characters of 8 by 16 pixels give 80 by 16, and double size doubles both.
        EXPECT_EQ(reg->GetSize(), doubled ? QSize(160, 32) : QSize(80, 16));
        EXPECT_TRUE(doc.IsModified());

        // Back to one 16-bit register: ten digits are more than it shows.
        ChooseText(kType, S("16位字元件"));
        EXPECT_EQ(reg->m_nDigits, 5);
        EXPECT_EQ(reg->GetText(), "12345");
        EXPECT_EQ(reg->m_strGroup, "D");
    }
}

// --- position and look ------------------------------------------------------------------------

TEST_F(RegisterPage, PositionStaysInsideThePanel)
{
    // Leaves 192 - 48 = 144 as the largest x and 64 - 16 = 48 as the largest y.
    RegSetup s = Signed(Sample(5, 0, "-12345"));  // 48 wide
    s.x = 100;
    CRegisterElement* reg = Load(s);
    // The rows run on one register and in this order. An entry outside the panel is refused, not
    // moved to the edge, so each refused row expects the position the row before it left: 150
    // keeps 100, and -1 keeps the 144 just accepted.
    const struct {
        int id;
        const char* text;
        QPoint expected;
    } cases[] = {
        {kX, "150", {100, 0}}, {kX, "144", {144, 0}}, {kX, "-1", {144, 0}},
        {kY, "48", {144, 48}}, {kY, "49", {144, 48}}, {kY, "-2", {144, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Type(c.id, QString::fromLatin1(c.text));
        EXPECT_EQ(reg->GetPos(), c.expected);
        EXPECT_EQ(Text(c.id), QString::number(c.id == kX ? c.expected.x() : c.expected.y()));
    }

    // A wider sample moves the register back inside.
    RegSetup w = Wide(Sample(5, 0, "12345"));
    // Five digits end at 140 + 40 = 180 and fit. Ten digits are 80 wide, so the register has to go
    // back to 192 - 80 = 112.
    w.x = 140;
    reg = Load(w);
    Type(kDigits, "10");
    EXPECT_EQ(reg->GetPos(), QPoint(112, 0));
    EXPECT_EQ(Text(kX), "112");
}

TEST_F(RegisterPage, DoubleSizeFitsTheRegisterAndReverseMarksTheProject)
{
    RegSetup s;
    // Beyond what fits even in normal size, since 170 + 40 is more than 192. Doubling makes the
    // register 80 by 32, which brings it to 192 - 80 = 112 and 64 - 32 = 32.
    s.x = 170;
    s.y = 40;
    CRegisterElement* reg = Load(s);
    Click(kDouble);
    EXPECT_TRUE(reg->IsDoubleSize());
    EXPECT_EQ(reg->GetSize(), QSize(80, 32));
    EXPECT_EQ(reg->GetPos(), QPoint(112, 32));
    EXPECT_EQ(Text(kX), "112");
    EXPECT_EQ(Text(kY), "32");
    // The widest sample is wider than the panel: it starts at the left edge.
    Type(kCount, "2");
    // Ten places need ten digits, which the second register just added allows; the edit raises the
    // digits by itself.
    Type(kDecimals, "10");
    Click(kSigned);
    EXPECT_EQ(reg->GetText(), "-0.1234567890");
    // 13 characters of 16 pixels are 208, more than the 192 of the panel, so no x would let it
    // fit.
    EXPECT_EQ(reg->GetSize(), QSize(208, 32));
    EXPECT_EQ(reg->GetPos().x(), 0);
    Click(kDouble);
    EXPECT_EQ(reg->GetSize(), QSize(104, 16));
    EXPECT_FALSE(reg->IsDoubleSize());

    // The clicks before have already marked the project; clearing the flag shows that reversing
    // marks it too.
    doc.SetProjModified(false);
    Click(kReverse);
    EXPECT_TRUE(reg->IsReverse());
    EXPECT_TRUE(doc.IsModified());
}

// --- binding ----------------------------------------------------------------------------------

TEST_F(RegisterPage, StationZeroOnlyForASettableRegister)
{
    // Stations run from 1 to 255, and 0 is added for a settable register. A refused entry puts the
    // old station back into the edit and leaves the project unmarked.
    const struct {
        bool settable;
        const char* text;
        int station;
        int message;  // 0 none, -1 the framework's
    } cases[] = {
        {false, "7", 7, 0}, {false, "0", 1, 61241}, {true, "0", 0, 0},
        {true, "255", 255, 0}, {false, "256", 1, 61241}, {false, "", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RegSetup s;
        s.settable = c.settable;
        CRegisterElement* reg = Load(s);
        Type(kStation, QString::fromLatin1(c.text));
        EXPECT_EQ(reg->GetStation(), c.station);
        EXPECT_EQ(Text(kStation), QString::number(c.station));
        // An entry that is no number gets the text of the data exchange, a number out of range the
        // page's own string.
        const QString expected = c.message == 0 ? QString() : c.message < 0 ? CDataExchange::NotANumberText() : LoadStr(c.message);
        EXPECT_EQ(messages.isEmpty() ? QString() : messages.back(), expected);
        EXPECT_EQ(doc.IsModified(), c.message == 0);
    }
}

// Two registers need an element at the next address: D0 has D1 behind it, while nothing in the
// table follows D2 or D9. A 32-bit register stays at one, and 3 is refused for any. The refusal
// gives no message, it just restores the count.
TEST_F(RegisterPage, RegisterCountNeedsTheNextElementAndSixteenBits)
{
    const struct {
        const char* name;
        int width;
        const char* text;
        int count;
    } cases[] = {
        {"D0", 16, "2", 2}, {"D9", 16, "2", 1}, {"D2", 16, "2", 1}, {"D0", 16, "3", 1},
        {"R0", 32, "2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        RegSetup s;
        s.name = c.name;
        // Also sets the name to R0, the one this row gives.
        if (c.width == 32)
            s = Wide(s);
        CRegisterElement* reg = Load(s);
        // Read after Load, so the register just added is not taken for a change made by the edit.
        const std::string before = pagefx::SavedBytes(doc);
        Type(kCount, QString::fromLatin1(c.text));
        EXPECT_EQ(reg->m_nRegCount, c.count);
        EXPECT_EQ(Text(kCount), QString::number(c.count));
        EXPECT_TRUE(messages.isEmpty());
        // Marked exactly when what is saved changed.
        EXPECT_EQ(doc.IsModified(), pagefx::SavedBytes(doc) != before);
    }
}

// Of two elements of one name, the count rule looks after the one the binding keeps.
TEST_F(RegisterPage, RegisterCountLooksAfterTheElementOfTheNameThatIsBound)
{
    // Group 1 is D and its item 3 was D9, so the name D1 now stands for the addresses 1 and 9.
    Fields(doc).m_addrGroups.Edit()[1].items[3].name = "D1";  // D1 at 1 (D2 after it) and at 9 (none after)
    const struct {
        const char* what;
        BoundAddress at;
        int count;
    } cases[] = {{"the first", {1, 0}, 2}, {"the first, no address kept", {-1, 0}, 2}, {"the second", {9, 0}, 1}};
    // With no address kept, the name decides and the first element of that name is meant.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegSetup s;
        s.name = "D1";
        CRegisterElement* reg = NewReg(s);
        // Has to happen between creating and binding, which is why Load is not used here.
        reg->m_boundAt = c.at;
        Bind(reg);
        Type(kCount, "2");
        EXPECT_EQ(reg->m_nRegCount, c.count);
        EXPECT_EQ(Text(kCount), QString::number(c.count));
    }
}

// A count of 2 was checked against the old neighbours, so a new group starts again at 1. The
// station does not depend on the group and stays.
TEST_F(RegisterPage, GroupChangeResetsTheCountAndKeepsANameWithoutElements)
{
    RegSetup s;
    s.count = 2;
    s.station = 5;
    CRegisterElement* reg = Load(s);
    // Any value but 0 would do; it shows that the group change resets the address.
    reg->m_strAddr = "300";
    ChooseText(kGroup, "N");
    EXPECT_EQ(reg->m_strGroup, "N");
    // N has no elements to choose from, so the old name stays until a group with elements is
    // chosen.
    EXPECT_EQ(reg->m_strName, "D0");
    EXPECT_EQ(reg->m_strAddr, "0");
    EXPECT_EQ(reg->m_nRegCount, 1);
    EXPECT_EQ(Text(kCount), "1");
    EXPECT_EQ(reg->GetStation(), 5);
    EXPECT_TRUE(doc.IsModified());
    ChooseText(kGroup, "P");
    EXPECT_EQ(reg->m_strName, "P0");
    EXPECT_EQ(Text(kName), "P0");
}

// A preset on P1: signed, four digits with one place.
class RegisterPresets : public RegisterPageTest {
protected:
    // The record is of kind 2 for address 101, while choosing P selects P0 at 100. The preset is
    // therefore reached by a further step and not by the group alone.
    RegisterPresets() { Fields(doc).m_presetRegs = {PresetRegOf(2, "P", 101, 1, 2, 4, 1)}; }
    // Sign, digits and sample have to agree; the one place shows in the sample, as 1234 with one
    // place and a sign is -123.4.
    static bool Preset1(const CRegisterElement* r) { return r->IsSigned() && r->m_nDigits == 4 && r->GetText() == "-123.4"; }
};

// Choosing from a list applies the preset, typing a name does not, although both change the
// binding. This keeps the format from changing under the user's hands while a name is being typed.
TEST_F(RegisterPresets, AppliedWhenTheBindingReachesThePresetAddress)
{
    // By the group: its first element is not the preset's.
    CRegisterElement* reg = Load(RegSetup{});
    ChooseText(kGroup, "P");
    EXPECT_FALSE(Preset1(reg));

    // A name typed in full is committed at once, but not applied.
    auto* box = page->Item<CComboBox>(kName);
    // The edit still holds P0; without the selection the keys would be added to that name.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "P1");
    EXPECT_EQ(reg->m_strName, "P1");
    EXPECT_FALSE(Preset1(reg));
    // Closing the list without a choice must not count as choosing the name.
    box->hidePopup();
    EXPECT_FALSE(Preset1(reg));

    // A name chosen from the list is.
    RegSetup p;
    p.group = "P";
    p.name = "P0";
    reg = Load(p);
    box->showPopup();
    // Setting the index from code does not emit activated(), so the signal is sent by hand below,
    // as a user's choice in the list would send it.
    box->setCurrentIndex(1);
    box->hidePopup();
    emit box->activated(1);
    EXPECT_EQ(reg->m_strName, "P1");
    EXPECT_TRUE(Preset1(reg));
    EXPECT_TRUE(Checked(kSigned));
    EXPECT_EQ(Text(kDigits), "4");
    EXPECT_EQ(Text(kDecimals), "1");

    // By the type list, changed or not.
    p.name = "P1";
    // The register already has this type. Choosing it again changes nothing in the binding, yet it
    // still applies the preset.
    reg = Load(p);
    ChooseText(kType, S("16位字元件"));
    EXPECT_TRUE(Preset1(reg));
}

// Goes the whole way from the tool and the click on the canvas to the page of the view, to show
// that placing a register applies the preset without a further choice.
TEST_F(RegisterPresets, APlacedRegisterTakesThePresetOfItsFirstElement)
{
    ProgramDir dir(Table());
    Fields(doc).m_addrGroups = {Table()[3], Table()[1]};  // P first
    Fields(doc).m_presetRegs = {PresetRegOf(2, "P", 100, 1, 2, 4, 1)};
    QMainWindow window;
    auto* view = new CKelmTextView(&doc, &window);
    window.setCentralWidget(view);
    window.resize(780, 560);
    // Stands in for the dialog and answers OK at once, so that OnFileNew does not wait for a user.
    view->m_deviceDialog = [] { return IDOK; };
    window.show();
    view->OnFileNew();
    // Set again after OnFileNew, so the click below works with P first and with this preset
    // whatever the new project put in the document. AddressTableChanged then announces the change.
    Fields(doc).m_addrGroups = {Table()[3], Table()[1]};
    // This record lies at 100, the address of P0, and not at 101 as in the fixture. The format is
    // the same, so Preset1 can judge it as well.
    Fields(doc).m_presetRegs = {PresetRegOf(2, "P", 100, 1, 2, 4, 1)};
    doc.AddressTableChanged();
    view->OnTool(CPaneCtrl::TOOL_REGISTER);
    QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    // Stops here if the click placed nothing, because back() on an empty list is undefined.
    ASSERT_FALSE(doc.GetCurrentElements().empty());
    ASSERT_EQ(doc.GetCurrentElements().back().kind, ELEM_REGISTER);
    auto* reg = static_cast<CRegisterElement*>(doc.GetCurrentElements().back().element);
    EXPECT_EQ(reg->m_strGroup, "P");
    EXPECT_EQ(reg->m_strName, "P0");
    EXPECT_TRUE(Preset1(reg));
    // "-123.4" has 6 characters of 8 pixels, so the size was fitted after the preset had been
    // applied.
    EXPECT_EQ(reg->GetSize(), QSize(48, 16));
    // This is the view's own page, not the one the fixture created.
    auto* shown = qobject_cast<CRegisterPropDlg*>(view->PageOfTool(CPaneCtrl::TOOL_REGISTER));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->GetDlgItemText(kDigits), "4");
}

// --- settable, encryption, levels -------------------------------------------------------------

TEST_F(RegisterPage, SettableIsRefusedBesideASetKey)
{
    NewKey(kSetKey);
    CRegisterElement* reg = Load(RegSetup{});
    Click(kSettable);
    EXPECT_EQ(messages, QStringList{LoadStr(61301)});
    EXPECT_FALSE(Checked(kSettable));
    EXPECT_FALSE(reg->IsSettable());
    EXPECT_FALSE(doc.IsModified());

    // Also a click meant to uncheck it: the register stays as it is, and the box says so.
    RegSetup s;
    s.settable = true;
    // Station 0 is allowed while the register is settable, so it would show if the refused click
    // had gone through halfway and reset it to 1.
    s.station = 0;
    reg = Load(s);
    Click(kSettable);
    EXPECT_EQ(messages, QStringList{LoadStr(61301)});
    EXPECT_TRUE(Checked(kSettable));
    EXPECT_TRUE(reg->IsSettable());
    EXPECT_EQ(reg->GetStation(), 0);
}

// Turning settable off takes back whatever depended on it: encryption, the password level, the
// range check and station 0, which becomes 1.
TEST_F(RegisterPage, SettableGovernsEncryptionRawLimitsAndStationZero)
{
    NewKey(0);  // a key on another key does not matter
    CRegisterElement* reg = Load(RegSetup{});
    Click(kSettable);
    EXPECT_TRUE(reg->IsSettable());
    EXPECT_TRUE(Enabled(kEncrypt) && Enabled(kRawMax) && Enabled(kRawMin));
    EXPECT_FALSE(Enabled(kEngMax));
    EXPECT_TRUE(doc.IsModified());
    Type(kStation, "0");
    EXPECT_EQ(reg->GetStation(), 0);

    Click(kEncrypt);
    EXPECT_TRUE(reg->IsEncrypted());
    EXPECT_TRUE(Enabled(kLevel));
    // Set straight in the element to values other than 0, so that the clearing by the next click
    // can be seen.
    reg->m_nPwdLevel = 2;
    reg->SetRangeCheck(1);
    Click(kSettable);
    EXPECT_FALSE(reg->IsSettable());
    EXPECT_FALSE(reg->IsEncrypted() || Checked(kEncrypt) || Enabled(kEncrypt) || Enabled(kLevel));
    EXPECT_EQ(reg->m_nPwdLevel, 0);
    EXPECT_FALSE(reg->IsRangeCheck());
    EXPECT_EQ(reg->GetStation(), 1);
    EXPECT_EQ(Text(kStation), "1");
    EXPECT_FALSE(Enabled(kRawMax) || Enabled(kRawMin));
    EXPECT_TRUE(messages.isEmpty());

    // A scaled register keeps its raw limits editable.
    RegSetup s;
    s.settable = true;
    s.scaled = true;
    Load(s);
    // This click turns settable off. Scaling alone is enough to keep the raw limits open.
    Click(kSettable);
    EXPECT_TRUE(Enabled(kRawMax) && Enabled(kEngMax));
}

// Unlike turning settable off, which resets the level to 0, this closes the list and leaves the
// level in the element.
TEST_F(RegisterPage, EncryptionOffKeepsTheLevel)
{
    RegSetup s;
    s.settable = true;
    s.encrypted = true;
    s.level = 1;
    CRegisterElement* reg = Load(s);
    Click(kEncrypt);
    EXPECT_FALSE(reg->IsEncrypted());
    EXPECT_FALSE(Enabled(kLevel));
    EXPECT_EQ(page->Combo(kLevel)->currentIndex(), 0);
    EXPECT_EQ(reg->m_nPwdLevel, 1);
    EXPECT_TRUE(doc.IsModified());
}

// The register is added but not bound, because the signal itself has to make the page bind it. Two
// levels give two entries, and the register's level is the row, so 1 selects the second.
TEST_F(RegisterPage, PasswordLevelsRebuildTheListAndShowTheSelectedRegister)
{
    RegSetup s;
    s.settable = true;
    s.encrypted = true;
    s.level = 1;
    CRegisterElement* reg = NewReg(s);
    emit doc.Events().passwordLevelsChanged(2, reg, ELEM_REGISTER);
    EXPECT_EQ(Entries(kLevel), (QStringList{S("低级"), S("中级")}));
    EXPECT_EQ(page->BoundElement(), reg);
    EXPECT_TRUE(Checked(kSettable) && Checked(kEncrypt) && Enabled(kLevel));
    EXPECT_EQ(page->Combo(kLevel)->currentIndex(), 1);

    // No level in use: "无密码", selected; a level above 3 leaves the list.
    emit doc.Events().passwordLevelsChanged(0, nullptr, ELEM_REGISTER);
    EXPECT_EQ(Entries(kLevel), QStringList{S("无密码")});
    EXPECT_EQ(page->Combo(kLevel)->currentIndex(), 0);
    emit doc.Events().passwordLevelsChanged(4, nullptr, ELEM_REGISTER);
    EXPECT_EQ(Entries(kLevel), QStringList{S("无密码")});
}

// The refusal beside a SET key is a handy way to a message in the middle of a handler. The box
// must be put back even though showing the message fails.
TEST_F(RegisterPage, AnExceptionInAHandlerStaysInThePage)
{
    NewKey(kSetKey);
    CRegisterElement* reg = Load(RegSetup{});
    // Takes the place of the fixture's recording hook for the rest of the test, so nothing is
    // added to messages.
    ScopedMessageHook throwing([](const MessageRequest&) -> QMessageBox::StandardButton {
        throw std::runtime_error("no message box");
    });
    Click(kSettable);
    EXPECT_FALSE(reg->IsSettable());
    EXPECT_FALSE(Checked(kSettable));
    // The page still works.
    Type(kDigits, "3");
    EXPECT_EQ(reg->GetText(), "123");
}

// --- layout -----------------------------------------------------------------------------------

TEST_F(RegisterPage, EveryShownControlIsInsideThePageReadableAndApart)
{
    // A bound register fills the controls, so the layout is judged with real texts in them.
    Load(RegSetup{});
    EXPECT_EQ(page->size(), QSize(624, 274));
    pagefx::ExpectReadableLayout(*page);
}

// --- the saved file ---------------------------------------------------------------------------

TEST_F(RegisterPage, EditsReachTheSavedFile)
{
    ProgramDir dir(Table());
    RegSetup s;
    s.x = 10;
    CRegisterElement* reg = Load(s);
    ChooseText(kGroup, "P");
    // Follows the group, because choosing a group resets the count to 1, and precedes the digits,
    // because 7 of them need two registers. P0 has P1 behind it, so 2 is accepted.
    Type(kCount, "2");
    Type(kDigits, "7");
    Type(kDecimals, "2");
    Click(kSigned);
    Click(kLeft);
    Click(kDouble);
    // Opens encryption and makes station 0 acceptable, so it has to come before both.
    Click(kSettable);
    Click(kEncrypt);
    Type(kStation, "0");
    // Opens the engineering limits that are edited below. The lower raw limit of -100 also relies
    // on the sign set earlier.
    Choose(kValueKind, 1);
    Type(kRawMin, "-100");
    Type(kEngMax, "5000");
    ASSERT_TRUE(doc.IsModified());
    // Seven of ten digits from the left are 4567890, with two places and the sign.
    ASSERT_EQ(reg->GetText(), "-45678.90");

    CKelmTextDoc loaded;
    ASSERT_EQ(LoadBytes(loaded, ProjectFileBytes(doc, 1, 1)), 1);
    ASSERT_EQ(loaded.GetCurrentElements().size(), 1u);
    ASSERT_EQ(loaded.GetCurrentElements()[0].kind, ELEM_REGISTER);
    const auto* back = static_cast<const CRegisterElement*>(loaded.GetCurrentElements()[0].element);
    EXPECT_EQ(back->m_strGroup, "P");
    EXPECT_EQ(back->m_strName, "P0");
    EXPECT_EQ(back->m_nRegCount, 2);
    EXPECT_EQ(back->m_nDigits, 7);
    EXPECT_EQ(back->m_nDecimals, 2);
    EXPECT_TRUE(back->IsSigned() && back->IsSettable() && back->IsEncrypted() && back->IsScaled() && back->IsDoubleSize());
    EXPECT_EQ(back->GetAlign(), 1);
    EXPECT_EQ(back->GetStation(), 0);
    EXPECT_EQ(back->GetText(), "-45678.90");
    // 9 characters of 16 pixels in double size are 144. With x at 10 the register ends at 154, so
    // it did not have to move.
    EXPECT_EQ(back->GetSize(), QSize(144, 32));
    EXPECT_EQ(back->GetPos(), QPoint(10, 0));
    // Upper before lower. Two registers raised the raw upper limit from 65535 to 4294967295, and
    // the sign brought it down to 2147483647; the other values were typed or stayed at 0.
    EXPECT_EQ(Limits(back), (std::vector<int>{2147483647, -100, 5000, 0}));
}

}  // namespace
