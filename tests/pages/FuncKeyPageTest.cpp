/*
 * Drives the function-key property page through its own controls and checks what reaches the bound
 * key, the page's texts and the project's modified flag. A typical test builds a key from a
 * KeySetup, binds it, clicks, types or chooses, then reads the key's fields and the control texts
 * side by side. The fixture's document and page are shared by the keys within one test, so a later
 * Load retargets the same page. The fixture's Bind clears the modified flag after binding; tests
 * about what binding itself changes therefore call the page's Bind directly. Later parts cover
 * typed addresses, the saved bytes and the layout.
 */
#include "FuncKeyFixture.h"
#include "common/DocFields.h"
#include "PageLayout.h"

#include "editor/CPaneCtrl.h"
#include "common/ProjectFixture.h"
#include "model/CRegisterElement.h"
#include "model/ProjectFile.h"
#include "platform/TextCodec.h"
#include "widgets/CComboBox.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include <cstdio>

using namespace pagefx;

namespace {

// Numbers of the controls the tests read and operate. Up-downs have numbers of their own and are
// written out where used: 1009 belongs to kX, 1012 to kValue, 1208 to kStep and 1031 to kLimit.
constexpr int kX = 1029, kY = 1030, kDouble = 1033, kReverse = 1034, kKey = 1021, kHand = 1038, kInvisible = 1039,
              kEncrypt = 1024, kLevel = 1207, kFrame = 1042, kStation = 1002, kTarget = 1003, kType = 1088,
              kGroup = 1089, kName = 1211, kCount = 1070, kFormat = 1092, kValue = 1000, kStep = 1206, kLimit = 1005;
constexpr int kJumpRadio = 1025, kCoilRadio = 1026, kRegisterRadio = 1027, kIncRadio = 1044, kDecRadio = 1045;
constexpr int kToggleRadio = 1019, kMomentaryOffRadio = 1022;
// These are both the values kept in m_nFormat and the rows of the format combo, so one constant
// serves to choose a format and to check it. Reordering the combo would break that double use.
constexpr int HEX = 0, UNS = 1, SIG = 2;

// Widget texts are compared as QString through S, while the model's std::string fields hold GBK
// bytes and are compared through G. Mixing the two makes Chinese type names unequal even when they
// read the same.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
std::string G(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// The groups of controls that appear and disappear together when the kind changes. Labels and
// up-downs are listed next to their edits, so a row left half visible is noticed.
const int kStationSet[] = {1048, 1002, 1011, 1047, 1088, 1062, 1089, 1063, 1211};
const int kCoilSet[] = {1017, 1018, 1019, 1020, 1022};
const int kJumpSet[] = {1043, 1003, 1037};
const int kParameterSet[] = {1046, 1000, 1012};
const int kCountSet[] = {1176, 1070, 1076, 1092};
const int kStepSet[] = {1203, 1204, 1205, 1206, 1208, 1005, 1031};

// Gives a key that suits its kind: coil and jump keys keep the X0 bit binding of the defaults, the
// other kinds get the unsigned 16-bit register D0.
KeySetup OfKind(int kind)
{
    KeySetup s = kind == KindOf(KeyFunction::SetCoil) || kind == KindOf(KeyFunction::ScreenJump) ? KeySetup{} : Register(UNS);
    s.kind = kind;
    return s;
}

class FuncKeyPage : public KeyPageTest {
protected:
    // Shown reads the control's own hidden flag, not isVisible, which would also depend on the
    // page being on screen. The id is printed on failure because the loop hides which control was
    // wrong.
    void ExpectShown(const int* ids, size_t n, bool shown)
    {
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(Shown(ids[i]), shown) << ids[i];
    }
    // Takes the array by reference so that N is deduced; an id added to a set is checked without a
    // length to keep in step.
    template <size_t N> void ExpectShown(const int (&ids)[N], bool shown) { ExpectShown(ids, N, shown); }
};

}  // namespace

// --- control sets and function kinds --------------------------------------------------------

TEST_F(FuncKeyPage, EachKindShowsItsControlSetUnderItsTitle)
{
    // The flags stand in the order of the sets above. Station and address controls serve four
    // kinds; only the screen jump does without them.
    struct Case {
        int kind;
        const char* title;
        bool station, coil, jump, parameter, count, step;
    };
    const Case cases[] = {
        {KindOf(KeyFunction::SetCoil), "线圈", true, true, false, false, false, false},
        {KindOf(KeyFunction::ScreenJump), "画面", false, false, true, false, false, false},
        {KindOf(KeyFunction::SetRegister), "寄存器", true, false, false, true, true, false},
        {KindOf(KeyFunction::Increment), "递增", true, false, false, false, true, true},
        {KindOf(KeyFunction::Decrement), "递减", true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Load(OfKind(c.kind));
        EXPECT_EQ(Text(kFrame), S(c.title));
        ExpectShown(kStationSet, c.station);
        ExpectShown(kCoilSet, c.coil);
        ExpectShown(kJumpSet, c.jump);
        ExpectShown(kParameterSet, c.parameter);
        ExpectShown(kCountSet, c.count);
        ExpectShown(kStepSet, c.step);
        // The level combo stays hidden for each of the five kinds, even though it is filled and
        // operated in the password tests.
        EXPECT_FALSE(Shown(kLevel));
        // Indexed by the kind number: 0 set coil, 1 set register, 2 screen jump, 3 increment, 4
        // decrement. The radio ids follow another order, with the jump (1025) before the coil
        // (1026), so an id cannot be computed from the kind.
        const int radio[] = {kCoilRadio, kRegisterRadio, kJumpRadio, kIncRadio, kDecRadio};
        EXPECT_TRUE(page->IsDlgButtonChecked(radio[c.kind]));
    }
}

TEST_F(FuncKeyPage, JumpAndBackToSetCoilRebindsTheFirstBitGroup)
{
    // X1, station 5 and the address written below all differ from what a fresh coil binding gives,
    // so each reset leaves a visible trace.
    KeySetup s;
    s.name = "X1";
    s.station = 5;
    s.format = HEX;
    CFuncKeyElement* key = Load(s);
    // Written after the key is bound, straight into the field, so that the "0" expected later can
    // only come from the rebinding.
    key->m_strAddr = "7";

    Click(kJumpRadio);
    EXPECT_EQ(key->GetFunctionKind(), KindOf(KeyFunction::ScreenJump));
    // The jump does not use a station, and switching to it already puts the key's 5 back to 1.
    EXPECT_EQ(key->GetStation(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(Shown(kTarget));
    EXPECT_FALSE(Shown(kStation));
    EXPECT_FALSE(Shown(kType));
    EXPECT_FALSE(Shown(1017));

    doc.SetProjModified(false);
    // A second odd station, set behind the page, shows that the way back to the coil resets the
    // station by itself and does not rely on the jump having done it.
    key->SetStation(9);
    Click(kCoilRadio);
    EXPECT_EQ(key->GetFunctionKind(), KindOf(KeyFunction::SetCoil));
    EXPECT_EQ(key->GetStation(), 1);
    EXPECT_EQ(Text(kStation), "1");
    EXPECT_EQ(key->m_strType, G("位元件"));
    EXPECT_EQ(key->m_nWidth, 0);
    EXPECT_EQ(key->m_strGroup, "X");
    EXPECT_EQ(key->m_strName, "X0");
    EXPECT_EQ(key->m_strAddr, "0");  // address mode 1
    EXPECT_EQ(Entries(kType), QStringList{S("位元件")});
    // Both bit groups are offered, with or without coil commands; the 16-bit and 32-bit groups are
    // filtered out by the type.
    EXPECT_EQ(Entries(kGroup), (QStringList{"X", "M"}));
    EXPECT_EQ(Text(kName), "X0");
    EXPECT_TRUE(Shown(1017));
    EXPECT_FALSE(Shown(kTarget));
    EXPECT_TRUE(doc.IsModified());

    // The same radio again changes nothing that is saved.
    doc.SetProjModified(false);
    Click(kCoilRadio);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(FuncKeyPage, RegisterKindsBindTheFirstWordGroupWithTheirDefaults)
{
    // Hex format, 0xFF and step 0x20 are chosen so that the switch shows three different outcomes:
    // the format becomes unsigned, the value is kept and shown anew as 255, and the step is
    // replaced by 1.
    KeySetup s;
    s.format = HEX;
    s.value = 0xFF;
    s.step = 0x20;
    CFuncKeyElement* key = Load(s);
    Click(kIncRadio);
    EXPECT_EQ(key->GetFunctionKind(), KindOf(KeyFunction::Increment));
    EXPECT_EQ(key->m_strType, G("16位字元件"));
    EXPECT_EQ(key->m_nWidth, 16);
    EXPECT_EQ(key->m_strGroup, "D");
    EXPECT_EQ(key->m_strName, "D0");
    EXPECT_EQ(key->m_nFormat, UNS);
    EXPECT_EQ(Combo(kFormat)->currentIndex(), UNS);
    EXPECT_EQ(Entries(kType), (QStringList{S("16位字元件"), S("32位字元件")}));
    EXPECT_EQ(Entries(kGroup), (QStringList{"D", "N"}));
    // A new increment key: step 1, limit the top of the 16-bit unsigned range.
    EXPECT_EQ(Text(kStep), "1");
    EXPECT_EQ(key->m_nStep, 1);
    EXPECT_EQ(Text(kLimit), "65535");
    EXPECT_EQ(key->m_nLimit, 65535);
    // The parameter follows the format: it shows what the key holds.
    EXPECT_EQ(page->m_strValue, "255");
    EXPECT_EQ(key->m_nValue, 255);
    EXPECT_TRUE(doc.IsModified());

    // Switching on to decrement moves the limit to the other end: counting down in unsigned format
    // stops at 0 where counting up stopped at 65535.
    Click(kDecRadio);
    EXPECT_EQ(key->GetFunctionKind(), KindOf(KeyFunction::Decrement));
    EXPECT_EQ(Text(kStep), "1");
    EXPECT_EQ(Text(kLimit), "0");
    EXPECT_EQ(key->m_nLimit, 0);

    Click(kRegisterRadio);
    EXPECT_EQ(key->GetFunctionKind(), KindOf(KeyFunction::SetRegister));
    EXPECT_TRUE(Shown(kValue));
    EXPECT_FALSE(Shown(kStep));
}

// The limit is the end of the range the key counts towards: the top for increment, the bottom for
// decrement. Format picks signed or unsigned, and two registers widen the range from 16 to 32
// bits.
TEST_F(FuncKeyPage, IncrementAndDecrementLimitsFollowFormatAndWidth)
{
    struct Case {
        KeySetup key;
        int radio;
        const char* limit;
        int stored;
    };
    // The stored limit is an int, so the 32-bit unsigned top is held as the same bit pattern:
    // FFFFFFFF and 4294967295 both become -1. For one signed register the decrement radio gives
    // -32767, whereas a format change on a register key gives -32768, so the two paths must not be
    // assumed to share a value.
    const Case cases[] = {
        {Stepping(SIG, 1, "D0", KindOf(KeyFunction::Decrement)), kDecRadio, "-32767", -32767},
        {Stepping(SIG, 2, "D0", KindOf(KeyFunction::Decrement)), kDecRadio, "-2147483648", INT32_MIN},
        {Stepping(SIG, 2), kIncRadio, "2147483647", 2147483647},
        {Stepping(HEX), kIncRadio, "FFFF", 0xFFFF},
        {Stepping(HEX, 2), kIncRadio, "FFFFFFFF", -1},
        {Stepping(UNS, 2), kIncRadio, "4294967295", -1},
        {Stepping(HEX, 1, "D0", KindOf(KeyFunction::Decrement)), kDecRadio, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        KeySetup setup = c.key;
        // Any step other than 1 would do; it proves that the click resets the step.
        setup.step = 9;
        CFuncKeyElement* key = Load(setup);
        // The radio clicked is the one the key has already. Step and limit are still reset, but
        // unlike a real change of kind the format is not forced to unsigned and the count stays.
        Click(c.radio);
        EXPECT_EQ(Text(kLimit), S(c.limit));
        EXPECT_EQ(key->m_nLimit, c.stored);
        EXPECT_EQ(Text(kStep), "1");
        EXPECT_EQ(key->m_nStep, 1);
        // The same kind keeps its binding and format.
        EXPECT_EQ(key->m_nFormat, c.key.format);
        EXPECT_EQ(key->m_nRegCount, c.key.count);
    }
}

TEST_F(FuncKeyPage, WithoutAWordGroupIncrementTakesTheFirstPseudoGroup)
{
    // Only a bit group is left, so a register kind finds nothing of 16 bits to bind to.
    Fields(doc).m_addrGroups = {Group("X", 0, 1, {{"X0", 0, 0}})};
    // The table was written straight into the document, so the change has to be announced before a
    // key is loaded against it.
    doc.AddressTableChanged();
    CFuncKeyElement* key = Load(KeySetup{});
    Click(kIncRadio);
    EXPECT_EQ(key->m_strGroup, "TN-A");
    EXPECT_EQ(key->m_strName, "0");
    // The key is bound to TN-A although the group combo offers nothing: the pseudo group does not
    // come from the document's table.
    EXPECT_TRUE(Entries(kGroup).isEmpty());

    // Set register keeps the previous group.
    CFuncKeyElement* other = Load(KeySetup{});
    // Same table, other rule: set register leaves the group at X and only the name becomes "0",
    // while increment replaced the group too.
    Click(kRegisterRadio);
    EXPECT_EQ(other->m_strGroup, "X");
    EXPECT_EQ(other->m_strName, "0");
}

// TN-A stands here in the table itself as a 16-bit group without elements. It still binds and
// offers "0", whereas the ordinary empty group N leaves the key without a name.
TEST_F(FuncKeyPage, AFirstWordGroupTnaOffersItsOneElement)
{
    Fields(doc).m_addrGroups = {Group("X", 0, 1, {{"X0", 0, 0}}), Group("TN-A", 16, 0, {}), Group("D", 16, 1, {{"D0", 0, 0}})};
    doc.AddressTableChanged();
    CFuncKeyElement* key = Load(KeySetup{});
    Click(kRegisterRadio);
    EXPECT_EQ(key->m_strGroup, "TN-A");
    EXPECT_EQ(key->m_strName, "0");
    EXPECT_EQ(Entries(kName), QStringList{"0"});
    EXPECT_EQ(Text(kName), "0");
}

// --- look -------------------------------------------------------------------------------------

TEST_F(FuncKeyPage, DoubleSizeAndHandKeepTheKeyOnThePanel)
{
    // At 170, 40 a key of 16 by 16 fits, but one of 32 by 32 would end at 202, 72. The expected
    // 160, 32 is the last position where the doubled key fits, which makes the panel 192 by 64.
    KeySetup s;
    s.x = 170;
    s.y = 40;
    CFuncKeyElement* key = Load(s);
    Click(kDouble);
    EXPECT_EQ(key->GetSize(), QSize(32, 32));
    EXPECT_EQ(key->GetPos(), QPoint(160, 32));
    EXPECT_EQ(key->IsDoubleSize(), 1);
    EXPECT_EQ(Text(kX), "160");
    EXPECT_EQ(Text(kY), "32");
    EXPECT_TRUE(doc.IsModified());
    // The X up-down writes its edit, which is checked like typing.
    page->Spin(1009)->Step(+1);
    EXPECT_EQ(key->GetPos().x(), 160);
    EXPECT_EQ(Text(kX), "160");
    page->Spin(1009)->Step(-1);
    EXPECT_EQ(key->GetPos().x(), 159);
    Click(kDouble);
    EXPECT_EQ(key->GetSize(), QSize(16, 16));
    EXPECT_EQ(key->IsDoubleSize(), 0);

    KeySetup right;
    right.x = 180;
    CFuncKeyElement* hand = Load(right);
    // The hand shape doubles the width only, so x is pulled from 180 to 192 - 32 = 160 and the
    // height stays 16.
    Click(kHand);
    EXPECT_EQ(hand->IsHandShape(), 1);
    EXPECT_EQ(hand->GetSize(), QSize(32, 16));
    EXPECT_EQ(hand->GetPos().x(), 160);
    EXPECT_EQ(Text(kX), "160");
    Click(kHand);
    EXPECT_EQ(hand->IsHandShape(), 0);
    EXPECT_EQ(hand->GetSize(), QSize(16, 16));

    Click(kReverse);
    EXPECT_EQ(hand->IsReverse(), 1);
}

// A hand is twice as wide as high and double size doubles both sides, hence 64 by 32. Making the
// key invisible must undo both at once, together with reverse.
TEST_F(FuncKeyPage, InvisibleTurnsADoubleHandKeyBackTo16x16)
{
    KeySetup s;
    s.cx = 64;
    s.cy = 32;
    CFuncKeyElement* key = NewKey(s);
    // The flags are set between creating and binding, because Load would bind the key before it
    // had them and the check boxes would show the old state.
    key->SetDoubleSize(1);
    key->SetHandShape(1);
    key->SetReverse(1);
    Bind(key);
    EXPECT_TRUE(page->IsDlgButtonChecked(kHand));
    EXPECT_TRUE(page->IsDlgButtonChecked(kDouble));

    Click(kInvisible);
    EXPECT_EQ(key->GetSize(), QSize(16, 16));
    EXPECT_EQ(key->IsInvisible(), 1);
    EXPECT_EQ(key->IsHandShape(), 0);
    EXPECT_EQ(key->IsDoubleSize(), 0);
    EXPECT_EQ(key->IsReverse(), 0);
    // The boxes are both cleared and disabled; clearing alone would let the user give an invisible
    // key a shape again.
    for (int id : {kHand, kDouble, kReverse}) {
        EXPECT_FALSE(page->IsDlgButtonChecked(id)) << id;
        EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(doc.IsModified());

    // Making the key visible again only frees the three boxes.
    Click(kInvisible);
    EXPECT_EQ(key->IsInvisible(), 0);
    for (int id : {kHand, kDouble, kReverse})
        EXPECT_TRUE(page->GetDlgItem(id)->isEnabled()) << id;
}

TEST_F(FuncKeyPage, LoadingAnInvisibleKeyWithAHandDropsTheHandAndMarksTheProject)
{
    KeySetup s;
    s.cx = 32;
    CFuncKeyElement* key = NewKey(s);
    key->SetInvisible(1);
    key->SetHandShape(1);
    // Cleared after the setup and followed by the page's own Bind. The fixture's Bind would clear
    // the flag afterwards and hide the mark that loading is expected to leave.
    doc.SetProjModified(false);
    page->Bind(key);
    EXPECT_EQ(key->IsHandShape(), 0);
    EXPECT_EQ(key->GetSize(), QSize(16, 16));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(page->IsDlgButtonChecked(kInvisible));
    EXPECT_FALSE(page->GetDlgItem(kHand)->isEnabled());
}

// --- key list ---------------------------------------------------------------------------------

TEST_F(FuncKeyPage, KeyListOffersTheFreeKeysInItsOrder)
{
    Load(KeySetup{});
    // Order matters here: it is the order of the list, not of the key codes. '↓' is third in the
    // list but has code 3, 'F1' is fifteenth with code 20, and 'SET' is last with code 5.
    const QStringList all = {S("'←'键"), S("'→'键"), S("'↓'键"), S("'↑'键"), S("'0'键"), S("'1'键"), S("'2'键"), S("'3'键"),
                             S("'4'键"), S("'5'键"), S("'6'键"), S("'7'键"), S("'8'键"), S("'9'键"), S("'F1'键"), S("'F2'键"),
                             S("'F3'键"), S("'F4'键"), S("'F5'键"), S("'CLR'键"), S("'+/-'键"), S("'ENT'键"), S("'ESC'键"),
                             S("'ALM'键"), S("'SET'键")};
    EXPECT_EQ(Entries(kKey), all);

    // Keys on '←' and '→' and an alarm list: a third key, also on '←', moves to '↓'.
    KeySetup left, right;
    right.code = 1;
    NewKey(right);
    Fields(doc).m_alarmBlocks.emplace_back();
    CFuncKeyElement* third = NewKey(left);
    doc.SetProjModified(false);
    page->Bind(third);
    // Entries 3 to 22 are '↑' to 'ESC'. With '↓' in front and 'SET' behind, 22 of the 25 are left:
    // the two arrows are taken by other keys, and 'ALM' goes because the screen has an alarm
    // block.
    QStringList expected = all.mid(3, 20);
    expected.prepend(S("'↓'键"));
    expected.append(S("'SET'键"));
    EXPECT_EQ(Entries(kKey), expected);
    // Binding moves the key off the taken '←' (code 0) to the first free entry. This alters saved
    // data, so the project is marked without any action by the user.
    EXPECT_EQ(third->GetKeyCode(), 3);
    EXPECT_EQ(Text(kKey), S("'↓'键"));
    EXPECT_TRUE(doc.IsModified());

    // Choosing a key changes what is saved.
    doc.SetProjModified(false);
    ChooseText(kKey, S("'F1'键"));
    EXPECT_EQ(third->GetKeyCode(), 20);
    EXPECT_TRUE(doc.IsModified());
}

// 'SET' is offered, and taken away while the screen holds a settable register; a key on
// 'SET' then moves to the first free key.
TEST_F(FuncKeyPage, SetIsOfferedUnlessASettableRegisterTakesIt)
{
    KeySetup s;
    s.code = 5;
    // The first bind, without a register on the screen, is the counterpart: 'SET' is kept and the
    // project stays unmarked.
    CFuncKeyElement* key = NewKey(s);
    doc.SetProjModified(false);
    page->Bind(key);
    EXPECT_EQ(key->GetKeyCode(), 5);
    EXPECT_EQ(Text(kKey), S("'SET'键"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(CFuncKeyPropDlg::KeyCodeOfText(S("'SET'键")), 5);

    auto* reg = new CRegisterElement;
    reg->SetSettable(1);
    doc.AddElement({ELEM_REGISTER, reg});
    // Adding the register is part of the setup, so the flag is cleared again; what is checked is
    // the mark left by moving the key off 'SET'.
    doc.SetProjModified(false);
    page->Bind(key);
    EXPECT_FALSE(Entries(kKey).contains(S("'SET'键")));
    // The key itself was the only one on the screen, so '←' with code 0 is the first free key.
    EXPECT_EQ(key->GetKeyCode(), 0);
    EXPECT_TRUE(doc.IsModified());
}

// --- coil action, encryption, password levels -------------------------------------------------

TEST_F(FuncKeyPage, CoilActionsMarkTheProjectOnlyWhenTheyChange)
{
    KeySetup s;
    // Station 0 is allowed for a key on X, which has coil commands, and choosing an action must
    // not turn it into 1.
    s.station = 0;
    CFuncKeyElement* key = Load(s);
    Click(kToggleRadio);
    EXPECT_EQ(key->GetCoilAction(), RadioOf(CoilAction::Toggle));
    EXPECT_EQ(key->GetStation(), 0);
    EXPECT_EQ(Text(kStation), "0");
    EXPECT_TRUE(doc.IsModified());
    doc.SetProjModified(false);
    Click(kToggleRadio);
    EXPECT_FALSE(doc.IsModified());
    Click(kMomentaryOffRadio);
    EXPECT_EQ(key->GetCoilAction(), RadioOf(CoilAction::MomentaryOff));

    // An action outside 0..4 shows the last radio.
    s.action = 9;
    Load(s);
    EXPECT_EQ(page->m_nAction, 4);
    EXPECT_TRUE(page->IsDlgButtonChecked(kMomentaryOffRadio));
}

TEST_F(FuncKeyPage, PasswordLevelsAndEncryption)
{
    CFuncKeyElement* key = Load(KeySetup{});
    key->SetEncrypted(1);
    // The signal carries the number of levels, the selected key and its element type. The
    // encrypted flag was set after binding, so the checked box proves that the signal makes the
    // page read the key again.
    emit doc.Events().passwordLevelsChanged(2, key, ELEM_FUNCKEY);
    EXPECT_EQ(Entries(kLevel), (QStringList{S("低级"), S("中级")}));
    EXPECT_EQ(Combo(kLevel)->currentIndex(), 0);
    EXPECT_TRUE(page->IsDlgButtonChecked(kEncrypt));
    EXPECT_TRUE(page->GetDlgItem(kLevel)->isEnabled());
    EXPECT_FALSE(Shown(kLevel));

    Choose(kLevel, 1);
    EXPECT_EQ(key->m_nPwdLevel, 1);
    EXPECT_TRUE(doc.IsModified());

    doc.SetProjModified(false);
    // Clearing the box also puts the level back to 0; otherwise an unencrypted key would keep a
    // level that its disabled combo no longer lets the user change.
    Click(kEncrypt);
    EXPECT_EQ(key->IsEncrypted(), 0);
    EXPECT_EQ(key->m_nPwdLevel, 0);
    EXPECT_EQ(Combo(kLevel)->currentIndex(), 0);
    EXPECT_FALSE(page->GetDlgItem(kLevel)->isEnabled());
    EXPECT_TRUE(doc.IsModified());
    Click(kEncrypt);
    EXPECT_EQ(key->IsEncrypted(), 1);

    // Above 3 the list stays; 0 and 3.
    emit doc.Events().passwordLevelsChanged(5, nullptr, -1);
    EXPECT_EQ(Entries(kLevel).size(), 2);
    emit doc.Events().passwordLevelsChanged(0, nullptr, -1);
    EXPECT_EQ(Entries(kLevel), QStringList{S("无密码")});
    emit doc.Events().passwordLevelsChanged(3, nullptr, -1);
    EXPECT_EQ(Entries(kLevel), (QStringList{S("低级"), S("中级"), S("高级")}));

    // The selected key of an opened project: the page points at it and shows its state.
    CFuncKeyElement* other = NewKey(KeySetup{});
    other->SetEncrypted(1);
    other->m_nPwdLevel = 2;
    // No Bind is called for this key; the signal alone retargets the page.
    emit doc.Events().passwordLevelsChanged(3, other, ELEM_FUNCKEY);
    EXPECT_EQ(page->BoundElement(), other);
    EXPECT_EQ(Combo(kLevel)->currentIndex(), 2);
    // The click must reach the new key only. The former one still being encrypted shows that the
    // page no longer writes to it.
    Click(kEncrypt);
    EXPECT_EQ(other->IsEncrypted(), 0);
    EXPECT_EQ(key->IsEncrypted(), 1);
}

TEST_F(FuncKeyPage, OpeningAProjectRelistsTheLevelsAndShowsTheSelectedKeysEncryption)
{
    Load(KeySetup{});  // freed when the project is swapped in
    ProgramDir dir(Table());
    // A second document supplies the file contents, so the page's document meets the key only by
    // loading it.
    CKelmTextDoc source;
    Fields(source).m_strDevice = "Dev";
    Fields(source).m_addrGroups = Table();
    // Two passwords, hence the two levels expected in the list after loading.
    Fields(source).m_passwords = {{1, 1, "1111"}, {2, 2, "2222"}};
    auto* key = new CFuncKeyElement;
    key->m_strType = G("位元件");
    key->m_strGroup = "X";
    key->m_strName = "X1";
    key->SetSize(16, 16);
    key->SetEncrypted(1);
    key->m_nPwdLevel = 1;
    source.AddElement({ELEM_FUNCKEY, key});
    ASSERT_EQ(LoadBytes(doc, ProjectFileBytes(source, 1, 1)), 1);

    EXPECT_EQ(Entries(kLevel), (QStringList{S("低级"), S("中级")}));
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    CElement* loaded = doc.GetCurrentElements().back().element;
    // The key bound before is gone by now, so the page must point at the loaded one; a kept
    // pointer would lead to freed memory on the next click.
    EXPECT_EQ(page->BoundElement(), loaded);
    EXPECT_TRUE(page->IsDlgButtonChecked(kEncrypt));
    EXPECT_EQ(Combo(kLevel)->currentIndex(), 1);
    // The page works on the loaded key from here on.
    page->Bind(loaded);
    EXPECT_EQ(Text(kName), "X1");
}

// --- number format, up-downs, range fit ---------------------------------------------------------

TEST_F(FuncKeyPage, FormatChangeConvertsParameterAndStep)
{
    // Texts and stored numbers are listed separately because they differ: an int of -1 reads as
    // 4294967295 in unsigned format and as FFFFFFFF in hex.
    struct Case {
        const char* what;
        KeySetup key;
        int format;
        const char* value;
        int storedValue;
        const char* step;
        int storedStep;
        const char* limit;
    };
    auto with = [](KeySetup s, int value, int step) {
        s.value = value;
        s.step = step;
        return s;
    };
    // Values that do not fit the new format are moved to its nearest end, not reinterpreted: 40000
    // becomes 32767 in signed format, not -25536, and -5 becomes 0 in unsigned. A step ends at 1
    // at the lowest, so -3 becomes 1. The limit is set anew: to the bottom of the range for
    // register keys, to the top for increment.
    const Case cases[] = {
        {"unsigned above 32767 to signed", with(Register(UNS), 40000, 1), SIG, "32767", 32767, "1", 1, "-32768"},
        {"hex FFFF to signed", with(Register(HEX), 0xFFFF, 0x8000), SIG, "32767", 32767, "32767", 32767, "-32768"},
        {"signed negative to unsigned", with(Register(SIG), -5, -3), UNS, "0", 0, "1", 1, "0"},
        {"signed negative to hex", with(Register(SIG), -5, -3), HEX, "0", 0, "1", 1, "0"},
        {"unsigned to hex", with(Register(UNS), 300, 16), HEX, "12C", 300, "10", 16, "0"},
        {"hex to unsigned", with(Register(HEX), 0xABC, 1), UNS, "2748", 0xABC, "1", 1, "0"},
        {"unsigned 32 to signed", with(Register(UNS, 2), int(3000000000u), 5), SIG, "2147483647", 2147483647, "5", 5,
         "-2147483648"},
        {"hex 32 to unsigned", with(Register(HEX, 2), -1, 1), UNS, "4294967295", -1, "1", 1, "0"},
        {"increment to hex: limit at the top", with(Stepping(UNS), 0, 2), HEX, "0", 0, "2", 2, "FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFuncKeyElement* key = Load(c.key);
        Choose(kFormat, c.format);
        EXPECT_EQ(key->m_nFormat, c.format);
        EXPECT_EQ(Text(kValue), S(c.value));
        EXPECT_EQ(key->m_nValue, c.storedValue);
        EXPECT_EQ(Text(kStep), S(c.step));
        EXPECT_EQ(key->m_nStep, c.storedStep);
        EXPECT_EQ(Text(kLimit), S(c.limit));
        EXPECT_TRUE(doc.IsModified());
    }
    // The same format again changes nothing.
    CFuncKeyElement* key = Load(with(Register(UNS), 77, 1));
    // Load left the flag cleared, so a conversion run by mistake for an unchanged format would
    // show up as a mark.
    Choose(kFormat, UNS);
    EXPECT_EQ(key->m_nValue, 77);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(FuncKeyPage, UpDownsStepTheTextsWithinTheRange)
{
    struct Case {
        const char* what;
        KeySetup key;
        int spin;
        int edit;
        const char* start;
        int direction;
        const char* after;
    };
    // The ends of each range are covered: a step past an end leaves the text as it was instead of
    // wrapping, so FFFF does not become 0 and -32768 does not become 32767.
    const Case cases[] = {
        {"step never below 1", Stepping(UNS), 1208, kStep, "1", -1, "1"},
        {"step up", Stepping(UNS), 1208, kStep, "1", +1, "2"},
        {"hex parameter to the top", Register(HEX), 1012, kValue, "FFFE", +1, "FFFF"},
        {"hex parameter at the top", Register(HEX), 1012, kValue, "FFFF", +1, "FFFF"},
        {"signed parameter at the bottom", Register(SIG), 1012, kValue, "-32768", -1, "-32768"},
        {"signed parameter up from the bottom", Register(SIG), 1012, kValue, "-32768", +1, "-32767"},
        {"unsigned 32 parameter at the top", Register(UNS, 2), 1012, kValue, "4294967295", +1, "4294967295"},
        {"limit at 0", Stepping(UNS), 1031, kLimit, "0", -1, "0"},
        {"limit down", Stepping(UNS), 1031, kLimit, "65535", -1, "65534"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFuncKeyElement* key = Load(c.key);
        // Typing the start text stores it in the key first. Flag and snapshot are taken after
        // that, so they measure the up-down alone.
        Type(c.edit, S(c.start));
        doc.SetProjModified(false);
        const std::string before = pagefx::SavedBytes(doc);
        page->Spin(c.spin)->Step(c.direction);
        EXPECT_EQ(Text(c.edit), S(c.after));
        // The change handler ran: the field holds what the edit shows, marked when it changed.
        const int stored = c.edit == kValue ? key->m_nValue : c.edit == kStep ? key->m_nStep : key->m_nLimit;
        // The text is converted by the same rule as typed input; 4294967295, for instance, has to
        // be held as -1.
        EXPECT_EQ(stored, StoredOfText(S(c.after), ValueFormatOf(c.key.format)));
        // Ties the mark to the saved bytes: a step that moves the value must mark the project, and
        // one stopped at an end of the range must not.
        EXPECT_EQ(doc.IsModified(), pagefx::SavedBytes(doc) != before);
    }
}

TEST_F(FuncKeyPage, TypeAndCountChangesFitTheValuesToTheNewRange)
{
    // Two registers on a signed increment key: the limit opens to the 32-bit top.
    CFuncKeyElement* key = Load(Stepping(SIG));
    // A second register turns the 16-bit value into a 32-bit one, so the limit of an increment key
    // follows to the new top.
    Type(kCount, "2");
    EXPECT_EQ(key->m_nRegCount, 2);
    EXPECT_EQ(Text(kLimit), "2147483647");
    EXPECT_EQ(key->m_nLimit, 2147483647);

    struct Case {
        const char* what;
        int format;
        const char* value;
        const char* fitted;
    };
    // Each key starts with two registers, where 100000 or hex 12345 is in range, and then drops to
    // one. The value goes to the nearest end of the 16-bit range: 12345 becomes FFFF and does not
    // lose its upper digit to become 2345.
    const Case cases[] = {
        {"signed above", SIG, "100000", "32767"},
        {"signed below", SIG, "-100000", "-32768"},
        {"unsigned above", UNS, "70000", "65535"},
        {"hex above", HEX, "12345", "FFFF"},
        {"in range", UNS, "100", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFuncKeyElement* k = Load(Register(c.format, 2));
        Type(kValue, S(c.value));
        Type(kCount, "1");
        EXPECT_EQ(k->m_nRegCount, 1);
        EXPECT_EQ(Text(kValue), S(c.fitted));
        EXPECT_EQ(k->m_nValue, StoredOfText(S(c.fitted), ValueFormatOf(c.format)));
    }

    // Choosing the type the key has already resets the limit all the same.
    CFuncKeyElement* same = Load(Register(UNS));
    same->m_nLimit = 7;
    // Row 0 is the 16-bit type the key has. The limit 7 still goes to 0, the bottom of the
    // unsigned range, as for any register key.
    Choose(kType, 0);
    EXPECT_EQ(same->m_nLimit, 0);
    EXPECT_EQ(Text(kLimit), "0");
}

// --- the address picker on this page ------------------------------------------------------------

TEST_F(FuncKeyPage, PickerListsFollowTypeAndGroup)
{
    CFuncKeyElement* key = Load(Register(UNS, 2));
    EXPECT_EQ(Entries(kType), (QStringList{S("16位字元件"), S("32位字元件")}));
    EXPECT_EQ(Entries(kGroup), (QStringList{"D", "N"}));
    EXPECT_EQ(Text(kName), "D0");

    // Changing the type binds the first group of that width and its first element, and the two
    // registers go back to one.
    Choose(kType, 1);
    EXPECT_EQ(key->m_strType, G("32位字元件"));
    EXPECT_EQ(key->m_nWidth, 32);
    EXPECT_EQ(key->m_strGroup, "R");
    EXPECT_EQ(key->m_strName, "R0");
    EXPECT_EQ(key->m_nRegCount, 1);
    EXPECT_EQ(Text(kCount), "1");
    EXPECT_EQ(Entries(kGroup), QStringList{"R"});
    // The name box holds just the bound name here, although the group has R2 as well.
    EXPECT_EQ(Entries(kName), QStringList{"R0"});
    EXPECT_TRUE(doc.IsModified());

    Choose(kType, 0);
    EXPECT_EQ(key->m_nWidth, 16);
    EXPECT_EQ(Entries(kGroup), (QStringList{"D", "N"}));
    EXPECT_EQ(key->m_strName, "D0");

    // A group without elements: no name; the count goes back to 1.
    Type(kCount, "2");
    ASSERT_EQ(key->m_nRegCount, 2);
    // A stale address, to show that a group without elements clears the name and also resets the
    // address to "0".
    key->m_strAddr = "5";
    ChooseText(kGroup, "N");
    EXPECT_EQ(key->m_strGroup, "N");
    EXPECT_EQ(key->m_strName, "");
    EXPECT_EQ(Text(kName), "");
    EXPECT_EQ(key->m_strAddr, "0");
    EXPECT_EQ(key->m_nRegCount, 1);
    EXPECT_EQ(Text(kCount), "1");
    // Choosing N is silent here; the warning depends on the document's library, as the NF5 test
    // below shows.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FuncKeyPage, GroupWithoutCoilCommandsGivesAStation0KeyStation1)
{
    KeySetup s;
    // Station 0 is accepted only while the group has coil commands. M has none, so choosing it
    // must change the station along with the address.
    s.station = 0;
    CFuncKeyElement* key = Load(s);
    ChooseText(kGroup, "M");
    EXPECT_EQ(key->m_strGroup, "M");
    EXPECT_EQ(key->m_strName, "M0");
    EXPECT_EQ(key->GetStation(), 1);
    EXPECT_EQ(Text(kStation), "1");
}

TEST_F(FuncKeyPage, GroupsNAndSWarnWithTheNf5Library)
{
    Fields(doc).m_strDllName = "NF5-232.dll";
    CFuncKeyElement* key = Load(Register(UNS));
    ChooseText(kGroup, "N");
    EXPECT_EQ(LastMessage(), LoadStr(61405));
    // The message is only a warning: the key is bound to N all the same.
    EXPECT_EQ(key->m_strGroup, "N");
    messages.clear();
    ChooseText(kGroup, "D");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FuncKeyPage, ATypedNameIsStoredAndMarksTheProject)
{
    CFuncKeyElement* key = Load(Register(UNS));
    auto* box = page->Item<CComboBox>(kName);
    // The old name is selected so that typing replaces it. keyClicks sends single key events, so
    // the box handles the name one character at a time, as with a real user.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "D1");
    EXPECT_EQ(key->m_strName, "D1");
    EXPECT_TRUE(doc.IsModified());
    box->hidePopup();
    EXPECT_EQ(Text(kName), "D1");

    // Two registers: the last element of the group is no binding.
    CFuncKeyElement* pair = Load(Register(UNS, 2));
    box->lineEdit()->selectAll();
    // Two registers need the next address as well. D2 is refused because the group has no element
    // at address 3 and goes on with D9; D1 below works because D2 follows it.
    QTest::keyClicks(box->lineEdit(), "D2");
    EXPECT_EQ(pair->m_strName, "D0");
    box->hidePopup();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "D1");
    EXPECT_EQ(pair->m_strName, "D1");
    box->hidePopup();
}

// A name the count rule refuses while the list is open: the box shows the key's name again.
TEST_F(FuncKeyPage, ARefusedTypedNameLeavesTheBoxOnTheKeysName)
{
    CFuncKeyElement* pair = Load(Register(UNS, 2));
    auto* box = page->Item<CComboBox>(kName);
    // The list is opened by hand and checked, since the case depends on the refusal happening
    // while it is down.
    box->showPopup();
    ASSERT_TRUE(box->IsDroppedDown());
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "D2");
    EXPECT_EQ(pair->m_strName, "D0");
    // The combo's text and its line edit are read separately, and again after closing, because
    // closing the list must not bring the refused D2 back.
    EXPECT_EQ(box->currentText(), "D0");
    EXPECT_EQ(box->lineEdit()->text(), "D0");
    box->hidePopup();
    EXPECT_EQ(pair->m_strName, "D0");
    EXPECT_EQ(Text(kName), "D0");
    EXPECT_FALSE(doc.IsModified());
}

// --- a placed key, saved ----------------------------------------------------------------------

TEST_F(FuncKeyPage, APlacedKeyIsBoundAndSavedByteForByte)
{
    // A key at x 100 occupies '←' and stays clear of the click at 1, 1, so the click places a new
    // key.
    KeySetup other;
    other.x = 100;
    NewKey(other);  // on '←'
    CPaneCtrl canvas(&doc);
    canvas.show();
    // Connects canvas and page the way the placed key needs to reach the page. The page is the
    // context object, so the connection ends with it.
    QObject::connect(&canvas, &CPaneCtrl::elementPlaced, page.get(), [this](int, int, CElement* e) { page->Bind(e); });
    canvas.m_nTool = CPaneCtrl::TOOL_FUNCKEY;
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    ASSERT_EQ(doc.GetCurrentElements().size(), 2u);
    auto* key = static_cast<CFuncKeyElement*>(doc.GetCurrentElements().back().element);
    ASSERT_EQ(page->BoundElement(), key);
    EXPECT_EQ(key->GetKeyCode(), 1);  // '←' is taken
    EXPECT_EQ(key->m_strType, G("位元件"));
    EXPECT_EQ(key->m_strGroup, "X");
    EXPECT_EQ(key->m_strName, "X0");
    EXPECT_EQ(Text(kName), "X0");
    // This is the position among the function radios, where the jump comes first and the coil
    // second. It is not the kind number, which is 0 for set coil.
    EXPECT_EQ(page->m_nFunction, 1);

    // The kind comes first because it resets step and limit and binds D0; a step typed earlier
    // would be replaced by 1.
    Click(kIncRadio);
    Type(kStep, "5");
    Click(kEncrypt);
    ChooseText(kKey, S("'F1'键"));
    Type(kX, "20");
    ChooseText(kGroup, "D");  // the group it has: nothing changes
    EXPECT_TRUE(doc.IsModified());

    const std::string bytes = ProjectFileBytes(doc, 1, 1);
    // version 2, canvas 1, header 4 + "Dev", screen head 11 + "画面1", then the first key's 33 bytes
    const size_t at = 2 + 1 + (4 + 3) + (11 + 5) + 33;
    ASSERT_GE(bytes.size(), at + 33);
    // Numbers of several bytes are stored low byte first, so the limit 65535 reads FF FF 00 00.
    // Group index 2 is D's place in the table after X and M.
    const unsigned char expected[33] = {
        0x00,                                // kind: function key
        20, 0,                               // x, y
        0x00, 0x00, 0x00, 0x02,              // D0: address 0, bit 0 (coil group), group index 2
        0x00,                                // neither double size nor reverse
        1,                                   // station
        0,                                   // coil action
        3,                                   // increment
        0x04,                                // encrypted
        20,                                  // 'F1'
        0,                                   // password level
        0x01, 0x00,                          // target screen
        1,                                   // unsigned
        0x00, 0x00, 0x00, 0x00,              // parameter
        16, 16,                              // size
        16, 1,                               // width, register count
        0x05, 0x00, 0x00, 0x00,              // step
        0xFF, 0xFF, 0x00, 0x00,              // limit
    };
    // The length is passed explicitly because the record starts with a zero byte, at which a plain
    // C string would end.
    EXPECT_EQ(bytes.substr(at, 33), std::string(reinterpret_cast<const char*>(expected), 33));
}

// --- layout -----------------------------------------------------------------------------------

TEST_F(FuncKeyPage, EveryShownControlIsInsideThePageReadableAndApart)
{
    // Pictures are written only when this variable names a folder; the layout and size checks run
    // either way.
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    // The kind numbers 0 to 4 are the five function kinds, so each set of visible controls is
    // checked for overlaps and cut-off text on its own.
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        Load(OfKind(kind));
        pagefx::ExpectReadableLayout(*page);
        const QPixmap shot = page->grab();
        // The page has a fixed size whichever controls are shown, so changing the kind must not
        // make it grow or shrink.
        EXPECT_EQ(shot.size(), QSize(586, 274));
        if (!folder.isEmpty()) {
            const QString path = QDir(folder).filePath(QStringLiteral("funckey-page-kind%1.png").arg(kind));
            shot.save(path);
            std::printf("screenshot: %s\n", qPrintable(path));
        }
    }
}
