/*
 * Drives the password-level dialog through its widgets and checks what it shows, what it holds
 * while open and what OK or Cancel leaves in the document. Entries go into the document first, a
 * dialog is built on it, rows are switched, typed into or given a level, and accept or reject ends
 * the run. Rows count from 0 but entry ids from 1, so row 1 shows id 2; a level is likewise one
 * more than its combo index. Results are read from the password table, the highest level, the
 * modified flag and the saved bytes.
 */
#include "GlobalButtonFixture.h"
#include "common/DocFields.h"

#include "common/ProjectBuilder.h"
#include "model/CLampElement.h"
#include "tables/CDigitEdit.h"
#include "tables/CPasswordLevelDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <tuple>

namespace tablestest {
namespace {

class PasswordLevels : public TablesFixture {
protected:
    // Overwrites the document's table before the dialog is built on it, also with the empty
    // default. A second call replaces the dialog, so widget pointers taken from the earlier one
    // must be fetched again.
    CPasswordLevelDlg& Open(const std::vector<PasswordEntry>& entries = {})
    {
        Fields(doc).m_passwords = entries;
        dlg = std::make_unique<CPasswordLevelDlg>(&doc);
        dlg->show();
        return *dlg;
    }
    static const CPasswordLevelDlg::RowIds& Ids(int row) { return CPasswordLevelDlg::kRowIds[row]; }
    QCheckBox* Check(int row) const { return dlg->Check(Ids(row).check); }
    QComboBox* Level(int row) const { return dlg->Combo(Ids(row).level); }
    CDigitEdit* Digits(int row) const { return dlg->DigitEdit(row); }
    void Switch(int row, bool on) const
    {
        // setChecked alone emits toggled but not clicked, so the click is emitted by hand to act
        // as a user's would.
        Check(row)->setChecked(on);
        emit Check(row)->clicked(on);
    }
    // The middle of character `index` of the edit's text.
    static QPoint CharCenter(CDigitEdit* e, int index)
    {
        // Finds a caret position's x by really moving the caret there, which also drops any
        // selection in the edit.
        auto edge = [e](int at) {
            e->setCursorPosition(at);
            return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        const int x = (edge(index) + edge(index + 1)) / 2;
        return QPoint(x, e->height() / 2);
    }
    // Equal indexes make a plain click on one digit. No move event is sent, so the selection must
    // follow from press and release alone.
    static void Drag(CDigitEdit* e, int from, int to)
    {
        // Both points are measured before the press, because measuring moves the caret and would
        // undo a selection already begun.
        const QPoint press = CharCenter(e, from), release = CharCenter(e, to);
        QTest::mousePress(e, Qt::LeftButton, {}, press);
        QTest::mouseRelease(e, Qt::LeftButton, {}, release);
    }
    static std::pair<int, QString> Selection(CDigitEdit* e) { return {e->selectionStart(), e->selectedText()}; }

    // Destroyed before the members of the base fixture, as a member of the derived class.
    std::unique_ptr<CPasswordLevelDlg> dlg;
};

TEST_F(PasswordLevels, RowsShowTheProjectsPasswords)
{
    // The entries are out of row order and id 2 comes twice: row 1 takes the first of them, 0042
    // at level 3, and 1111 is not shown.
    Open({{2, 3, "0042"}, {5, 1, "9999"}, {2, 1, "1111"}});
    EXPECT_EQ(dlg->objectName(), "209");
    for (int row = 0; row < CPasswordLevelDlg::kRows; ++row) {
        const bool on = row == 1 || row == 4;
        EXPECT_EQ(Check(row)->isChecked(), on) << row;
        EXPECT_EQ(Digits(row)->isEnabled(), on) << row;
        EXPECT_EQ(Level(row)->isEnabled(), on) << row;
        EXPECT_EQ(Level(row)->count(), 3) << row;
        if (!on) {
            EXPECT_EQ(Digits(row)->text(), "7395") << row;
            EXPECT_EQ(Level(row)->currentText(), "低级") << row;
        }
    }
    EXPECT_EQ(Digits(1)->text(), "0042");
    EXPECT_EQ(Level(1)->currentText(), "高级");
    EXPECT_EQ(Digits(4)->text(), "9999");
    EXPECT_EQ(Level(4)->currentText(), "低级");
}

TEST_F(PasswordLevels, ARowSwitchedOffShowsTheDefaults)
{
    Open({{2, 2, "4321"}});
    Switch(1, false);
    EXPECT_FALSE(Digits(1)->isEnabled());
    EXPECT_FALSE(Level(1)->isEnabled());
    EXPECT_EQ(Digits(1)->text(), "7395");
    EXPECT_EQ(Level(1)->currentText(), "低级");
    // Switching the row on again does not bring 4321 back; it starts from the defaults.
    Switch(1, true);
    EXPECT_TRUE(Digits(1)->isEnabled());
    EXPECT_TRUE(Level(1)->isEnabled());
    EXPECT_EQ(Digits(1)->text(), "7395");
    EXPECT_EQ(Level(1)->currentText(), "低级");
}

TEST_F(PasswordLevels, DigitsAreOverwrittenOneAfterTheOther)
{
    Open({{1, 1, "1234"}});
    CDigitEdit* e = Digits(0);
    Drag(e, 1, 1);
    EXPECT_EQ(Selection(e), std::make_pair(1, QString("2")));
    // The 5 replaces the selected 2 only, giving 1534, and the selection steps on to the 3, so the
    // next key carries on from there.
    QTest::keyClick(e, Qt::Key_5);
    EXPECT_EQ(e->text(), "1534");
    EXPECT_EQ(Selection(e), std::make_pair(2, QString("3")));
    QTest::keyClick(e, Qt::Key_6);
    EXPECT_EQ(e->text(), "1564");
    EXPECT_EQ(Selection(e), std::make_pair(3, QString("4")));
    // The dialog's own copy follows each edit at once, before OK. It is indexed by row.
    EXPECT_EQ(dlg->m_strPassword[0], "1564");

    // Without a selection the edit holds its four digits.
    e->setCursorPosition(2);
    QTest::keyClick(e, Qt::Key_9);
    EXPECT_EQ(e->text(), "1564");
}

TEST_F(PasswordLevels, ADraggedSelectionIsReplacedByOneDigitAndZeros)
{
    Open({{1, 1, "1234"}});
    CDigitEdit* e = Digits(0);
    // Dragging either way between digits 1 and 3 selects "23": the digit at the higher index stays
    // out.
    Drag(e, 3, 1);
    EXPECT_EQ(Selection(e), std::make_pair(1, QString("23")));
    Drag(e, 1, 3);
    EXPECT_EQ(Selection(e), std::make_pair(1, QString("23")));
    // The 7 takes the place of "23", and the 4 behind the selection becomes a zero too: 1700, not
    // 1740.
    QTest::keyClick(e, Qt::Key_7);
    EXPECT_EQ(e->text(), "1700");
    EXPECT_EQ(Selection(e), std::make_pair(2, QString("0")));
}

TEST_F(PasswordLevels, DeletedDigitsBecomeZeros)
{
    // Digits before the edit point stay and the rest turn to zeros: deleting the 2 of 1234 gives
    // 1000, and Backspace behind the 4 gives 1230. One digit is selected afterwards in each case.
    struct Case {
        int selStart, selLength;  // length 0: the caret alone
        Qt::Key key;
        const char* text;
        int selected;
    } cases[] = {
        {1, 1, Qt::Key_Backspace, "1000", 1},
        {4, 0, Qt::Key_Backspace, "1230", 3},
        {0, 0, Qt::Key_Delete, "0000", 0},
        {0, 4, Qt::Key_8, "8000", 1},
    };
    for (const Case& c : cases) {
        Open({{1, 1, "1234"}});
        CDigitEdit* e = Digits(0);
        if (c.selLength > 0)
            e->setSelection(c.selStart, c.selLength);
        else
            e->setCursorPosition(c.selStart);
        QTest::keyClick(e, c.key);
        EXPECT_EQ(e->text(), c.text) << c.text;
        EXPECT_EQ(e->selectionStart(), c.selected) << c.text;
        EXPECT_EQ(e->selectedText().size(), 1) << c.text;
    }
}

TEST_F(PasswordLevels, ALetterChangesNothing)
{
    Open({{1, 1, "1234"}});
    CDigitEdit* e = Digits(0);
    e->setSelection(1, 2);
    QTest::keyClick(e, Qt::Key_A);
    EXPECT_EQ(e->text(), "1234");
    EXPECT_EQ(Selection(e), std::make_pair(1, QString("23")));
    // A text set some other way is put back too.
    e->setText("12a4");
    EXPECT_EQ(e->text(), "1234");
    EXPECT_EQ(dlg->m_strPassword[0], "1234");
}

TEST_F(PasswordLevels, OkMakesTheRowsThePasswordsAndTheyAreSaved)
{
    const std::string before = Saved();
    Open();
    // Created after the dialog is open, so opening cannot add to the count.
    QSignalSpy levels(&doc.Events(), &CDocumentEvents::passwordLevelsChanged);
    Switch(0, true);
    // With all four digits selected, the first 0 gives 0000 and selects the second digit; the next
    // keys give 0000, 0040 and 0042.
    Digits(0)->setSelection(0, 4);
    QTest::keyClicks(Digits(0), "0042");
    Choose(Level(0), 1);
    Switch(3, true);
    Choose(Level(3), 2);
    dlg->accept();
    EXPECT_EQ(dlg->result(), IDOK);
    ASSERT_EQ(Fields(doc).m_passwords.size(), 2u);
    EXPECT_EQ(Fields(doc).m_passwords[0].id, 1);
    EXPECT_EQ(Fields(doc).m_passwords[0].level, 2);
    EXPECT_EQ(Fields(doc).m_passwords[0].text, "0042");
    EXPECT_EQ(Fields(doc).m_passwords[1].id, 4);
    EXPECT_EQ(Fields(doc).m_passwords[1].level, 3);
    EXPECT_EQ(Fields(doc).m_passwords[1].text, "7395");
    EXPECT_TRUE(doc.IsModified());
    // The highest level among the entries, here 3 from id 4. The signal carries the same number,
    // once for the whole OK.
    EXPECT_EQ(Fields(doc).m_nMaxPwdLevel, 3);
    ASSERT_EQ(levels.count(), 1);
    EXPECT_EQ(levels.front().front().toInt(), 3);
    // count 2; id 1, level 2, 42; id 4, level 3, 7395
    const std::string passwords = Bytes().U8(2).U8(1).U8(2).Le16(42).U8(4).U8(3).Le16(7395).str();
    // An empty table is a lone zero count. Two entries take nine bytes: the count, then id, level
    // and a 16-bit number each, so 0042 is written as plain 42.
    EXPECT_EQ(Saved(), WithSections(before, std::string(1, '\0'), passwords));
}

TEST_F(PasswordLevels, CancelAndAnUnchangedOkLeaveTheProject)
{
    const std::vector<PasswordEntry> kept = {{3, 2, "5555"}};
    Fields(doc).m_passwords = kept;
    const std::string before = Saved();
    Open(kept);
    // One row loses its entry and another gains one, so Cancel has both a removal and an addition
    // to drop.
    Switch(2, false);
    Switch(5, true);
    dlg->reject();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Saved(), before);

    Open(kept);
    dlg->accept();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Saved(), before);

    // Switching every row off leaves no password, and the levels fall back.
    Fields(doc).m_nMaxPwdLevel = 2;
    Open(kept);
    Switch(2, false);
    dlg->accept();
    EXPECT_TRUE(Fields(doc).m_passwords.empty());
    // The level was set to 2 beforehand, so this 0 must come from the OK.
    EXPECT_EQ(Fields(doc).m_nMaxPwdLevel, 0);
    EXPECT_TRUE(doc.IsModified());
}

// A project the file cannot hold has no saved bytes to compare: an OK that changes a table counts
// as an edit, not as "unchanged".
TEST_F(PasswordLevels, AnOkOnAProjectTheFileCannotHoldMarksIt)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"256 elements on the screen",
         [&] {
             std::vector<ElementRef> list;
             while (list.size() < 256)
                 list.push_back({ELEM_LAMP, new CLampElement});
             ProjectBuilder(doc).Screen(1).Elements(list);
         }},
        {"device name of 256 bytes", [&] { Fields(doc).m_strDevice.assign(256, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // Proves the premise of the case: the spoiled project yields no bytes at all.
        ASSERT_TRUE(ProjectFileBytes(doc, 0, 1, false).empty());
        // Clears the flag after spoiling, so that only what follows can set it. Open then empties
        // the table, which keeps the count of 1 below true for each case.
        doc.SetProjModified(false);
        Open();
        Switch(0, true);
        dlg->accept();
        ASSERT_EQ(Fields(doc).m_passwords.size(), 1u);
        EXPECT_TRUE(doc.IsModified());
    }
}

// What no row shows (ids outside 1..6, a second entry of an id) and what a row only shows (a
// number beyond four digits, a level beyond the list) stay as they are, in their places.
TEST_F(PasswordLevels, AnOkKeepsWhatTheRowsDoNotShow)
{
    const std::vector<PasswordEntry> stored = {{9, 2, "1111"}, {3, 2, "5555"}, {2, 7, "65535"}, {3, 3, "7777"}, {0, 1, "0001"}};
    Fields(doc).m_passwords = stored;
    // Matches the highest stored level, so an OK without edits has no reason to change it or to
    // signal.
    Fields(doc).m_nMaxPwdLevel = 7;
    const std::string before = Saved();
    QSignalSpy levels(&doc.Events(), &CDocumentEvents::passwordLevelsChanged);
    Open(stored);
    // 65535 is shown as 9999 and level 7 as the last combo entry, yet neither shown value may
    // replace the stored one.
    EXPECT_EQ(Digits(1)->text(), "9999");
    EXPECT_EQ(Level(1)->currentIndex(), 2);
    // Choosing the level shown and retyping the text shown are no edits.
    Choose(Level(2), 1);
    Digits(2)->setSelection(0, 1);
    QTest::keyClick(Digits(2), Qt::Key_5);
    dlg->accept();
    EXPECT_EQ(Saved(), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(levels.count(), 0);
    ASSERT_EQ(Fields(doc).m_passwords.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(Fields(doc).m_passwords[i].id, stored[i].id) << i;
        EXPECT_EQ(Fields(doc).m_passwords[i].level, stored[i].level) << i;
        EXPECT_EQ(Fields(doc).m_passwords[i].text, stored[i].text) << i;
    }

    // Row 3 switched off drops its entry only; row 2's new level goes into its entry in place,
    // its text stays; row 6 switched on is appended.
    Open(stored);
    // Only the first entry of id 3 belongs to the row; the second, 7777, survives.
    Switch(2, false);
    Choose(Level(1), 0);
    Switch(5, true);
    dlg->accept();
    EXPECT_TRUE(doc.IsModified());
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {9, 2, "1111"}, {2, 1, "65535"}, {3, 3, "7777"}, {0, 1, "0001"}, {6, 1, "7395"}};
    ASSERT_EQ(Fields(doc).m_passwords.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::make_tuple(Fields(doc).m_passwords[i].id, Fields(doc).m_passwords[i].level, Fields(doc).m_passwords[i].text), expected[i]) << i;
    // With level 7 lowered to 1, the highest is the 3 of the remaining id 3 entry, so entries that
    // no row shows count as well.
    EXPECT_EQ(Fields(doc).m_nMaxPwdLevel, 3);
}

TEST_F(PasswordLevels, StoredTextsBecomeFourDigits)
{
    // Numbers above 9999 are held to it, short ones are padded in front, and level 9 falls back to
    // the last of the three choices.
    Open({{1, 1, "65535"}, {2, 2, "7"}, {3, 9, "0001"}});
    EXPECT_EQ(Digits(0)->text(), "9999");
    EXPECT_EQ(Digits(1)->text(), "0007");
    EXPECT_EQ(Level(2)->currentIndex(), 2);
}

TEST_F(PasswordLevels, ScreenshotBesideTheTemplate)
{
    Open({{1, 1, "1234"}, {3, 3, "0420"}});
    const QPixmap shot = dlg->grab();
    EXPECT_EQ(shot.size(), QSize(352, 300));
    // The picture is written only when the variable names a folder; the size check above runs
    // either way.
    if (const QString folder = qEnvironmentVariable("QUARN_SHOTS"); !folder.isEmpty())
        shot.save(QDir(folder).filePath("dialog-209.png"));
}

}  // namespace
}  // namespace tablestest
