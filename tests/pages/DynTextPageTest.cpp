// The dynamic text's page, its value-to-text list and the cell editor, driven as the user does.
#include "PagesFixture.h"
#include "common/DocFields.h"

#include "model/CTextElement.h"
#include "common/TableFixture.h"
#include "pages/CDynTextList.h"
#include "pages/CDynTextPropDlg.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <string>
#include <utility>

namespace pagefx {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;  // (text, value)

// Gives a QString, not encoded bytes. Entries hold GBK bytes, so expected entries wrap the result
// in ToGbk, while cell and editor texts are compared with it directly.
QString Gbk(const char* utf8) { return QString::fromUtf8(utf8); }

// Warnings of the page's guard: a handler that threw.
QStringList g_warnings;
// Qt takes a plain function here, which is why the list it fills is a global. Messages are not
// passed on to the previous handler, so other Qt output is swallowed while a test runs.
void CatchWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QStringLiteral("dynamic-text page")))
        g_warnings << text;
}

// Fixture with one dynamic text bound to a shown page. Tests change the element directly and
// rebind or reload, or they drive the page with mouse, keys and controls, then compare the cells,
// the stored entries and the element's geometry. A new fixture starts with a bit text; Word turns
// it into a 16-bit one.
class DynText : public PageTest {
protected:
    DynText() : page(&doc, &host)
    {
        // The list outlives a single test, so warnings left by an earlier one have to be dropped.
        // The handler goes in before page.Create() so that warnings during creation count too.
        g_warnings.clear();
        m_previousHandler = qInstallMessageHandler(CatchWarnings);
        host.resize(640, 300);
        page.Create();
        host.show();
        host.activateWindow();
        // Key presses and the focus checks in the tests depend on the window being active, so the
        // constructor waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
        text = Add(new CTextElement(true), ELEM_TEXT);
        // As the canvas places one.
        text->AddEntry(LoadStrGbk(61359), "0");
        text->SetCurEntry(0);
        text->SetHex(false);
        text->m_strType = LoadStrGbk(61298);
        text->m_nWidth = 0;
        text->SetPos(10, 20);
        text->SetSize(80, 16);
        page.FillTypeAndGroupCombos(0);
        page.Bind(text);
        // Binding completes the text's group and name, which the lines above leave empty, so the
        // flag is cleared only after Bind.
        doc.SetProjModified(false);
    }
    ~DynText() override
    {
        // The body runs before the members are destroyed: the check covers everything up to the
        // end of the test, but not the destruction of `page`.
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join("\n").toStdString();
    }

    // A 16-bit text bound to D0 with `entries`, in mode 1 unsigned, 2 signed or 3 HEX/BCD.
    void Word(const Rows& entries, int mode = 1)
    {
        // These lines write to the element behind the page's back. The Bind at the end is what
        // brings the controls and the list in line, and the flag is cleared after it so that a
        // test sees only its own edits.
        text->m_strType = LoadStrGbk(61299);
        text->m_nWidth = 16;
        text->m_strGroup = "D";
        text->m_strName = "D0";
        SetEntries(entries);
        text->SetHex(mode == 3);
        text->SetSigned(mode == 2);
        // A character cell is 8 pixels wide per byte at normal size, so {"AB", "B"} gives a width
        // of 16. With no entries the width would be 0.
        text->SetSize(8 * Longest(), 16);
        page.Bind(text);
        doc.SetProjModified(false);
    }
    // Changes the element only; the list keeps its old cells until the page is bound or loaded
    // again.
    void SetEntries(const Rows& entries)
    {
        text->m_entries.clear();
        for (const auto& [t, v] : entries)
            text->AddEntry(t, v);
    }
    // Counts bytes, not characters: two Chinese characters in GBK count as 4, which is 32 pixels.
    int Longest() const
    {
        size_t n = 0;
        for (const DynTextEntry& e : text->m_entries)
            n = std::max(n, e.text.size());
        return int(n);
    }
    // Copies the entries in the order (text, value), the reverse of the list's columns, where 1 is
    // the value and 2 the text.
    Rows Stored() const
    {
        Rows out;
        for (const DynTextEntry& e : text->m_entries)
            out.emplace_back(e.text, e.value);
        return out;
    }

    CDynTextList* List() { return page.List(); }
    // Null while no cell is being edited. A click or key can end the edit, so ask again after each
    // step and do not keep the pointer.
    CDynTextCellEdit* Editor() { return List()->m_pEdit; }
    QString Cell(int row, int column) { return List()->CellText(row, column); }
    // In viewport coordinates, as the mouse events and the page's OnLButtonDown take them. The row
    // needs an item in the list.
    QPoint CellPoint(int row, int column) { return List()->visualItemRect(List()->item(row, column)).center(); }
    void ClickCell(int row, int column)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(row, column));
    }
    // Keys into the open editor: '\b' is a backspace; other characters are typed as they are.
    void Keys(const QString& keys)
    {
        // A failed ASSERT leaves only this helper, and the test goes on after the call. The editor
        // is fetched anew for each key because a key may close it.
        ASSERT_NE(Editor(), nullptr);
        for (const QChar ch : keys) {
            CDynTextCellEdit* e = Editor();
            ASSERT_NE(e, nullptr);
            if (ch == u'\b')
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                TypeKeys(e, QString(ch));
        }
    }
    void Key(Qt::Key key)
    {
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClick(Editor(), key);
    }
    void Escape()
    {
        Key(Qt::Key_Escape);
        // Lets events posted while the editor closes run before the caller looks at the list.
        QCoreApplication::processEvents();
    }

    CDynTextPropDlg page;
    CTextElement* text = nullptr;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

// --- loading ------------------------------------------------------------------------------

TEST_F(DynText, NewTextShowsItsEntryAndCompletesItsBinding)
{
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(0, 2), LoadStr(61359));
    // The list has 32 rows however many entries the text has; rows without an entry are blank.
    EXPECT_EQ(List()->rowCount(), 32);
    EXPECT_TRUE(Cell(1, 1).isEmpty());
    EXPECT_EQ(List()->horizontalHeaderItem(1)->text(), LoadStr(61360));
    EXPECT_EQ(List()->horizontalHeaderItem(2)->text(), LoadStr(61361));
    EXPECT_TRUE(List()->isColumnHidden(0));
    EXPECT_EQ(List()->m_bBitElement, 1);
    EXPECT_EQ(List()->m_nValueMode, 1);
    EXPECT_TRUE(page.Radio(1018)->isChecked());
    EXPECT_FALSE(page.Radio(1017)->isChecked());
    EXPECT_TRUE(page.Check(1022)->isEnabled());
    EXPECT_EQ(page.GetDlgItemText(1029), "10");
    EXPECT_EQ(page.GetDlgItemText(1030), "20");
    EXPECT_EQ(page.GetDlgItemText(1002), "1");
    EXPECT_EQ(Entries(page, 1013), (QStringList{LoadStr(61298), LoadStr(61299)}));
    EXPECT_EQ(Entries(page, 1021), (QStringList{"X", "M", "TN-B", "E"}));
    // The fixture never sets a group or name. Binding picked the first group of the bit type and
    // its first element.
    EXPECT_EQ(text->m_strGroup, "X");
    EXPECT_EQ(text->m_strName, "X0");
}

TEST_F(DynText, HexTextLoadsWithTheSignedBoxClearedAndDisabled)
{
    Word({{"A", "65535"}, {"B", "10"}}, 3);
    EXPECT_TRUE(page.Radio(1017)->isChecked());
    EXPECT_FALSE(page.Check(1022)->isEnabled());
    EXPECT_FALSE(page.Check(1022)->isChecked());
    EXPECT_EQ(List()->m_nValueMode, 3);
    // The stored value is the decimal string "65535" in both halves of this test. HEX/BCD shows it
    // as FFFF, and signed mode as 65535 - 65536 = -1.
    EXPECT_EQ(Cell(0, 1), "FFFF");
    EXPECT_EQ(Cell(1, 1), "A");
    EXPECT_EQ(List()->m_bBitElement, 0);
    Word({{"A", "65535"}}, 2);
    EXPECT_TRUE(page.Check(1022)->isChecked());
    EXPECT_EQ(List()->m_nValueMode, 2);
    EXPECT_EQ(Cell(0, 1), "-1");
}

// --- the page's own controls ----------------------------------------------------------------

TEST_F(DynText, ControlEditsReachTheElement)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<void()> expect;
        bool modified;
        int messages;
    };
    Word({{"ABCDEFGHIJ", "1"}, {"B", "2"}});  // 80 pixels wide
    // The cases run in order on one element, and each builds on the state before it: "X past the
    // edge" expects the 112 left by "X inside", and "decimal" needs the HEX/BCD mode of the case
    // above it. At 80 x 16 on the 192 x 64 panel the largest x is 192 - 80 = 112 and the largest y
    // is 64 - 16 = 48. Positions out of range are refused silently, stations with a message.
    const Case cases[] = {
        {"X inside", [&] { Type(page, 1029, "112"); }, [&] { EXPECT_EQ(text->GetPos(), QPoint(112, 20)); }, true, 0},
        {"X past the edge", [&] { Type(page, 1029, "113"); }, [&] { EXPECT_EQ(text->GetPos(), QPoint(112, 20)); }, false, 0},
        {"X negative", [&] { Type(page, 1029, "-1"); }, [&] { EXPECT_EQ(page.GetDlgItemText(1029), "112"); }, false, 0},
        {"Y inside", [&] { Type(page, 1030, "48"); }, [&] { EXPECT_EQ(text->GetPos(), QPoint(112, 48)); }, true, 0},
        {"Y past the edge", [&] { Type(page, 1030, "49"); }, [&] { EXPECT_EQ(text->GetPos(), QPoint(112, 48)); }, false, 0},
        {"station", [&] { Type(page, 1002, "7"); }, [&] { EXPECT_EQ(text->GetStation(), 7); }, true, 0},
        {"station 0", [&] { Type(page, 1002, "0"); }, [&] { EXPECT_EQ(page.GetDlgItemText(1002), "7"); }, false, 1},
        {"station 256", [&] { Type(page, 1002, "256"); }, [&] { EXPECT_EQ(text->GetStation(), 7); }, false, 1},
        {"inverse", [&] { Click(page, 1034); }, [&] { EXPECT_TRUE(text->IsReverse()); }, true, 0},
        {"signed", [&] { Click(page, 1022); },
         [&] {
             EXPECT_TRUE(text->IsSigned());
             EXPECT_EQ(List()->m_nValueMode, 2);
         },
         true, 0},
        {"HEX/BCD", [&] { Click(page, 1017); },
         [&] {
             EXPECT_TRUE(text->IsHex());
             EXPECT_FALSE(text->IsSigned());
             EXPECT_FALSE(page.Check(1022)->isEnabled());
             // The page and the list number their modes differently: HEX/BCD is 0 in the page and
             // 3 in the list, where 1 is unsigned and 2 signed.
             EXPECT_EQ(page.m_nMode, 0);
             EXPECT_EQ(List()->m_nValueMode, 3);
         },
         true, 0},
        {"decimal", [&] { Click(page, 1018); },
         [&] {
             EXPECT_FALSE(text->IsHex());
             EXPECT_TRUE(page.Check(1022)->isEnabled());
             // Mode 1 and not 2: switching to HEX/BCD dropped the signed state, and going back to
             // decimal does not restore it.
             EXPECT_EQ(List()->m_nValueMode, 1);
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Messages m;
        // Cleared for each case, so the modified flag and the message count belong to this edit
        // alone.
        doc.SetProjModified(false);
        c.edit();
        c.expect();
        EXPECT_EQ(doc.IsModified(), c.modified);
        EXPECT_EQ(m.texts.size(), c.messages);
    }
}

TEST_F(DynText, NumberModesChangeHowValuesShowNotWhatIsStored)
{
    Word({{"A", "65535"}, {"B", ""}, {"C", "5"}});
    Click(page, 1022);  // signed
    EXPECT_EQ(Cell(0, 1), "-1");
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(Stored()[0].second, "65535");
    Click(page, 1022);  // unsigned again
    EXPECT_EQ(Cell(0, 1), "65535");
    Click(page, 1017);
    EXPECT_EQ(Cell(0, 1), "FFFF");
    EXPECT_EQ(Stored()[0].second, "65535");
    Click(page, 1018);
    EXPECT_EQ(Cell(0, 1), "65535");
    // After a round trip through the modes, the stored strings are what they were at the start,
    // including the empty value, which stays empty in each mode.
    EXPECT_EQ(Stored(), (Rows{{"A", "65535"}, {"B", ""}, {"C", "5"}}));

    // Values a signed text stored become unsigned when HEX/BCD gives way to decimal.
    Word({{"A", "-1"}}, 2);
    Click(page, 1017);
    EXPECT_EQ(Cell(0, 1), "FFFF");
    // Entering HEX/BCD changes only the display. The stored "-1" is rewritten on the way out, as
    // -1 + 65536 = 65535, since the text is no longer signed by then.
    EXPECT_EQ(Stored()[0].second, "-1");
    Click(page, 1018);
    EXPECT_EQ(Stored()[0].second, "65535");
    EXPECT_FALSE(text->IsSigned());
    // 十进制 on a signed text changes nothing.
    Word({{"A", "-1"}}, 2);
    doc.SetProjModified(false);
    Click(page, 1018);
    EXPECT_EQ(Stored()[0].second, "-1");
    EXPECT_TRUE(text->IsSigned());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DynText, DoubleSizeCutsTextsAndPullsTheTextBackInside)
{
    // 20 bytes, and 13 bytes whose GB2312 character starts at byte 11.
    const std::string cutAt11 = ToGbk(Gbk("ABCDEFGHIJK汉"));
    // At double size a byte takes 16 pixels, so 192 / 16 = 12 bytes fit. The first text is cut
    // from 20 to 12. In the second, byte 12 would be half of the two-byte character, so the cut
    // falls before it and leaves 11.
    Word({{"ABCDEFGHIJKLMNOPQRST", "1"}, {cutAt11, "2"}, {"short", "3"}});
    text->SetPos(40, 40);
    // SetPos went past the page, so its position fields must be read again before the click.
    page.LoadFromElement();
    Click(page, 1033);
    EXPECT_EQ(Stored(), (Rows{{"ABCDEFGHIJKL", "1"}, {"ABCDEFGHIJK", "2"}, {"short", "3"}}));
    EXPECT_EQ(text->GetSize(), QSize(192, 32));
    // At 192 x 32 the only x that fits is 0, and the largest y is 64 - 32 = 32, so (40, 40) is
    // pulled to (0, 32).
    EXPECT_EQ(text->GetPos(), QPoint(0, 32));
    EXPECT_EQ(page.GetDlgItemText(1029), "0");
    EXPECT_EQ(page.GetDlgItemText(1030), "32");
    EXPECT_TRUE(text->IsDoubleSize());
    EXPECT_EQ(Cell(0, 2), "ABCDEFGHIJKL");
    EXPECT_TRUE(doc.IsModified());
    Click(page, 1033);
    // The width follows the cut text: 12 bytes of 8 pixels are 96, not the 160 of the original 20
    // bytes.
    EXPECT_EQ(text->GetSize(), QSize(96, 16));
    EXPECT_FALSE(text->IsDoubleSize());
    EXPECT_EQ(Stored()[0].first, "ABCDEFGHIJKL");  // cut texts stay cut
}

TEST_F(DynText, ChangingTheTypeToBitKeepsTwoRowsOfValuesZeroAndOne)
{
    Word({{"A", "10"}, {"B", "20"}, {"C", "30"}, {"D", "40"}, {"E", "50"}});
    Choose(page, 1013, 0);  // 位元件
    // The old values 10 and 20 give way to 0 and 1, the two states of a bit. The rows after them
    // are blanked but not removed, so the text still has five entries.
    EXPECT_EQ(Stored(), (Rows{{"A", "0"}, {"B", "1"}, {"", ""}, {"", ""}, {"", ""}}));
    EXPECT_EQ(text->m_nWidth, 0);
    EXPECT_EQ(text->m_strType, LoadStrGbk(61298));
    EXPECT_EQ(text->m_strGroup, "X");
    EXPECT_EQ(text->m_strName, "X0");
    EXPECT_EQ(List()->m_bBitElement, 1);
    EXPECT_EQ(Cell(1, 1), "1");
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_TRUE(doc.IsModified());
    Choose(page, 1013, 1);  // back to a word: the list is no longer greyed
    EXPECT_EQ(List()->m_bBitElement, 0);
    // The old group does not suit the new type, so each type change binds to the first group that
    // does: X for bits, D for 16-bit registers.
    EXPECT_EQ(text->m_strGroup, "D");
}

// --- the cell editor ------------------------------------------------------------------------

TEST_F(DynText, CellEditsAreFilteredByModeAndStoredAtOnce)
{
    struct Case {
        const char* what;
        int mode;
        int row, column;
        QString keys;
        QString editor;     // what the editor shows after the keys
        Rows stored;     // the entries afterwards
        QString cellAfter;  // the cell once the edit ended
        int width;
    };
    const Rows start{{"AB", "1"}, {"B", "2"}};
    // The first key replaces the old cell text. A key that would break the range is refused:
    // "6553" stands, and another 6 would give 65536. A value that is empty or only "-" stays in
    // the editor but is not stored, so the old one returns when the edit ends. Typing in row 3 of
    // a two-entry text also creates a blank row 2. Texts stop at 24 bytes, 24 x 8 = 192 pixels,
    // the panel's width.
    const Case cases[] = {
        {"a letter in unsigned", 1, 0, 1, "12a", "12", {{"AB", "12"}, {"B", "2"}}, "12", 16},
        {"above 65535", 1, 0, 1, "65536", "6553", {{"AB", "6553"}, {"B", "2"}}, "6553", 16},
        {"leading zero", 1, 0, 1, "05", "05", {{"AB", "5"}, {"B", "2"}}, "5", 16},
        {"signed negative", 2, 0, 1, "-5", "-5", {{"AB", "-5"}, {"B", "2"}}, "-5", 16},
        {"minus after a digit", 2, 0, 1, "5-", "5", {{"AB", "5"}, {"B", "2"}}, "5", 16},
        {"below -32768", 2, 0, 1, "-32769", "-3276", {{"AB", "-3276"}, {"B", "2"}}, "-3276", 16},
        {"lower-case hex", 3, 0, 1, "ff", "ff", {{"AB", "255"}, {"B", "2"}}, "FF", 16},
        {"hex above FFFF", 3, 0, 1, "10000", "1000", {{"AB", "4096"}, {"B", "2"}}, "1000", 16},
        {"hex FFFF", 3, 0, 1, "FFFF", "FFFF", {{"AB", "65535"}, {"B", "2"}}, "FFFF", 16},
        {"not a hex digit", 3, 0, 1, "fg", "F", {{"AB", "15"}, {"B", "2"}}, "F", 16},
        {"value of a new row", 1, 3, 1, "7", "7", {{"AB", "1"}, {"B", "2"}, {"", ""}, {"", "7"}}, "7", 16},
        {"a row with a text keeps a value", 1, 0, 1, "\b", "", {{"AB", "1"}, {"B", "2"}}, "1", 16},
        {"a lone minus", 2, 1, 1, "-", "-", {{"AB", "1"}, {"B", "2"}}, "2", 16},
        {"text", 1, 1, 2, "ON", "ON", {{"AB", "1"}, {"ON", "2"}}, "ON", 16},
        {"longest text sets the width", 1, 1, 2, "ONE", "ONE", {{"AB", "1"}, {"ONE", "2"}}, "ONE", 24},
        {"30 characters", 1, 1, 2, QString(30, u'x'), QString(24, u'x'), {{"AB", "1"}, {std::string(24, 'x'), "2"}},
         QString(24, u'x'), 192},
        {"chinese", 1, 0, 2, Gbk("开启"), Gbk("开启"), {{ToGbk(Gbk("开启")), "1"}, {"B", "2"}}, Gbk("开启"), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Word(start, c.mode);
        ClickCell(c.row, c.column);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->objectName(), "1008");
        doc.SetProjModified(false);
        const std::string before = pagefx::SavedBytes(doc);
        Keys(c.keys);
        EXPECT_EQ(Editor()->text(), c.editor);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(text->GetSize().width(), c.width);
        // The flag must agree with what a save would write: an edit that stores nothing, such as
        // the lone minus, leaves the project unmodified.
        EXPECT_EQ(doc.IsModified(), pagefx::SavedBytes(doc) != before);
        Escape();
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(Cell(c.row, c.column), c.cellAfter);
        // Closing the editor stores nothing further, since each accepted key was stored as it was
        // typed.
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(DynText, TheLastTextCannotBeEmptiedAndDoubleSizeHalvesTheLimit)
{
    // Row 1 has a value but no text, so "A" is the only text left, and the backspace is undone in
    // both the editor and the entry.
    Word({{"A", "1"}, {"", "2"}});
    ClickCell(0, 2);
    Keys("\b");
    EXPECT_EQ(Editor()->text(), "A");
    EXPECT_EQ(Stored()[0].first, "A");
    Escape();

    Word({{"A", "1"}, {"B", "2"}});
    QSignalSpy emptied(List(), &CDynTextList::dynTextCellEmptied);
    ClickCell(0, 2);
    Keys("\b");  // another text is left: this one may be empty
    EXPECT_EQ(Stored()[0].first, "");
    ASSERT_EQ(emptied.count(), 1);
    // The signal carries the row and the column of the emptied cell.
    EXPECT_EQ(emptied[0], (QList<QVariant>{0, 2}));
    Escape();

    Word({{"A", "1"}});
    Click(page, 1033);
    ClickCell(0, 2);
    // Seven two-byte characters are 14 bytes. The double-size limit is 12, so the seventh is
    // refused and the width is 12 x 16 = 192.
    Keys(Gbk("一二三四五六七"));
    EXPECT_EQ(Editor()->text(), Gbk("一二三四五六"));
    EXPECT_EQ(Stored()[0].first, ToGbk(Gbk("一二三四五六")));
    EXPECT_EQ(text->GetSize(), QSize(192, 32));
}

TEST_F(DynText, WideningTextPullsThePositionBack)
{
    Word({{"A", "1"}});
    Type(page, 1029, "150");
    ClickCell(0, 2);
    Keys("ABCDEFGH");  // 64 pixels at x 150
    EXPECT_EQ(text->GetSize().width(), 64);
    // The text grows from 8 to 64 pixels while it is typed, and 192 - 64 = 128 is the largest x
    // that holds it. The position fields must follow without a reload.
    EXPECT_EQ(text->GetPos(), QPoint(128, 20));
    EXPECT_EQ(page.GetDlgItemText(1029), "128");
    EXPECT_EQ(page.GetDlgItemText(1030), "20");
}

// A bit text has fixed values 0 and 1, so only the texts of rows 0 and 1 can be edited.
TEST_F(DynText, NewTextIsABitWithTwoRowsOfTexts)
{
    // The value column and the rows below 1 open no editor.
    ClickCell(0, 1);
    EXPECT_EQ(Editor(), nullptr);
    ClickCell(2, 2);
    EXPECT_EQ(Editor(), nullptr);
    ClickCell(0, 2);
    ASSERT_NE(Editor(), nullptr);
    Keys("ON");
    EXPECT_EQ(text->GetSize().width(), 16);
    // Down from row 0 opens row 1's text and gives it the value 1.
    Key(Qt::Key_Down);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Row(), 1);
    EXPECT_EQ(Cell(1, 1), "1");
    Keys("OFF");
    EXPECT_EQ(Stored(), (Rows{{"ON", "0"}, {"OFF", "1"}}));
    EXPECT_EQ(text->GetSize().width(), 24);
    // The element's current entry follows the row being edited.
    EXPECT_EQ(text->GetCurEntry(), 1);
    Key(Qt::Key_Down);  // only from row 0
    EXPECT_EQ(Editor()->Row(), 1);
    Escape();

    // The value cells and rows 2 and below are painted grey.
    const QImage shot = List()->viewport()->grab().toImage();
    const QColor grey(213, 210, 205);
    // The samples are taken off the cell centres, because a pixel of a character would not have
    // the background colour. The last one shows that an editable text cell is not grey.
    EXPECT_EQ(shot.pixelColor(CellPoint(0, 1).x(), List()->visualItemRect(List()->item(0, 1)).top() + 2), grey);
    EXPECT_EQ(shot.pixelColor(CellPoint(3, 2).x() + 20, CellPoint(3, 2).y()), grey);
    EXPECT_NE(shot.pixelColor(CellPoint(0, 2).x() + 30, CellPoint(0, 2).y()), grey);
}

TEST_F(DynText, WordRowNeedsItsValueBeforeItsText)
{
    Word({{"A", "1"}});
    ClickCell(1, 2);
    EXPECT_EQ(Editor(), nullptr);
    // The refused click must not leave a blank entry behind.
    EXPECT_EQ(text->GetEntryCount(), 1);
    ClickCell(1, 1);
    ASSERT_NE(Editor(), nullptr);
    Keys("9");
    // A click on the text of that row ends the value's edit and opens the text.
    ClickCell(1, 2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Column(), 2);
    Keys("NINE");
    EXPECT_EQ(Stored(), (Rows{{"A", "1"}, {"NINE", "9"}}));
    // Down stops where the next row has no value; Up moves.
    Key(Qt::Key_Down);
    // Row 2 has no value yet, so its text cannot open and the editor stays on row 1. Both Up and
    // Down keep the column.
    EXPECT_EQ(Editor()->Row(), 1);
    Key(Qt::Key_Up);
    EXPECT_EQ(Editor()->Row(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(Editor()->Row(), 0);
    Escape();
}

TEST_F(DynText, RowMovesOfTheEditorStopAtTheEnds)
{
    Rows many;
    for (int i = 0; i < 32; ++i)
        many.emplace_back("T" + std::to_string(i), std::to_string(i));
    Word(many);
    ClickCell(0, 1);
    // 31 steps lead from row 0 to row 31, the last of the list's 32 rows; the Down after them must
    // leave the editor there.
    for (int i = 0; i < 31; ++i)
        Key(Qt::Key_Down);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Row(), 31);
    EXPECT_GT(List()->verticalScrollBar()->value(), 0);  // scrolled to keep it in view
    Key(Qt::Key_Down);
    EXPECT_EQ(Editor()->Row(), 31);
    // Enter stores nothing new and keeps the editor; Tab does not move the focus.
    Keys("\b77");
    Key(Qt::Key_Return);
    Key(Qt::Key_Tab);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->hasFocus());
    // The backspace cleared the whole "31" of this row, otherwise the cell would not read exactly
    // "77".
    EXPECT_EQ(Cell(31, 1), "77");
    EXPECT_EQ(Stored()[31].second, "77");
    Escape();
}

TEST_F(DynText, DuplicateValuesAreFoundByValueAndReportedWhenAnEditEnds)
{
    Word({{"A", "5"}, {"B", "7"}, {"C", "9"}});
    Messages m;
    ClickCell(1, 1);
    // "05" is stored as "5", which equals row 0's value. Nothing is reported while typing, because
    // a value may pass through a duplicate on its way to a longer number; the message comes when
    // the edit ends.
    Keys("05");
    EXPECT_EQ(Stored()[1].second, "5");
    EXPECT_TRUE(m.texts.isEmpty());
    Escape();
    EXPECT_EQ(m.texts, QStringList{LoadStr(61379)});
    EXPECT_EQ(Cell(1, 1), "5");
    EXPECT_EQ(Stored()[1].second, "5");  // left in place

    // With the pair in the list, a click with an editor open only ends that edit.
    m.texts.clear();
    ClickCell(2, 2);
    ASSERT_NE(Editor(), nullptr);
    // The click closes the open editor and reports the pair, but opens nothing in the cell it hit.
    // The next click, with no editor open, does open it.
    ClickCell(0, 2);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(m.texts, QStringList{LoadStr(61379)});
    ClickCell(0, 2);
    ASSERT_NE(Editor(), nullptr);
    // A row move ends the edit as well.
    m.texts.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(m.texts, QStringList{LoadStr(61379)});

    // Hexadecimal cells compare as numbers too.
    Word({{"A", "255"}, {"B", "7"}}, 3);
    m.texts.clear();
    ClickCell(1, 1);
    // 0xFF is 255, the stored value of row 0, although "0ff" and the "FF" shown there differ as
    // strings.
    Keys("0ff");
    Escape();
    EXPECT_EQ(m.texts, QStringList{LoadStr(61379)});
}

TEST_F(DynText, ScrollingTheListEndsTheEdit)
{
    Word({{"A", "1"}});
    ClickCell(0, 2);
    ASSERT_NE(Editor(), nullptr);
    // Moves the bar itself, with no click or key in the editor, so the edit ends because of the
    // scrolling alone. The focus has to return to the list.
    List()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(List()->hasFocus());
}

TEST_F(DynText, HitTestGivesTheColumnLeftOfABorder)
{
    Word({{"A", "1"}});
    int column = -1;
    const QRect value = List()->visualItemRect(List()->item(2, 1));
    // QRect::right() is the last pixel inside the rectangle, so one more is the first pixel of the
    // text column. The hit test still answers column 1.
    EXPECT_EQ(List()->HitTestEx(QPoint(value.right() + 1, value.center().y()), &column), 2);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(List()->HitTestEx(QPoint(0, value.center().y()), &column), 2);
    EXPECT_EQ(column, 0);  // the hidden column of width 0
    // A point above the rows gives -1 as the row; callers must check it before using it as an
    // index.
    EXPECT_EQ(List()->HitTestEx(QPoint(10, -5), &column), -1);
    // A press on the hidden column opens nothing.
    page.OnLButtonDown(QPoint(0, value.center().y()));
    EXPECT_EQ(Editor(), nullptr);
}

// --- presets --------------------------------------------------------------------------------

PreSetDTextRecord Preset(const std::string& group, int address, int bit, const std::vector<std::pair<int, std::string>>& rows)
{
    return modelfx::PresetDTextOf(group, address, bit, 0, rows);
}

TEST_F(DynText, PresetReplacesTheTableWhenTheBindingMatches)
{
    // D3 is at address 3; a record of another bit, another group or another address does not match.
    Fields(doc).m_presetDTexts = {Preset("D", 3, 1, {{9, "bit"}}), Preset("X", 3, 0, {{9, "group"}}),
                          Preset("D", 3, 0, {{0, "STOP"}, {1, "RUN"}, {65535, "FAULT"}}), Preset("D", 4, 0, {{9, "addr"}})};
    Word({{"A", "1"}}, 3);
    text->SetPos(180, 60);
    // The name changes after Word has bound the text as D0, and the page is not bound again.
    // ApplyPresetTexts must therefore take the binding from the element.
    text->m_strName = "D3";
    page.ApplyPresetTexts();
    EXPECT_EQ(Stored(), (Rows{{"STOP", "0"}, {"RUN", "1"}, {"FAULT", "65535"}}));
    EXPECT_EQ(Cell(2, 1), "FFFF");  // shown in the page's mode, stored in decimal
    EXPECT_EQ(text->GetSize(), QSize(40, 16));
    // The longest text, "FAULT", makes the width 5 x 8 = 40. From (180, 60) the text is pulled
    // back to 192 - 40 = 152 and 64 - 16 = 48.
    EXPECT_EQ(text->GetPos(), QPoint(152, 48));
    EXPECT_EQ(page.GetDlgItemText(1029), "152");
    EXPECT_EQ(text->GetCurEntry(), 0);

    // Signed and 倍角: values as signed numbers, texts cut to 12 bytes.
    Word({{"A", "1"}}, 2);
    text->m_strName = "D3";
    text->SetDoubleSize(true);
    Fields(doc).m_presetDTexts = {Preset("D", 3, 0, {{65535, "MINUS ONE IS LONG"}})};
    page.ApplyPresetTexts();
    // The first 12 bytes end right after "IS", which gives a width of 12 x 16 = 192. The record's
    // 65535 is stored as "-1" because the text is signed, unlike in the HEX/BCD case above.
    EXPECT_EQ(Stored(), (Rows{{"MINUS ONE IS", "-1"}}));
    EXPECT_EQ(text->GetSize(), QSize(192, 32));
}

TEST_F(DynText, ChoosingABindingAppliesItsPreset)
{
    Fields(doc).m_presetDTexts = {Preset("D", 0, 0, {{0, "OFF"}, {1, "ON"}}), Preset("M", 2, 0, {{0, "LOW"}, {1, "HIGH"}})};
    Choose(page, 1013, 1);  // 16-bit: group D, element D0
    EXPECT_EQ(text->m_strName, "D0");
    EXPECT_EQ(Stored(), (Rows{{"OFF", "0"}, {"ON", "1"}}));
    EXPECT_EQ(Cell(1, 2), "ON");

    // The type change binds X0, which no record matches, and group M then starts at M0, again
    // without a record. The texts change only once M2 is chosen.
    Choose(page, 1013, 0);  // bit: group X, X0 has none
    Choose(page, 1021, 1);  // group M, element M0
    EXPECT_EQ(text->m_strName, "M0");
    auto* name = page.Item<CComboBox>(1212);
    name->showPopup();
    name->setCurrentIndex(2);
    name->hidePopup();
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // test emits it itself.
    emit name->activated(2);
    EXPECT_EQ(text->m_strName, "M2");
    EXPECT_EQ(Stored(), (Rows{{"LOW", "0"}, {"HIGH", "1"}}));
}

TEST_F(DynText, HostilePresetsAreHeldToWhatTheTextCanCarry)
{
    PreSetDTextRecord many = Preset("D", 0, 0, {});
    // The count claims 70 values, yet the text must end up with 50 entries.
    many.count = 70;  // more than a record holds
    for (int i = 0; i < PreSetDTextRecord::kMaxEntries; ++i) {
        // Only the low 16 bits are kept: 0x10000 + 49 is stored as "49".
        many.values[size_t(i)] = 0x10000 + i;  // wider than 16 bits
        many.texts[size_t(i)] = "V" + std::to_string(i);
    }
    many.texts[1] = std::string(40, 'L');                    // past 24 bytes
    many.texts[2] = std::string("NUL\0hidden", 10);          // a terminator inside
    // 23 bytes and a two-byte character make 25. A cut at 24 would split the character, so 23
    // bytes are left.
    many.texts[3] = std::string(23, 'a') + "\xBA\xBA";       // a character across byte 24
    PreSetDTextRecord none = Preset("D", 0, 0, {});         // no values
    PreSetDTextRecord nobody = Preset("", -1, 0, {{1, "unbound"}});
    // The second record has the same binding as the first but no values; the entries expected
    // below are those of the first. The third has an empty group and address -1, and is there for
    // the unbound text at the end.
    Fields(doc).m_presetDTexts = {many, none, nobody};

    Word({{"A", "1"}});
    page.ApplyPresetTexts();
    ASSERT_EQ(text->GetEntryCount(), 50);
    EXPECT_EQ(Stored()[0], (std::pair<std::string, std::string>{"V0", "0"}));
    EXPECT_EQ(Stored()[1].first, std::string(24, 'L'));
    EXPECT_EQ(Stored()[2].first, "NUL");
    EXPECT_EQ(Stored()[3].first, std::string(23, 'a'));
    EXPECT_EQ(Stored()[49], (std::pair<std::string, std::string>{"V49", "49"}));
    EXPECT_EQ(text->GetSize().width(), 192);
    // The list shows 32 rows; the entries past them stay with the element.
    EXPECT_EQ(Cell(31, 2), "V31");
    EXPECT_EQ(List()->rowCount(), 32);
    ClickCell(0, 2);
    Keys("Z");
    Escape();
    // Editing a visible row writes to that entry alone. Rebuilding the entries from the 32 rows of
    // the list would lose the last 18.
    EXPECT_EQ(text->GetEntryCount(), 50);
    EXPECT_EQ(Stored()[40].first, "V40");

    // An element bound to nothing matches no record.
    text->m_strGroup.clear();
    text->m_strName.clear();
    SetEntries({{"A", "1"}});
    page.ApplyPresetTexts();
    // An empty group on both sides must not count as a match, or the "unbound" record would
    // replace this entry.
    EXPECT_EQ(Stored(), (Rows{{"A", "1"}}));
}

// --- faults that must not end the program -----------------------------------------------------

TEST_F(DynText, OddStatesReachNoThrowingAccessor)
{
    Word({{"A", "1"}});
    text->m_entries.clear();  // possible from a project file
    page.LoadFromElement();
    // The second argument names the cell: a plain number is the row of a text, and 255 plus the
    // row is that of a value. Both 40 and 255 + 40 mean row 40, past the list's 32 rows, and
    // change nothing.
    page.OnCellTextChanged("x", 40);
    page.OnCellTextChanged("5", 255 + 40);
    page.OnCellTextChanged("", 0);
    page.OnCellTextChanged("7", 255 + 2);
    // The value for row 2, passed as 255 + 2, needs three entries, so blank ones fill the rows
    // before it.
    EXPECT_EQ(Stored(), (Rows{{"", ""}, {"", ""}, {"", "7"}}));
    page.OnLButtonDown(QPoint(-10, -10));
    // Runs the size, mode and type changes over entries whose texts and values are mostly blank.
    Click(page, 1033);
    Click(page, 1033);
    Click(page, 1017);
    Click(page, 1018);
    Choose(page, 1013, 0);
    ClickCell(0, 2);
    ASSERT_NE(Editor(), nullptr);
    text->m_entries.clear();  // the entries vanish under an open editor
    Keys("Q");
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    Escape();
    // Unbound: every handler does nothing.
    doc.DeleteElements({text});
    // Deleting the element from the document also unbinds the page. The calls after this go
    // through the page only, which has nothing to change.
    EXPECT_EQ(page.BoundElement(), nullptr);
    page.OnCellTextChanged("x", 0);
    page.OnLButtonDown(CellPoint(0, 2));
    page.ApplyPresetTexts();
    Type(page, 1029, "3");
    Click(page, 1034);
}

TEST_F(DynText, ClosingThePageWithAnOpenEditReportsNothing)
{
    // The values are already duplicates, so ending an edit in the ordinary way would show the
    // message. Destroying the page must not.
    Word({{"A", "5"}, {"B", "5"}});
    // Created on the heap so that the test can destroy it while its editor is open; the fixture's
    // own page lives until the test is over.
    auto* other = new CDynTextPropDlg(&doc, &host);
    other->Create();
    other->show();
    other->Bind(text);
    const QPoint pt = other->List()->visualItemRect(other->List()->item(0, 2)).center();
    QTest::mouseClick(other->List()->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    ASSERT_NE(other->List()->m_pEdit, nullptr);
    Messages m;
    delete other;
    // Deletions posted with deleteLater wait for the event loop, which does not run here, so they
    // are delivered by hand. A late message from the editor would then be seen by the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m.texts.isEmpty());
}

// --- a look at the page ---------------------------------------------------------------------

TEST_F(DynText, PageScreenshot)
{
    Word({{"STOP", "0"}, {"RUN", "1"}, {ToGbk(Gbk("故障")), "65535"}});
    const QPixmap shot = page.grab();
    // The size is checked on each run, while the pictures are written only when the environment
    // variable names a folder.
    EXPECT_EQ(shot.size(), QSize(616, 274));
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    if (!folder.isEmpty()) {
        shot.save(QDir(folder).filePath("page-135-word.png"));
        Word({{"OFF", "0"}, {"ON", "1"}});
        Choose(page, 1013, 0);
        // Row 1's text is one of the two editable text cells of a bit text, so the second picture
        // also shows an open editor.
        ClickCell(1, 2);
        page.grab().save(QDir(folder).filePath("page-135-bit.png"));
    }
}

}  // namespace
}  // namespace pagefx
