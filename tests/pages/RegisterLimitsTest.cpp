// The register page's ranges: limit texts, their checks and up-downs, the adjustments of format
// and size changes, the value kind, and the device's preset registers.
#include "RegisterFixture.h"
#include "common/DocFields.h"

#include <QLineEdit>

using namespace regfx;

namespace {

// Drives the register page through its limit edits, up-downs, format buttons, type list, count
// edit and value kind, and compares the integers kept in the element with the texts in the edits.
// Small builders shape a RegSetup, Load adds a register made from it to the document, binds it and
// clears the modified flag and messages, and then an action on the page is checked. Table-driven
// tests reuse one document and page for their rows, so registers pile up and what matters is the
// one bound last. An unsigned 32-bit limit is kept in a signed int, so 4294967295 is stored as -1.
// The preset tests also replace the document's preset records before binding.
enum Fmt { UNS, SIG, HEX };

// The width chooses the binding: D holds 16-bit registers, so 32 bits move the setup to R0. The
// limits stay at 0 to 65535 whatever the format, which is why signed rows that look at an upper
// limit set their own.
RegSetup Of(Fmt format, int width = 16, int count = 1)
{
    RegSetup s;
    s.hex = format == HEX;
    s.isSigned = format == SIG;
    s.scaled = true;  // every limit edit enabled
    s.width = width;
    s.count = count;
    if (width == 32) {
        s.group = "R";
        s.name = "R0";
    }
    return s;
}

// Changes a copy and leaves the engineering limits at 0 to 65535.
RegSetup WithRaw(RegSetup s, int rawMin, int rawMax)
{
    s.rawMin = rawMin;
    s.rawMax = rawMax;
    return s;
}

// Takes lower before upper, while Limits() and the expected vectors put upper first: the arguments
// 0, 32767, -5, 100 read back as 32767, 0, 100, -5.
RegSetup WithLimits(RegSetup s, int rawMin, int rawMax, int engMin, int engMax)
{
    s.rawMin = rawMin;
    s.rawMax = rawMax;
    s.engMin = engMin;
    s.engMax = engMax;
    return s;
}

class RegisterLimits : public RegisterPageTest {};

// An entry is taken or refused as a whole, without a message. Empty text and a lone minus count as
// 0, so a number can be cleared or a negative one begun. The bounds follow format and width:
// signed 16 bits end at -32768 and 32767, and HEX takes FFFF but not 1FFFF.
TEST_F(RegisterLimits, LimitTextsAreCheckedForFormatAndSize)
{
    const struct {
        Fmt format;
        int width;
        const char* text;
        bool accepted;
        // Compared for accepted rows; a refused row is checked against the starting 7 instead.
        int stored;
    } cases[] = {
        {UNS, 16, "65535", true, 65535},
        {UNS, 16, "65536", false, 0},
        {UNS, 16, "-1", false, 0},
        {HEX, 16, "FFFF", true, 0xFFFF},
        {HEX, 16, "ffff", true, 0xFFFF},
        {HEX, 16, "00FF", true, 0xFF},
        {HEX, 16, "1FFFF", false, 0},
        {HEX, 16, "FG", false, 0},
        {SIG, 16, "-32768", true, -32768},
        {SIG, 16, "32767", true, 32767},
        {SIG, 16, "-32769", false, 0},
        {SIG, 16, "32768", false, 0},
        {SIG, 16, "-", true, 0},
        {SIG, 32, "2147483647", true, 2147483647},
        {SIG, 32, "-2147483648", true, INT32_MIN},
        {SIG, 32, "2147483648", false, 0},
        {SIG, 32, "-2147483649", false, 0},
        {UNS, 32, "4294967295", true, -1},
        {UNS, 32, "4294967296", false, 0},
        {HEX, 32, "FFFFFFFF", true, -1},
        {HEX, 32, "FFFFFFFFF", false, 0},
        {UNS, 16, "", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RegSetup s = Of(c.format, c.width);
        // No accepted row stores 7, so a refused edit that keeps the old value can be told from
        // one that stores 0.
        s.rawMin = 7;
        CRegisterElement* reg = Load(s);
        const QString before = Text(kRawMin);
        // Taken after Load, because adding the register already changes what would be saved.
        const std::string saved = pagefx::SavedBytes(doc);
        // The text arrives in one change, not key by key, so the page judges the complete entry.
        Type(kRawMin, QString::fromLatin1(c.text));
        EXPECT_EQ(reg->m_nRawMin, c.accepted ? c.stored : 7);
        // An accepted text stays as typed; a refused one gives way to the previous text.
        EXPECT_EQ(Text(kRawMin), c.accepted ? QString::fromLatin1(c.text) : before);
        // The page may have put the previous text back; the cursor must still stand at the end so
        // that typing can go on.
        EXPECT_EQ(page->Edit(kRawMin)->cursorPosition(), Text(kRawMin).size());
        // The project is marked exactly when the saved bytes differ, so a refused entry must leave
        // it unmarked.
        EXPECT_EQ(doc.IsModified(), pagefx::SavedBytes(doc) != saved);
        EXPECT_TRUE(messages.isEmpty());
    }
}

// A step at the end of the range stays there and does not wrap. For 32 unsigned bits a stored -2
// is 4294967294, one step up gives 4294967295, stored as -1, and a further step must not reach 0.
TEST_F(RegisterLimits, UpDownsStepWithinTheRange)
{
    const struct {
        RegSetup setup;
        int spin;
        int direction;
        const char* text;  // of the edit afterwards
    } cases[] = {
        {Of(UNS), kRawMaxSpin, +1, "65535"},
        {Of(UNS), kRawMaxSpin, -1, "65534"},
        {Of(UNS), kRawMinSpin, -1, "0"},
        {WithRaw(Of(HEX), 0, 0xFFFE), kRawMaxSpin, +1, "FFFF"},
        {WithRaw(Of(SIG), -32768, 0), kRawMinSpin, -1, "-32768"},
        {WithRaw(Of(SIG), -32768, 0), kRawMinSpin, +1, "-32767"},
        {WithLimits(Of(UNS, 32), 0, 0, 0, -2), kEngMaxSpin, +1, "4294967295"},
        {WithLimits(Of(UNS, 32), 0, 0, 0, -1), kEngMaxSpin, +1, "4294967295"},
        {WithLimits(Of(SIG, 32), 0, 0, INT32_MIN, 0), kEngMinSpin, -1, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CRegisterElement* reg = Load(c.setup);
        Spin(c.spin, c.direction);
        // Each up-down has its own edit; the expected text belongs to that edit and the stored
        // value below to the same limit.
        const int edit = c.spin == kRawMaxSpin ? kRawMax : c.spin == kRawMinSpin ? kRawMin : c.spin == kEngMaxSpin ? kEngMax : kEngMin;
        EXPECT_EQ(Text(edit), c.text);
        const int stored = c.spin == kRawMaxSpin ? reg->m_nRawMax : c.spin == kRawMinSpin ? reg->m_nRawMin
                                                 : c.spin == kEngMaxSpin ? reg->m_nEngMax : reg->m_nEngMin;
        // Turns the stored integer back into text by the register's format and width, so the edit
        // and the element cannot disagree unnoticed. HEX is asked first, then the sign.
        EXPECT_EQ(QString::fromLatin1(c.text), TextOfStored(stored, c.setup.hex ? ValueFormat::Hex : c.setup.isSigned ? ValueFormat::Signed : ValueFormat::Unsigned, c.setup.width == 32));
    }

    // An edit that is disabled takes no step.
    RegSetup off = Of(UNS);
    // Neither scaled nor settable, so the raw limits are disabled.
    off.scaled = false;
    // 100 leaves room for a step up, so an unchanged value shows that the step was ignored and not
    // stopped at the top of the range.
    off.rawMax = 100;
    CRegisterElement* reg = Load(off);
    Spin(kRawMaxSpin, +1);
    EXPECT_EQ(reg->m_nRawMax, 100);
    EXPECT_EQ(Text(kRawMax), "100");
}

// Row 1 of the value kind is the scaled one and opens the four limits with their up-downs; row 0
// closes them again.
TEST_F(RegisterLimits, ValueKindEnablesTheLimitsAndMarksScaling)
{
    RegSetup s = Of(UNS);
    s.scaled = false;
    CRegisterElement* reg = Load(s);
    EXPECT_FALSE(Enabled(kRawMax) || Enabled(kEngMax));
    Choose(kValueKind, 1);
    EXPECT_TRUE(reg->IsScaled());
    EXPECT_TRUE(Enabled(kRawMax) && Enabled(kRawMin) && Enabled(kEngMax) && Enabled(kEngMin));
    EXPECT_TRUE(page->GetDlgItem(kRawMaxSpin)->isEnabled());
    EXPECT_TRUE(doc.IsModified());
    Choose(kValueKind, 0);
    EXPECT_FALSE(reg->IsScaled());
    EXPECT_FALSE(Enabled(kRawMax) || Enabled(kEngMax) || page->GetDlgItem(kEngMinSpin)->isEnabled());

    // Raw limits are open for a settable or a scaled register, engineering limits for a scaled
    // one. Back on row 0, a settable register therefore keeps its raw edits.
    s.settable = true;
    Load(s);
    Choose(kValueKind, 0);
    EXPECT_TRUE(Enabled(kRawMax) && !Enabled(kEngMax));
}

// Each case: the register, one edit of the page, the four limits and their texts afterwards
// (raw upper, raw lower, engineering upper, engineering lower).
struct Adjustment {
    const char* what;
    RegSetup setup;
    // Decides how the choice is used: picked from the type list, typed into the count edit, or a
    // click on any other control.
    int id;
    const char* choice;  // a type text for the type list, a count for the count edit, null for a click
    std::vector<int> limits;
    QStringList texts;
};

// Limits that lie at the end of the old range follow it to the new one, and limits outside the new
// range are cut: 70000 becomes 65535 on 16 bits. In these rows an upper limit at the old maximum
// moves up when its lower limit is 0 or the old minimum; 9 to 2147483647 and -5 to 32767 keep
// their upper limit. The order in which the two are looked at thus decides the result.
TEST_F(RegisterLimits, FormatAndSizeChangesAdjustTheLimits)
{
    const Adjustment cases[] = {
        {"signed on", WithRaw(Of(UNS), 0, 65535), kSigned, nullptr, {32767, 0, 32767, 0}, {"32767", "0", "32767", "0"}},
        {"signed off", WithLimits(Of(SIG), 0, 32767, -5, 100), kSigned, nullptr, {65535, 0, 100, 0}, {"65535", "0", "100", "0"}},
        {"signed on, 32 bits", WithLimits(Of(UNS, 32), 0, -1, 0, -1), kSigned, nullptr,
         {2147483647, 0, 2147483647, 0}, {"2147483647", "0", "2147483647", "0"}},
        // The lower limits come first: -9 is 0 when its upper limit is looked at.
        {"signed off, 32 bits", WithLimits(Of(SIG, 32), -9, 2147483647, 9, 2147483647), kSigned, nullptr,
         {-1, 0, 2147483647, 9}, {"4294967295", "0", "2147483647", "9"}},
        {"HEX of a signed register", WithLimits(Of(SIG), 0, 32767, 0, 100), kHex, nullptr, {0xFFFF, 0, 100, 0},
         {"FFFF", "0", "64", "0"}},
        // The upper limit is looked at before its lower one becomes 0.
        {"HEX of a negative range", WithLimits(Of(SIG), -100, 32767, 0, 32767), kHex, nullptr, {32767, 0, 0xFFFF, 0},
         {"7FFF", "0", "FFFF", "0"}},
        {"HEX of an unsigned register", WithRaw(Of(UNS), 3, 40000), kHex, nullptr, {40000, 3, 0xFFFF, 0}, {"9C40", "3", "FFFF", "0"}},
        {"decimal again", WithRaw(Of(HEX), 3, 40000), kDecimal, nullptr, {40000, 3, 0xFFFF, 0}, {"40000", "3", "65535", "0"}},
        {"type 32, signed", WithLimits(Of(SIG), -32768, 32767, -32768, 32767), kType, "32位字元件",
         {2147483647, INT32_MIN, 2147483647, INT32_MIN}, {"2147483647", "-2147483648", "2147483647", "-2147483648"}},
        {"type 32, unsigned", Of(UNS), kType, "32位字元件", {-1, 0, -1, 0}, {"4294967295", "0", "4294967295", "0"}},
        {"type 32, HEX", Of(HEX), kType, "32位字元件", {-1, 0, -1, 0}, {"FFFFFFFF", "0", "FFFFFFFF", "0"}},
        {"type 16, unsigned", WithLimits(Of(UNS, 32), 0, -1, 0, 70000), kType, "16位字元件",
         {65535, 0, 65535, 0}, {"65535", "0", "65535", "0"}},
        {"type 16, signed", WithLimits(Of(SIG, 32), -40000, 40000, 0, 2000), kType, "16位字元件",
         {32767, -32768, 2000, 0}, {"32767", "-32768", "2000", "0"}},
        {"count 2, unsigned", Of(UNS), kCount, "2", {-1, 0, -1, 0}, {"4294967295", "0", "4294967295", "0"}},
        {"count 2, signed", WithLimits(Of(SIG), 0, 32767, -5, 32767), kCount, "2",
         {2147483647, 0, 32767, -5}, {"2147483647", "0", "32767", "-5"}},
        {"count 2 refused", WithRaw(Of(UNS), 0, 65535), kCount, "3", {65535, 0, 65535, 0}, {"65535", "0", "65535", "0"}},
    };
    for (const Adjustment& c : cases) {
        SCOPED_TRACE(c.what);
        CRegisterElement* reg = Load(c.setup);
        // The type is found by its text, not by a row number. Rows for other controls carry a null
        // choice, which the click branch does not read.
        if (c.id == kType)
            ChooseText(kType, S(c.choice));
        else if (c.id == kCount)
            Type(kCount, QString::fromLatin1(c.choice));
        else
            Click(c.id);
        // Both forms are needed: -1 and 4294967295 are the same stored limit, and 100 has to
        // appear as 64 in HEX.
        EXPECT_EQ(Limits(reg), c.limits);
        EXPECT_EQ(LimitTexts(), c.texts);
    }
}

TEST_F(RegisterLimits, ANegativeSixteenBitLimitFromTheFileSurvivesTwoRegisters)
{
    // The file keeps two bytes: -5 comes back as 0xFFFB.
    RegSetup s = Of(SIG);
    // As an int this is 65531, and 65531 - 65536 = -5. With two registers the value is read as 32
    // bits, where 65531 would be a valid positive limit, so the sign has to be carried over when
    // the count changes.
    s.rawMin = 0xFFFB;
    s.rawMax = 0x7FFF;
    CRegisterElement* reg = Load(s);
    EXPECT_EQ(Text(kRawMin), "-5");
    Type(kCount, "2");
    EXPECT_EQ(reg->m_nRegCount, 2);
    EXPECT_EQ(reg->m_nRawMin, -5);
    EXPECT_EQ(Text(kRawMin), "-5");
    Type(kCount, "1");
    EXPECT_EQ(reg->m_nRawMin, -5);
}

// --- presets ----------------------------------------------------------------------------------

struct PresetCase {
    const char* what;
    RegSetup setup;
    // Becomes the document's whole preset list for the row, in this order; of two matching records
    // the later one counts.
    std::vector<PreSetRegRecord> records;
    int count, digits, decimals;
    bool hex, isSigned, scaled;
    std::vector<int> limits;
    // Also gives the expected width, at 8 pixels for each character.
    const char* text;
};

// Works on a copy of the record. The rows with kinds 1 and 2 use it, and they expect these limits
// back unchanged.
PreSetRegRecord Limited(PreSetRegRecord r, int rawMin, int rawMax, int engMin, int engMax)
{
    r.rawMin = rawMin;
    r.rawMax = rawMax;
    r.engMin = engMin;
    r.engMax = engMax;
    return r;
}

// P0 lies at address 100 and P1 at 101, and a record has to match group and address to be applied.
RegSetup OnP(RegSetup s, const char* name = "P0")
{
    s.group = "P";
    s.name = name;
    return s;
}

// Kind 0 leaves the register unscaled and resets the limits to the full range of its format, so 5
// to 8 become 0 to 32767 for a signed one. Kinds 1 and 2 mark it scaled and bring their own
// limits. Counts, digits and places are cut in turn: count 7 becomes 2, no digits become 1, and 3
// places then shrink to that one digit, which gives 0.1.
TEST_F(RegisterLimits, PresetsOfTheBoundAddressAreApplied)
{
    const std::vector<int> plain = {0xFFFF, 0, 0xFFFF, 0};
    RegSetup p = OnP(RegSetup{});
    RegSetup r32 = Of(UNS, 32);
    // Starts unscaled, so the scaling expected of kind 1 can come from the record alone.
    r32.scaled = false;
    const PresetCase cases[] = {
        {"kind 0, signed", WithLimits(p, 5, 6, 7, 8), {PresetRegOf(0, "P", 100, 1, 2, 4, 1)}, 1, 4, 1, false, true, false,
         {32767, 0, 32767, 0}, "-123.4"},
        {"kind 0, unsigned, two registers", p, {PresetRegOf(0, "P", 100, 2, 1, 6, 0)}, 2, 6, 0, false, false, false,
         {-1, 0, -1, 0}, "123456"},
        {"kind 1 on 32 bits", r32, {Limited(PresetRegOf(1, "R", 0, 1, 1), 1, 1000, 2, 2000)}, 1, 10, 0, false, false, true,
         {1000, 1, 2000, 2}, "1234567890"},
        {"kind 2", p, {Limited(PresetRegOf(2, "P", 100, 1, 1, 3, 2), 0, 100, 0, 10)}, 1, 3, 2, false, false, true,
         {100, 0, 10, 0}, "1.23"},
        {"kind 0 to HEX", p, {PresetRegOf(0, "P", 100, 1, 0, 3, 2)}, 1, 3, 0, true, false, false, {0xFFFF, 0, 0xFFFF, 0}, "123"},
        {"another format leaves it", p, {PresetRegOf(0, "P", 100, 1, 9, 3, 0)}, 1, 3, 0, false, false, false, plain, "123"},
        {"another group's record", p, {PresetRegOf(0, "D", 100, 1, 2, 3, 0)}, 1, 5, 0, false, false, false, plain, "12345"},
        {"another address", p, {PresetRegOf(0, "P", 101, 1, 2, 3, 0)}, 1, 5, 0, false, false, false, plain, "12345"},
        {"the last one wins", p, {PresetRegOf(0, "P", 100, 1, 1, 3, 0), PresetRegOf(0, "P", 100, 1, 1, 2, 0)}, 1, 2, 0, false,
         false, false, plain, "12"},
        {"a HEX register keeps its settings", [] { RegSetup s = OnP(RegSetup{}); s.hex = true; s.digits = 4; s.text = "1234"; return s; }(),
         {PresetRegOf(0, "P", 100, 1, 2, 3, 0)}, 1, 4, 0, true, false, false, plain, "1234"},
        // Hostile files: counts, digits and places are brought into the page's ranges.
        {"200 digits", p, {PresetRegOf(0, "P", 100, 1, 1, 200, 255)}, 1, 5, 5, false, false, false, {0xFFFF, 0, 0xFFFF, 0},
         "0.12345"},
        {"count 7, no digits", p, {PresetRegOf(0, "P", 100, 7, 1, 0, 3)}, 2, 1, 1, false, false, false, {-1, 0, -1, 0}, "0.1"},
        {"count 0", p, {PresetRegOf(0, "P", 100, 0, 1, 3, 0)}, 1, 3, 0, false, false, false, plain, "123"},
        {"two registers on 32 bits", r32, {PresetRegOf(0, "R", 0, 2, 1, 3, 0)}, 1, 3, 0, false, false, false, {-1, 0, -1, 0},
         "123"},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fields(doc).m_presetRegs = c.records;
        RegSetup s = c.setup;
        // Far enough right that wide samples must move: "-123.4" is 48 wide and ends up at 192 -
        // 48 = 144, while "123" is 24 wide and stays at 150.
        s.x = 150;
        CRegisterElement* reg = Load(s);
        // Called directly, without a handler around it, so the checks see what applying alone
        // does.
        page->ApplyPresetRegister();
        EXPECT_EQ(reg->m_nRegCount, c.count);
        EXPECT_EQ(reg->m_nDigits, c.digits);
        EXPECT_EQ(reg->m_nDecimals, c.decimals);
        EXPECT_EQ(bool(reg->IsHex()), c.hex);
        EXPECT_EQ(bool(reg->IsSigned()), c.isSigned);
        EXPECT_EQ(bool(reg->IsScaled()), c.scaled);
        EXPECT_EQ(Limits(reg), c.limits);
        EXPECT_EQ(reg->GetText(), c.text);
        const int width = int(std::string(c.text).size()) * 8;
        EXPECT_EQ(reg->GetSize(), QSize(width, 16));
        EXPECT_EQ(reg->GetPos().x(), std::min(150, 192 - width));
        EXPECT_EQ(Text(kCount), QString::number(c.count));
        EXPECT_EQ(Text(kDigits), QString::number(c.digits));
        EXPECT_EQ(Text(kX), QString::number(reg->GetPos().x()));
        EXPECT_EQ(Checked(kSigned), c.isSigned);
        EXPECT_EQ(page->Combo(kValueKind)->currentIndex(), c.scaled ? 1 : 0);
        // Applying marks nothing: the handler that applies does.
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(RegisterLimits, AHostilePresetWithLeftIndentationGivesOnlyDigits)
{
    Fields(doc).m_presetRegs = {PresetRegOf(2, "P", 100, 1, 1, 99, 0)};
    RegSetup s = OnP(RegSetup{});
    // With left indentation the sample shows the last digits: three of five start at 5 - 3 = 2 and
    // give 345. A count of 99 taken as it is would start at 5 - 99 = -94; cut to 5 it starts at 0.
    s.align = 1;
    CRegisterElement* reg = Load(s);
    page->ApplyPresetRegister();
    EXPECT_EQ(reg->GetText(), "12345");
    // Indentation back and forth stays in the digits.
    Click(kRight);
    Click(kLeft);
    // The register has neither sign nor places, so any other character would have come from
    // outside the digits.
    for (char c : reg->GetText())
        EXPECT_TRUE(c >= '0' && c <= '9') << reg->GetText();
}

}  // namespace
