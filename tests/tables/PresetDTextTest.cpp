// The preset dynamic-text editor: its element chooser, its list and cell editor, driven as the
// user does, and the records it keeps.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "common/TableFixture.h"
#include "pages/CDynTextList.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "tables/CPresetDTextDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace presetdtexttest {
namespace {

using modelfx::BitGroup;
using modelfx::NumberedGroup;
using modelfx::PresetDTextOf;
using Entries = std::vector<std::pair<int, std::string>>;  // (value, text)

Entries EntriesOf(const PreSetDTextRecord& r)
{
    Entries out;
    for (int i = 0; i < r.count; ++i)
        out.emplace_back(r.values[size_t(i)], r.texts[size_t(i)]);
    return out;
}

class PresetDText : public ::testing::Test {
protected:
    PresetDText()
    {
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{BitGroup("X", 0x10, 4), NumberedGroup("M", 0, 1, 4), NumberedGroup("D", 16, 1, 8),
                                                  NumberedGroup("W", 16, 1, 3)};
    }
    void Open()
    {
        dlg = std::make_unique<CPresetDTextDlg>(&doc);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    void Choose(int id, int row) { testcommon::Choose(*dlg, id, row); }
    void ChooseType(bool word) { Choose(1131, word ? 1 : 0); }
    // Picks `name` from the element list as a click on it does.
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
    CDynTextList* List() const { return dlg->List(); }
    CDynTextCellEdit* Editor() const { return List()->m_pEdit; }
    QString Cell(int row, int column) const { return List()->CellText(row, column); }
    void ClickCell(int row, int column)
    {
        List()->scrollToItem(List()->item(row, column));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(List()->item(row, column)).center());
    }
    // Types `keys` into the cell, replacing what it holds.
    void Type(int row, int column, const QString& keys)
    {
        ClickCell(row, column);
        ASSERT_NE(Editor(), nullptr);
        Editor()->selectAll();
        QTest::keyClicks(Editor(), keys);
    }
    // Puts `text` into the cell's editor at once, as a paste does.
    void Paste(int row, int column, const QString& text)
    {
        ClickCell(row, column);
        ASSERT_NE(Editor(), nullptr);
        Editor()->setText(text);
    }
    void EndEdit() { List()->EndEdit(); }
    std::vector<std::pair<QString, QString>> ShownRows(int rows) const
    {
        std::vector<std::pair<QString, QString>> out;
        for (int r = 0; r < rows; ++r)
            out.emplace_back(Cell(r, 1), Cell(r, 2));
        return out;
    }
    int Format() const { return dlg->Combo(1257)->currentIndex(); }

    CKelmTextDoc doc;
    std::unique_ptr<CPresetDTextDlg> dlg;
    std::vector<QString> messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages.push_back(r.text);
        return QMessageBox::Ok;
    }};
};

TEST_F(PresetDText, OpensOnTheFirstBitElement)
{
    Open();
    EXPECT_EQ(dlg->Combo(1131)->count(), 2);
    EXPECT_EQ(dlg->Combo(1131)->currentText(), LoadStr(61298));
    EXPECT_EQ(dlg->Combo(1256)->count(), 2);  // the bit groups X and M
    EXPECT_EQ(dlg->Combo(1256)->currentText(), "X");
    EXPECT_EQ(dlg->Combo(1089)->currentText(), "X0");
    EXPECT_EQ(dlg->Combo(1257)->currentText(), QString::fromUtf8("无符号"));
    EXPECT_EQ(List()->rowCount(), 32);
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(List()->m_bBitElement, 1);
    EXPECT_EQ(List()->m_nValueMode, 1);
}

// A record is shown in its own notation; a notation change rewrites the values and is kept
// by the record.
TEST_F(PresetDText, ValuesAreWrittenInTheNotationShown)
{
    Fields(doc).m_presetDTexts = {PresetDTextOf("D", 3, 0, 0, {{255, "LOW"}, {0xFFFF, "ALL"}})};
    Open();
    ChooseType(true);
    EXPECT_EQ(dlg->Combo(1089)->currentText(), "D0");
    EXPECT_EQ(Format(), 1);
    EXPECT_EQ(Cell(0, 1), "");
    ChooseElement("D3");
    EXPECT_EQ(ShownRows(3), (std::vector<std::pair<QString, QString>>{{"FF", "LOW"}, {"FFFF", "ALL"}, {"", ""}}));
    EXPECT_EQ(Format(), 0);
    EXPECT_EQ(List()->m_nValueMode, 3);
    Choose(1257, 1);
    EXPECT_EQ(ShownRows(2), (std::vector<std::pair<QString, QString>>{{"255", "LOW"}, {"65535", "ALL"}}));
    Choose(1257, 2);
    EXPECT_EQ(ShownRows(2), (std::vector<std::pair<QString, QString>>{{"255", "LOW"}, {"-1", "ALL"}}));
    EXPECT_EQ(List()->m_nValueMode, 2);
    ASSERT_EQ(dlg->m_records.size(), 1u);
    EXPECT_EQ(dlg->m_records[0].valueFormat, 2);
    EXPECT_EQ(EntriesOf(dlg->m_records[0]), (Entries{{255, "LOW"}, {65535, "ALL"}}));
    Choose(1257, 0);
    EXPECT_EQ(Cell(1, 1), "FFFF");
}

// The filled rows, in order and without gaps, become the record when the element is left;
// OK gives the table to the document.
TEST_F(PresetDText, FilledRowsAreStoredWhenTheElementIsLeft)
{
    Open();
    ChooseType(true);
    ChooseElement("D1");
    Type(3, 1, "12");
    Type(3, 2, "TWELVE");
    Type(7, 1, "70");
    Type(7, 2, "SEVENTY");
    Type(5, 1, "5");  // a value without a text is not stored
    EndEdit();
    EXPECT_TRUE(dlg->m_records.empty());
    ChooseElement("D2");
    ASSERT_EQ(dlg->m_records.size(), 1u);
    const PreSetDTextRecord& r = dlg->m_records[0];
    EXPECT_EQ(r.groupName, "D");
    EXPECT_EQ(r.address, 1);
    EXPECT_EQ(r.bit, 0);
    EXPECT_EQ(r.valueFormat, 1);
    EXPECT_EQ(EntriesOf(r), (Entries{{12, "TWELVE"}, {70, "SEVENTY"}}));
    EXPECT_EQ(Cell(3, 1), "");

    // Back on D1: the rows come back one after the other.
    ChooseElement("D1");
    EXPECT_EQ(ShownRows(2), (std::vector<std::pair<QString, QString>>{{"12", "TWELVE"}, {"70", "SEVENTY"}}));
    EXPECT_TRUE(Fields(doc).m_presetDTexts.empty());
    dlg->Button(IDOK)->click();
    EXPECT_EQ(dlg->result(), IDOK);
    ASSERT_EQ(Fields(doc).m_presetDTexts.size(), 1u);
    EXPECT_EQ(EntriesOf(Fields(doc).m_presetDTexts[0]), (Entries{{12, "TWELVE"}, {70, "SEVENTY"}}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PresetDText, OkStoresTheShownElementAndCancelDropsEverything)
{
    const std::vector<PreSetDTextRecord> table = {PresetDTextOf("W", 1, 0, 1, {{1, "ONE"}})};
    Fields(doc).m_presetDTexts = table;
    Open();
    ChooseType(true);
    ChooseElement("D4");
    Type(0, 1, "9");
    Type(0, 2, "NINE");
    dlg->Button(IDCANCEL)->click();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_EQ(Fields(doc).m_presetDTexts.size(), 1u);
    EXPECT_FALSE(doc.IsModified());

    // Nothing changed: OK leaves the flag alone.
    Open();
    dlg->Button(IDOK)->click();
    EXPECT_FALSE(doc.IsModified());

    Open();
    ChooseType(true);
    ChooseElement("D4");
    Type(0, 1, "9");
    Type(0, 2, "NINE");
    dlg->Button(IDOK)->click();
    ASSERT_EQ(Fields(doc).m_presetDTexts.size(), 2u);
    EXPECT_EQ(Fields(doc).m_presetDTexts[1].address, 4);
    EXPECT_EQ(EntriesOf(Fields(doc).m_presetDTexts[1]), (Entries{{9, "NINE"}}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PresetDText, EmptiedRowsRemoveTheRecordAndAnUnfilledElementGetsNone)
{
    Fields(doc).m_presetDTexts = {PresetDTextOf("D", 2, 0, 1, {{1, "A"}, {2, "B"}}), PresetDTextOf("W", 0, 0, 1, {{5, "W"}})};
    Open();
    ChooseType(true);
    ChooseElement("D5");
    ChooseElement("D2");
    Paste(0, 2, "");
    Paste(1, 1, "");
    EndEdit();
    ChooseElement("D5");
    ASSERT_EQ(dlg->m_records.size(), 1u);
    EXPECT_EQ(dlg->m_records[0].groupName, "W");

    // A notation change on an element without rows keeps no record: it shows 无符号 again.
    ChooseElement("D6");
    Choose(1257, 0);
    EXPECT_EQ(dlg->m_records.size(), 1u);
    ChooseElement("D7");
    ChooseElement("D6");
    EXPECT_EQ(Format(), 1);
}

TEST_F(PresetDText, ValuesOutsideTheNotationComeBackToTheLastAccepted)
{
    Fields(doc).m_presetDTexts = {PresetDTextOf("D", 0, 0, 0, {{0xFF, "A"}})};
    Open();
    ChooseType(true);
    struct Case {
        int format;
        const char* refused;
        const char* accepted;
    };
    for (const Case& c : {Case{0, "10000", "FFFF"}, Case{2, "-32769", "-32768"}, Case{1, "65536", "65535"}}) {
        SCOPED_TRACE(c.refused);
        Choose(1257, c.format);
        const QString before = Cell(0, 1);
        Paste(0, 1, c.refused);
        EXPECT_EQ(Editor()->text(), before);
        EXPECT_EQ(Cell(0, 1), before);
        Paste(0, 1, c.accepted);
        EXPECT_EQ(Cell(0, 1), c.accepted);
        // A keystroke too many comes back to what the keys before it gave.
        Type(0, 1, QString(c.accepted) + "0");
        EXPECT_EQ(Cell(0, 1), c.accepted);
        EndEdit();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PresetDText, TextsAreHeldTo24Bytes)
{
    Open();
    ChooseType(true);
    Type(0, 1, "1");
    const QString twelve = QString::fromUtf8("一二三四五六七八九十百千");  // 24 bytes
    Paste(0, 2, twelve);
    EXPECT_EQ(Cell(0, 2), twelve);
    Paste(0, 2, twelve + "x");
    EXPECT_EQ(Editor()->text(), twelve);
    EXPECT_EQ(Cell(0, 2), twelve);
    EndEdit();
    ChooseElement("D1");
    ASSERT_EQ(dlg->m_records.size(), 1u);
    EXPECT_EQ(dlg->m_records[0].texts[0], ToGbk(twelve));
}

TEST_F(PresetDText, BitElementOffersTheTextsOfRowsZeroAndOne)
{
    Open();
    ClickCell(0, 1);  // values are fixed
    EXPECT_EQ(Editor(), nullptr);
    ClickCell(2, 2);
    EXPECT_EQ(Editor(), nullptr);
    ClickCell(1, 2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Cell(1, 1), "1");
    QTest::keyClicks(Editor(), "ON");
    Type(0, 2, "OFF");
    EndEdit();
    ChooseElement("X2");
    ASSERT_EQ(dlg->m_records.size(), 1u);
    EXPECT_EQ(dlg->m_records[0].address, 0x10);
    EXPECT_EQ(dlg->m_records[0].bit, 0);
    EXPECT_EQ(EntriesOf(dlg->m_records[0]), (Entries{{0, "OFF"}, {1, "ON"}}));
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(1, 1), "");

    // A bit without coil commands is keyed by its bit; a coil by bit 0.
    Type(0, 2, "LOW");
    EndEdit();
    Choose(1256, 1);  // M
    EXPECT_EQ(dlg->Combo(1089)->currentText(), "M0");
    ASSERT_EQ(dlg->m_records.size(), 2u);
    EXPECT_EQ(dlg->m_records[1].bit, 2);
    Type(0, 2, "COIL");
    EndEdit();
    ChooseElement("M3");
    EXPECT_EQ(dlg->m_records[2].groupName, "M");
    EXPECT_EQ(dlg->m_records[2].address, 0);
    EXPECT_EQ(dlg->m_records[2].bit, 0);

    // Down in the text of row 0 moves to row 1 and gives it its value; no further.
    ClickCell(0, 2);
    QTest::keyClick(Editor(), Qt::Key_Down);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Row(), 1);
    EXPECT_EQ(Cell(1, 1), "1");
    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(Editor()->Row(), 1);
}

TEST_F(PresetDText, WordElementWantsAValueBeforeItsText)
{
    Open();
    ChooseType(true);
    ClickCell(4, 2);
    EXPECT_EQ(Editor(), nullptr);
    ClickCell(4, 1);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), "8");
    // Down and Up move the editor in its column; a text cell below a row without a value refuses.
    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(Editor()->Row(), 5);
    QTest::keyClick(Editor(), Qt::Key_Up);
    EXPECT_EQ(Editor()->Row(), 4);
    ClickCell(4, 2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Column(), 2);
    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(Editor()->Row(), 4);
}

TEST_F(PresetDText, DuplicateValueIsReportedAndNoOtherEditorOpens)
{
    Open();
    ChooseType(true);
    Type(0, 1, "3");
    Type(1, 1, "3");
    ClickCell(2, 1);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(messages, std::vector<QString>{LoadStr(61379)});
}

TEST_F(PresetDText, ReselectingTheShownElementNeitherStoresNorLoads)
{
    Open();
    ChooseType(true);
    Type(0, 1, "1");
    Type(0, 2, "A");
    EndEdit();
    ChooseElement("D0");
    EXPECT_TRUE(dlg->m_records.empty());
    EXPECT_EQ(Cell(0, 2), "A");
}

TEST_F(PresetDText, TypingAnElementNameOpensTheListAndTheCloseUpLoadsIt)
{
    Fields(doc).m_presetDTexts = {PresetDTextOf("D", 6, 0, 1, {{6, "SIX"}})};
    Open();
    ChooseType(true);
    auto* combo = dlg->Item<CComboBox>(1089);
    QLineEdit* edit = combo->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "D");
    EXPECT_FALSE(combo->IsDroppedDown());
    QTest::keyClicks(edit, "6");
    ASSERT_TRUE(combo->IsDroppedDown());
    EXPECT_EQ(combo->currentIndex(), 6);
    EXPECT_EQ(combo->count(), 8);
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_EQ(Cell(0, 2), "");  // nothing loaded before the list closes
    combo->hidePopup();
    EXPECT_EQ(dlg->m_strShownElement, "D6");
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(Cell(0, 2), "SIX");
}

TEST_F(PresetDText, TypeWithoutGroupsKeepsTheShownElement)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 8)};
    Open();
    EXPECT_EQ(dlg->Combo(1131)->currentIndex(), 1);
    EXPECT_EQ(dlg->Combo(1089)->currentText(), "D0");
    ChooseType(false);
    EXPECT_EQ(dlg->Combo(1256)->count(), 0);
    EXPECT_EQ(dlg->Combo(1089)->count(), 0);
    EXPECT_EQ(dlg->m_strShownElement, "D0");
    EXPECT_EQ(Cell(0, 1), "0");
}

// A record may hold 50 entries: the list shows 32 and the other 18 stay in the record.
TEST_F(PresetDText, EntriesBeyondTheRowsAreKeptWhenStoring)
{
    Entries fifty;
    for (int i = 0; i < 50; ++i)
        fifty.emplace_back(100 + i, "T" + std::to_string(i));
    Fields(doc).m_presetDTexts = {PresetDTextOf("D", 0, 0, 1, fifty)};
    Open();
    ChooseType(true);
    EXPECT_EQ(Cell(31, 1), "131");
    Type(0, 2, "FIRST");
    EndEdit();
    dlg->Button(IDOK)->click();
    ASSERT_EQ(Fields(doc).m_presetDTexts.size(), 1u);
    Entries expected = fifty;
    expected[0].second = "FIRST";
    EXPECT_EQ(EntriesOf(Fields(doc).m_presetDTexts[0]), expected);

    // Emptying the shown rows keeps the record with the hidden ones.
    Open();
    ChooseType(true);
    for (int r = 0; r < 32; ++r)
        List()->SetCellText(r, 2, QString());
    ChooseElement("D1");
    ASSERT_EQ(dlg->m_records.size(), 1u);
    EXPECT_EQ(EntriesOf(dlg->m_records[0]), Entries(fifty.begin() + 32, fifty.end()));
}

// A preset file may hold any byte as the notation: it is shown as one of the three the combo
// has, kept while the element is only shown, and stored as shown once an entry is edited.
TEST_F(PresetDText, NotationOfARecordIsHeldToTheCombosEntries)
{
    Fields(doc).m_presetDTexts = {PresetDTextOf("D", 0, 0, 7, {{0xFFFF, "MINUS"}})};
    Open();
    ChooseType(true);
    EXPECT_EQ(Format(), 2);
    EXPECT_EQ(dlg->m_nShownFormat, 2);
    EXPECT_EQ(List()->m_nValueMode, 2);
    EXPECT_EQ(Cell(0, 1), "-1");
    ChooseElement("D1");
    EXPECT_EQ(dlg->m_records[0].valueFormat, 7);
    ChooseElement("D0");
    Type(0, 2, "LESS");
    EndEdit();
    ChooseElement("D1");
    EXPECT_EQ(dlg->m_records[0].valueFormat, 2);
    EXPECT_EQ(EntriesOf(dlg->m_records[0]), (Entries{{0xFFFF, "LESS"}}));
}

// Showing a record and leaving it changes nothing, also where the list cannot show the record
// as it is (a bit element's first value, an entry without text, a notation byte beyond the
// combo's): OK finds the table as it was.
TEST_F(PresetDText, BrowsingChangesNoRecord)
{
    const std::vector<PreSetDTextRecord> stored = {
        PresetDTextOf("D", 0, 0, 2, {{0xFFFF, "MINUS"}, {7, "SEVEN"}}),
        PresetDTextOf("X", 0x10, 1, 9, {{5, "FIVE"}, {1, "ON"}}),
        PresetDTextOf("D", 1, 0, 0, {{3, ""}, {4, "FOUR"}}),
        PresetDTextOf("D", 1, 0, 1, {{8, "LATER"}}),
    };
    Fields(doc).m_presetDTexts = stored;
    Open();
    ChooseElement("X1");
    EXPECT_EQ(Cell(0, 1), "0");
    ChooseElement("X2");
    ChooseType(true);
    EXPECT_EQ(Cell(0, 1), "-1");
    ChooseElement("D1");
    Choose(1257, Format());  // the notation shown, chosen again
    ChooseElement("D2");
    ChooseElement("D0");
    dlg->Button(IDOK)->click();
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(Fields(doc).m_presetDTexts.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(Fields(doc).m_presetDTexts[i].valueFormat, stored[i].valueFormat) << i;
        EXPECT_EQ(EntriesOf(Fields(doc).m_presetDTexts[i]), EntriesOf(stored[i])) << i;
    }
}

TEST_F(PresetDText, Screenshot)
{
    Fields(doc).m_presetDTexts = {PresetDTextOf("D", 0, 0, 1, {{0, "STOP"}, {1, "RUN"}, {2, ToGbk(QString::fromUtf8("故障"))}})};
    Open();
    ChooseType(true);
    const QPixmap shot = dlg->grab();
    EXPECT_EQ(shot.size(), QSize(540, 428));
    if (const QString dir = qEnvironmentVariable("QUARN_SHOTS"); !dir.isEmpty())
        shot.save(QDir(dir).filePath("dialog-238.png"));
}

}  // namespace
}  // namespace presetdtexttest
