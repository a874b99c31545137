// Typed edits of the function-key page: each row types one text into one edit of a freshly
// bound key and names the key's field afterwards, the message, the edit's text and whether the
// project became modified.
#include "FuncKeyFixture.h"

#include <functional>

using namespace pagefx;

namespace {

using Field = std::function<long long(const CFuncKeyElement&)>;

// These readers give the table one signature for different members, and widening to long long lets
// every field be compared with the same kind of expected number.
long long X(const CFuncKeyElement& k) { return k.GetPos().x(); }
long long Y(const CFuncKeyElement& k) { return k.GetPos().y(); }
long long Target(const CFuncKeyElement& k) { return k.m_nTargetScreen; }
long long Station(const CFuncKeyElement& k) { return k.GetStation(); }
long long Count(const CFuncKeyElement& k) { return k.m_nRegCount; }
// The stored number is widened with its sign, so a 32-bit entry of 4294967295 or FFFFFFFF is
// expected as -1, while a 16-bit FFFF stays 65535.
long long Value(const CFuncKeyElement& k) { return k.m_nValue; }
long long Step(const CFuncKeyElement& k) { return k.m_nStep; }
long long Limit(const CFuncKeyElement& k) { return k.m_nLimit; }

// Control ids of the edits, passed to Type, Text and Edit.
constexpr int kX = 1029, kY = 1030, kTarget = 1003, kStation = 1002, kCount = 1070, kValue = 1000, kStepEdit = 1206,
              kLimitEdit = 1005;
// Number formats handed to Register and Stepping: hexadecimal, unsigned decimal and signed
// decimal. They decide which characters and which range an edit accepts.
constexpr int HEX = 0, UNS = 1, SIG = 2;

// A nonzero start makes a refused edit visible: from x = 20, typing -5 must bring back 20, which
// could not be confused with a value clamped to 0.
KeySetup At(int x, int y)
{
    KeySetup s;
    s.x = x;
    s.y = y;
    return s;
}
// Sets no target, so the refused jump rows rely on a new key starting at screen 1.
KeySetup Jump()
{
    KeySetup s;
    s.kind = KindOf(KeyFunction::ScreenJump);
    return s;
}
// Binds the key to element 0 of the group, so "X" gives the name "X0". The action is the radio
// index that RadioOf returns.
KeySetup Coil(const char* group, int action)
{
    KeySetup s;
    s.group = group;
    s.name = std::string(group) + "0";
    s.action = action;
    return s;
}
// Takes the setup by value and returns the changed copy, so calls can be nested around Register or
// Stepping.
KeySetup WithValue(KeySetup s, int value)
{
    s.value = value;
    return s;
}
KeySetup WithStep(KeySetup s, int step)
{
    s.step = step;
    return s;
}
// Replaces the group and name chosen by the inner call, so an element name passed to Stepping
// would be lost here. With this width one element already spans 32 bits: FFFFFFFF is accepted
// without a second register, and a count of 2 falls back to 1.
KeySetup Wide32(KeySetup s)
{
    s.group = "R";
    s.name = "R0";
    s.width = 32;
    return s;
}

// The rows are filled by position, so a member added or moved here must be added or moved in every
// row.
struct EditCase {
    const char* what;
    KeySetup key;
    int id;
    const char* text;
    Field field;
    long long expected;
    // 0 does not mean that the edit was accepted: x = 177 is put back without any message.
    int message;        // 0 none, -1 the framework's, else the string number
    // Kept apart from the expected number because the two can differ: "00FF" stays as typed while
    // the field holds 255, and a lone minus stays while the field holds 0.
    const char* shown;  // the edit afterwards
    // Cannot be derived from the other columns: a typed count of 3 ends as 1 and still marks the
    // project, while a refused x leaves it unmarked.
    bool modified;
};

// Limits are tested in pairs, the last accepted value and the first refused one, such as x = 176
// and 177. The lone minus starts from 5 so that storing 0 differs from leaving the field alone. An
// empty limit is left empty, whereas an empty step brings back the 3.
const EditCase kEdits[] = {
    // Position: the right and bottom edges of the panel, and negative values, are refused.
    {"x inside", At(0, 0), kX, "100", X, 100, 0, "100", true},
    {"x to the edge", At(0, 0), kX, "176", X, 176, 0, "176", true},
    {"x past the edge", At(0, 0), kX, "177", X, 0, 0, "0", false},
    {"x negative", At(20, 0), kX, "-5", X, 20, 0, "20", false},
    {"y to the edge", At(0, 0), kY, "48", Y, 48, 0, "48", true},
    {"y past the edge", At(0, 0), kY, "49", Y, 0, 0, "0", false},
    {"y negative", At(0, 10), kY, "-1", Y, 10, 0, "10", false},
    // Jump target 1..65535, else 61237.
    {"target 0", Jump(), kTarget, "0", Target, 1, 61237, "1", false},
    {"target 65535", Jump(), kTarget, "65535", Target, 65535, 0, "65535", true},
    {"target 65536", Jump(), kTarget, "65536", Target, 1, 61237, "1", false},
    {"target empty", Jump(), kTarget, "", Target, 1, -1, "1", false},
    // Station: 0 only for a key that writes to the PLC in a group with coil commands.
    {"station 0 set coil ON, coil group", Coil("X", RadioOf(CoilAction::On)), kStation, "0", Station, 0, 0, "0", true},
    {"station 0 toggle", Coil("X", RadioOf(CoilAction::Toggle)), kStation, "0", Station, 1, 61241, "1", false},
    {"station 0 group without coil commands", Coil("M", RadioOf(CoilAction::On)), kStation, "0", Station, 1, 61241, "1", false},
    {"station 0 set register, coil group", Register(UNS), kStation, "0", Station, 0, 0, "0", true},
    {"station 0 increment", Stepping(UNS), kStation, "0", Station, 1, 61241, "1", false},
    {"station 255", Coil("X", RadioOf(CoilAction::On)), kStation, "255", Station, 255, 0, "255", true},
    {"station 256", Coil("X", RadioOf(CoilAction::On)), kStation, "256", Station, 1, 61241, "1", false},
    // Register count: 2 needs the next register of the key's own element.
    {"count 2 with a next register", Stepping(UNS), kCount, "2", Count, 2, 0, "2", true},
    {"count 2 with a blank before it", Stepping(UNS), kCount, " 2", Count, 2, 0, "2", true},
    {"count 2 on the last register", Stepping(UNS, 1, "D2"), kCount, "2", Count, 1, 0, "1", true},
    {"count 02 on the last register", Stepping(UNS, 1, "D2"), kCount, "02", Count, 1, 0, "1", true},
    {"count 2 with a name the group lacks", Stepping(UNS, 1, "ZZ"), kCount, "2", Count, 1, 0, "1", true},
    {"count 2 on a 32-bit element", Wide32(Stepping(UNS)), kCount, "2", Count, 1, 0, "1", true},
    {"count 3", Stepping(UNS), kCount, "3", Count, 1, 0, "1", true},
    {"count not a number", Stepping(UNS), kCount, "x", Count, 1, 0, "1", true},
    // Parameter, signed 16-bit.
    {"signed 16 top", Register(SIG), kValue, "32767", Value, 32767, 0, "32767", true},
    {"signed 16 bottom", Register(SIG), kValue, "-32768", Value, -32768, 0, "-32768", true},
    {"signed 16 above", Register(SIG), kValue, "32768", Value, 0, 0, "0", false},
    {"signed 16 below", Register(SIG), kValue, "-32769", Value, 0, 0, "0", false},
    {"signed lone minus", WithValue(Register(SIG), 5), kValue, "-", Value, 0, 0, "-", true},
    {"signed minus after a digit", Register(SIG), kValue, "1-", Value, 0, 0, "0", false},
    // Parameter, unsigned 32-bit (two registers).
    {"unsigned 32 top", Register(UNS, 2), kValue, "4294967295", Value, -1, 0, "4294967295", true},
    {"unsigned 32 above", Register(UNS, 2), kValue, "4294967296", Value, 0, 0, "0", false},
    {"unsigned eleven digits", Register(UNS, 2), kValue, "12345678901", Value, 0, 0, "0", false},
    // Parameter, HEX 16-bit: kept as typed, stored as its number.
    {"hex lower case", Register(HEX), kValue, "ffff", Value, 0xFFFF, 0, "ffff", true},
    {"hex above", Register(HEX), kValue, "1FFFF", Value, 0, 0, "0", false},
    {"hex leading zeros", Register(HEX), kValue, "00FF", Value, 0xFF, 0, "00FF", true},
    {"hex letter beyond F", Register(HEX), kValue, "FG", Value, 0, 0, "0", false},
    {"hex 32 top", Wide32(Register(HEX)), kValue, "FFFFFFFF", Value, -1, 0, "FFFFFFFF", true},
    // Step: every value at or below 0 is refused.
    {"step 0", WithStep(Stepping(UNS), 3), kStepEdit, "0", Step, 3, 0, "3", false},
    {"step empty", WithStep(Stepping(UNS), 3), kStepEdit, "", Step, 3, 0, "3", false},
    {"step 00", WithStep(Stepping(UNS), 3), kStepEdit, "00", Step, 3, 0, "3", false},
    {"step hex 000", WithStep(Stepping(HEX), 3), kStepEdit, "000", Step, 3, 0, "3", false},
    {"step signed negative", WithStep(Stepping(SIG), 3), kStepEdit, "-1", Step, 3, 0, "3", false},
    {"step signed lone minus", WithStep(Stepping(SIG), 3), kStepEdit, "-", Step, 3, 0, "3", false},
    {"step 7", WithStep(Stepping(UNS), 3), kStepEdit, "7", Step, 7, 0, "7", true},
    {"step hex a", WithStep(Stepping(HEX), 3), kStepEdit, "a", Step, 10, 0, "a", true},
    // Limit.
    {"limit empty", Stepping(UNS), kLimitEdit, "", Limit, 0, 0, "", false},
    {"limit 65536", Stepping(UNS), kLimitEdit, "65536", Limit, 0, 0, "0", false},
    {"limit signed 16 bottom", Stepping(SIG, 1, "D0", KindOf(KeyFunction::Decrement)), kLimitEdit, "-32768", Limit, -32768, 0,
     "-32768", true},
};

class FuncKeyEdits : public KeyPageTest {};

}  // namespace

TEST_F(FuncKeyEdits, EachEditStoresOrRestores)
{
    for (const EditCase& c : kEdits) {
        // All rows share the same checks, so the trace is what tells which row failed.
        SCOPED_TRACE(c.what);
        CFuncKeyElement* key = Load(c.key);
        // Taken after Load and before typing, so that only the edit itself can make the bytes
        // differ.
        const std::string before = pagefx::SavedBytes(doc);
        Type(c.id, QString::fromLatin1(c.text));
        EXPECT_EQ(c.field(*key), c.expected);
        // A row expecting no message can follow one that expects 61237, so a message must not
        // linger from row to row.
        EXPECT_EQ(LastMessage(), MessageOf(c.message));
        EXPECT_EQ(Text(c.id), QString::fromLatin1(c.shown));
        // Marked exactly when what is saved changed.
        EXPECT_EQ(doc.IsModified(), pagefx::SavedBytes(doc) != before);
        // The check above only ties the flag to the saved bytes; this one pins which of the two
        // outcomes the row must have.
        EXPECT_EQ(doc.IsModified(), c.modified);
    }
}

TEST_F(FuncKeyEdits, TypingKeyByKeyKeepsTheTextAsTypedAndTheFieldUpperCase)
{
    CFuncKeyElement* key = Load(Register(HEX));
    // Without this the typed characters would join the text Load put there.
    Edit(kValue)->clear();
    Edit(kValue)->setFocus();
    QTest::keyClicks(Edit(kValue), QStringLiteral("fe"));
    EXPECT_EQ(Text(kValue), "fe");
    // The page's string is upper case while the edit keeps the lower-case text.
    EXPECT_EQ(page->m_strValue, "FE");
    EXPECT_EQ(key->m_nValue, 0xFE);
    // One digit more than the range allows is taken back alone.
    QTest::keyClicks(Edit(kValue), QStringLiteral("ab1"));
    // "feab" is 65195 and fits 16 bits; the added 1 would make FEAB1, 1043121, so it is refused.
    // The restored text is in upper case, unlike what was typed.
    EXPECT_EQ(Text(kValue), "FEAB");
    EXPECT_EQ(key->m_nValue, 0xFEAB);
    // The cursor must stand behind the last digit after the text is put back, so that typing goes
    // on at the end.
    EXPECT_EQ(Edit(kValue)->cursorPosition(), 4);
}

TEST_F(FuncKeyEdits, StepAndLimitTakeElevenCharacters)
{
    // Two registers give the signed 32-bit range, whose lowest value is the longest text: a minus
    // and ten digits, eleven characters.
    Load(Stepping(SIG, 2));
    EXPECT_EQ(Edit(kStepEdit)->maxLength(), 11);
    EXPECT_EQ(Edit(kLimitEdit)->maxLength(), 11);
    // A shorter maximum length would cut off the last digit, which the check on the edit's text
    // would show.
    Type(kLimitEdit, QStringLiteral("-2147483648"));
    EXPECT_EQ(Text(kLimitEdit), "-2147483648");
}
