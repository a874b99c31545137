/*
 * Drives the address-table editor with clicks, keystrokes and command triggers, and compares the
 * grid text, the dialog's working copy m_groups, the document's m_addrGroups and the bytes of the
 * device file. A test that needs groups puts them in the document before Open(). Typing changes
 * m_groups at once; OK or the save command carries the table into the document and, from there, to
 * the file. An answer to a nested dialog must be registered with WhenShown before the Trigger that
 * opens it.
 */
#include "AddrTableFixture.h"
#include "common/DocFields.h"

#include "devices/CDeviceNameDlg.h"
#include "devices/CNewAddrGroupDlg.h"
#include "devices/CNewAddrItemDlg.h"
#include "model/CLampElement.h"
#include "model/DeviceFile.h"
#include "platform/TextCodec.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QScrollBar>

#include <csignal>
#include <set>
#include <sys/resource.h>

namespace devtest {
namespace {

using modelfx::NumberedGroup;

// Leaves the items and the last number of the saved LIST line at their defaults: EmptyGroup("D",
// 16, 1) is written as "LIST:D;16;1;1;", whose final 1 is not set here.
AddrGroup EmptyGroup(const std::string& name, int width, int coils)
{
    AddrGroup g;
    g.name = name;
    g.width = width;
    g.hasCoilCmds = coils;
    return g;
}

// Fills dialog 165 for a batch and confirms it.
void AnswerBatch(QObject* watch, const char* name, int radixId, const char* start, const char* count, const char* address,
                 const char* step)
{
    // The lambda runs after AnswerBatch has returned, once a Trigger shows the dialog, so it
    // captures by value. The char pointers are copied, not their text; the callers pass literals,
    // which live long enough.
    WhenShown<CNewAddrItemDlg>(watch, [=](CNewAddrItemDlg* d) {
        d->Check(1014)->click();
        QTest::keyClicks(d->Edit(1138), name);
        d->Radio(radixId)->click();
        QTest::keyClicks(d->Edit(1140), start);
        // keyClicks inserts at the cursor, so text already in the field is selected first and
        // replaced by the typing.
        d->Edit(1139)->selectAll();
        QTest::keyClicks(d->Edit(1139), count);
        QTest::keyClicks(d->Edit(1001), address);
        d->Edit(1142)->selectAll();
        QTest::keyClicks(d->Edit(1142), step);
        d->Button(IDOK)->click();
    });
}

// Two batches, one per group, are followed from the dialog through the grid to the file and back.
TEST_F(AddrTableFixture, BatchesWithHexAndDecimalNumbersAreSavedAsTheExpectedText)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{EmptyGroup("D", 16, 1), EmptyGroup("I", 0, 0)};
    int tableSignals = 0;
    QObject::connect(&doc.Events(), &CDocumentEvents::addressTableChanged, &watch, [&] { ++tableSignals; });
    auto dlg = Open();

    // Radio 1019 makes the start number hexadecimal: "a" counts on as DA, DB, DC, while the
    // address moves by the step, 100, 102, 104.
    AnswerBatch(&watch, "D", 1019, "a", "3", "100", "2");
    Trigger(*dlg, 32817);
    EXPECT_EQ(Column(*dlg, 1).mid(0, 4), QStringList({"DA", "DB", "DC", ""}));
    EXPECT_EQ(Column(*dlg, 2).mid(0, 3), QStringList({"100", "102", "104"}));
    EXPECT_EQ(Column(*dlg, 0).mid(0, 4), QStringList({"1", "2", "3", ""}));
    // Ten blank rows follow the elements, so three elements give 13 rows.
    EXPECT_EQ(Grid(*dlg)->GetItemCount(), 3 + 10);

    dlg->m_wndTab->setCurrentIndex(1);
    // Names count in decimal here, I0 to I19, and the addresses advance bit by bit. Element 15
    // ends the first word at 10.F and element 16 carries into 11.0.
    AnswerBatch(&watch, "I", 1018, "0", "20", "10.0", "1");
    Trigger(*dlg, 32817);
    EXPECT_EQ(Grid(*dlg)->GetItemText(15, 2), "10.F");
    EXPECT_EQ(Grid(*dlg)->GetItemText(16, 2), "11.0");

    messages.clear();
    Trigger(*dlg, 32828);
    // The first text is a question, answered Yes because the answers list is empty; the second
    // follows the write.
    EXPECT_EQ(messages, QStringList({Str(61232), Str(61235)}));
    EXPECT_GE(tableSignals, 1);  // the pages relist the stored table

    std::string items;
    // Builds the expected elements independently of the dialog: i = 17 gives "I17=11.1;", from
    // 0x10 + 17 / 16 and 17 % 16.
    for (int i = 0; i < 20; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "I%d=%x.%x;", i, 0x10 + i / 16, i % 16);
        items += buf;
    }
    const std::string expected = Header() + "LIST:D;16;1;1;\r\nDA=100;DB=102;DC=104;\r\nEND:\r\n" + "LIST:I;0;0;1;\r\n" +
                                 items + "\r\nEND:\r\n";
    EXPECT_EQ(DeviceBytes().toStdString(), expected);
    // Loading the file into a fresh document must give the same groups, so nothing is lost in the
    // text form.
    EXPECT_EQ(ReadBack(), Fields(doc).m_addrGroups.Groups());
}

TEST_F(AddrTableFixture, RenameAndReaddressInTheGridWithRefusals)
{
    // NumberedGroup makes D0, D1 and D2 at addresses 0, 1 and 2, which the final comparison relies
    // on.
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 3)};
    auto dlg = Open();
    CGridCellEdit* e = Type(*dlg, 1, 1, "D9");
    ASSERT_NE(e, nullptr);
    // ";" and "=" would end the name inside the device file; so would a leading "END:".
    QTest::keyClicks(e, ";=");
    EXPECT_EQ(e->text(), "D9");
    e->selectAll();
    QTest::keyClicks(e, " END:");
    EXPECT_EQ(e->text(), " END");
    // The editor keeps the leading blank but the stored name is trimmed. The colon therefore has
    // to be refused for " END:" too, or the trimmed name would begin with "END:".
    EXPECT_EQ(dlg->m_groups[0].items[1].name, "END");

    // A name repeated in the column is refused by a click elsewhere in the grid.
    e->selectAll();
    // A duplicate can be typed, since D0 may be the start of a longer name; it is checked when the
    // cell is left.
    QTest::keyClicks(e, "D0");
    messages.clear();
    Click(*dlg, 2, 1);
    EXPECT_EQ(messages, QStringList({Str(61389)}));
    // The refused click leaves the same editor open on row 1, so the name can be corrected there.
    ASSERT_EQ(Grid(*dlg)->Editor(), e);
    EXPECT_EQ(e->m_nRow, 1);
    e->selectAll();
    QTest::keyClicks(e, "D7");

    // The address: upper case, four hexadecimal digits in a group with coil commands.
    CGridCellEdit* a = Type(*dlg, 1, 2, "1a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Grid(*dlg)->GetItemText(1, 1), "D7");
    // From "1A" the g and the dot are dropped and 23 is taken. The next 4 would be a fifth digit
    // and changes nothing.
    QTest::keyClicks(a, "g.23");
    EXPECT_EQ(a->text(), "1A23");
    QTest::keyClicks(a, "4");
    EXPECT_EQ(a->text(), "1A23");
    EXPECT_EQ(dlg->m_groups[0].items[1].address, 0x1A23);

    // OK with the editor open ends the edit only; the next OK stores and writes.
    dlg->Button(IDOK)->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Grid(*dlg)->Editor(), nullptr);
    dlg->Button(IDOK)->click();
    EXPECT_FALSE(dlg->isVisible());
    // Row 1 carries both edits, and its neighbours must be untouched. The braces hold name,
    // address and bit.
    const std::vector<AddrItem> items = {{"D0", 0, 0}, {"D7", 0x1A23, 0}, {"D2", 2, 0}};
    EXPECT_EQ(Fields(doc).m_addrGroups[0].items, items);
    EXPECT_EQ(ReadBack(), Fields(doc).m_addrGroups.Groups());
}

TEST_F(AddrTableFixture, BitGroupsTakeAnAddressAndOneBitDigit)
{
    // Group X has bit addresses, starting at 1A.0; group M has width 0 with coil commands, so its
    // addresses are plain numbers.
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x1A, 2), NumberedGroup("M", 0, 1, 1)};
    auto dlg = Open();
    EXPECT_EQ(Column(*dlg, 2).mid(0, 2), QStringList({"1A.0", "1A.1"}));
    CGridCellEdit* a = Type(*dlg, 0, 2, "fff");
    ASSERT_NE(a, nullptr);
    QTest::keyClicks(a, "f5");  // a fifth digit needs a "." first
    EXPECT_EQ(a->text(), "FFFF");
    // ".c" gives the bit digit C. The second dot and the second digit after it are refused.
    QTest::keyClicks(a, ".c.1");
    EXPECT_EQ(a->text(), "FFFF.C");
    a->selectAll();
    // With the whole text selected, a dot would replace the address and leave nothing before it,
    // so the old text has to stay.
    QTest::keyClicks(a, ".");
    EXPECT_EQ(a->text(), "FFFF.C");
    EXPECT_EQ(dlg->m_groups[0].items[0].address, 0xFFFF);
    EXPECT_EQ(dlg->m_groups[0].items[0].bit, 0xC);

    // A tab change commits the grid; the group comes back as it was left.
    dlg->m_wndTab->setCurrentIndex(1);
    EXPECT_EQ(Column(*dlg, 2).mid(0, 1), QStringList({"0"}));
    CGridCellEdit* c = Type(*dlg, 0, 2, "5");
    ASSERT_NE(c, nullptr);
    QTest::keyClicks(c, ".");
    EXPECT_EQ(c->text(), "5");  // coils take no bit
    dlg->m_wndTab->setCurrentIndex(0);
    EXPECT_EQ(Column(*dlg, 2).mid(0, 2), QStringList({"FFFF.C", "1A.1"}));
    // The 5 was still in an open editor when the tab changed back; it must have landed in group 1,
    // not in the group now shown.
    EXPECT_EQ(dlg->m_groups[1].items[0].address, 5);
}

TEST_F(AddrTableFixture, TypingBelowTheFirstBlankRowAddsOneElementAndOkKeepsAnEmptyAddress)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 2)};
    auto dlg = Open();
    // Two elements fill rows 0 and 1. A click on row 8 is moved up to row 2, so no gap arises
    // between elements.
    Click(*dlg, 8, 1);
    CGridCellEdit* e = Grid(*dlg)->Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_nRow, 2);
    QTest::keyClicks(e, "NEW");
    // Three keystrokes must add one element, not one for each letter.
    EXPECT_EQ(dlg->m_groups[0].items.size(), 3u);
    EXPECT_EQ(Column(*dlg, 0).mid(0, 4), QStringList({"1", "2", "3", ""}));
    EXPECT_EQ(Grid(*dlg)->GetItemCount(), 3 + 10);
    // The row below is the first blank one now.
    Click(*dlg, 12, 1);
    ASSERT_NE(Grid(*dlg)->Editor(), nullptr);
    EXPECT_EQ(Grid(*dlg)->Editor()->m_nRow, 3);
    QTest::keyClicks(Grid(*dlg)->Editor(), "M");
    Grid(*dlg)->Editor()->selectAll();
    QTest::keyClick(Grid(*dlg)->Editor(), Qt::Key_Backspace);  // the name taken back
    // The element stays in the working copy without a name; it is dropped when OK stores the
    // table.
    EXPECT_EQ(dlg->m_groups[0].items.size(), 4u);

    dlg->Button(IDOK)->click();  // ends the edit
    dlg->Button(IDOK)->click();
    EXPECT_EQ(dlg->result(), IDOK);
    // NEW was never given an address and is kept with address 0, whereas the nameless fourth
    // element is gone.
    const std::vector<AddrItem> items = {{"D0", 0, 0}, {"D1", 1, 0}, {"NEW", 0, 0}};
    EXPECT_EQ(Fields(doc).m_addrGroups[0].items, items);
    EXPECT_TRUE(DeviceBytes().contains("D0=0;D1=1;NEW=0;\r\n"));
}

TEST_F(AddrTableFixture, NamesOfAnyLengthAreKeptWhole)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 1)};
    auto dlg = Open();
    Click(*dlg, 1, 1);
    CGridCellEdit* e = Grid(*dlg)->Editor();
    ASSERT_NE(e, nullptr);
    // The last character takes two bytes in GBK, so a cut by bytes or a wrong conversion would
    // show at the end of the name.
    const QString name = QString(3000, QLatin1Char('n')) + QString::fromUtf8("名");
    QGuiApplication::clipboard()->setText(name);
    e->paste();
    QTest::keyClicks(e, "x");
    // Names are held as GBK bytes: 3000 letters, 2 bytes for the Chinese character and 1 for the x
    // typed after the paste.
    EXPECT_EQ(dlg->m_groups[0].items[1].name.size(), 3000u + 2 + 1);
    messages.clear();
    Trigger(*dlg, 32828);  // ends the edit
    Trigger(*dlg, 32828);
    EXPECT_EQ(messages, QStringList({Str(61232), Str(61235)}));
    const auto back = ReadBack();
    ASSERT_EQ(back[0].items.size(), 2u);
    EXPECT_EQ(FromGbk(back[0].items[1].name), name + "x");
}

// The selection stays inside the grid and holds no row twice however long the drag scrolls.
TEST_F(AddrTableFixture, DragSelectionScrolledPastBothEndsThenDeleted)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 40)};
    auto dlg = Open();
    CGridListCtrl* g = Grid(*dlg);
    const int rows = g->GetItemCount();
    // 40 elements and the ten blank rows.
    ASSERT_EQ(rows, 50);
    Mouse(g, QEvent::MouseButtonPress, Cell(*dlg, 5, 0));
    ASSERT_EQ(g->SelRows(), std::vector<int>({5}));
    // A point 30 pixels below the viewport, with the button held, starts the downward scroll.
    Mouse(g, QEvent::MouseMove, QPoint(10, g->viewport()->height() + 30));
    EXPECT_TRUE(g->m_bScrollDown);
    // Calls the scroll step directly instead of waiting for it. There are more calls than rows, so
    // the selection gets the chance to run past the end.
    for (int i = 0; i < 80; ++i)
        g->OnAutoScroll();
    // The set drops duplicates, so equal sizes mean no row occurs twice; its first and last values
    // give the range. The selection passed in must not be empty, as both ends are dereferenced.
    const auto isClean = [rows](const std::vector<int>& sel) {
        const std::set<int> unique(sel.begin(), sel.end());
        return unique.size() == sel.size() && *unique.begin() >= 0 && *unique.rbegin() < rows;
    };
    EXPECT_TRUE(isClean(g->SelRows()));
    // Rows 5 to 49, which is 45 rows including the blank ones.
    EXPECT_EQ(g->SelRows().size(), size_t(rows - 5));
    EXPECT_EQ(g->SelRows().back(), rows - 1);
    EXPECT_LT(g->GetItemRect(rows - 1).top(), g->viewport()->height());  // scrolled to the end

    Mouse(g, QEvent::MouseMove, QPoint(10, -20));
    EXPECT_TRUE(g->m_bScrollUp);
    for (int i = 0; i < 120; ++i)
        g->OnAutoScroll();
    EXPECT_TRUE(isClean(g->SelRows()));
    // Dragging back past the anchor gives up the rows below it. The list runs from the anchor, row
    // 5, to row 0, in the order the drag reached them.
    EXPECT_EQ(g->SelRows(), std::vector<int>({5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(g->GetTopIndex(), 0);
    Mouse(g, QEvent::MouseButtonRelease, QPoint(10, -20));
    EXPECT_FALSE(g->IsDragging());
    g->OnAutoScroll();  // no drag: nothing grows
    EXPECT_EQ(g->SelRows().size(), 6u);

    messages.clear();
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(messages, QStringList({Str(61286)}));
    // Six of the 40 elements go, D0 to D5. D6 moves to row 0 and the numbers in column 0 start
    // again at 1.
    ASSERT_EQ(dlg->m_groups[0].items.size(), 34u);
    EXPECT_EQ(dlg->m_groups[0].items.front().name, "D6");
    EXPECT_EQ(g->GetItemText(0, 1), "D6");
    EXPECT_EQ(g->GetItemText(0, 0), "1");
    EXPECT_TRUE(g->SelRows().empty());
    // The document's copy of the table being edited has to follow the deletion.
    EXPECT_EQ(doc.DeviceDialogs().editAddrGroups, dlg->m_groups);
}

TEST_F(AddrTableFixture, ClickSelectionsDeleteTheirElementsOnce)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 10)};
    auto dlg = Open();
    messages.clear();
    dlg->OnDeleteItem();
    // With nothing selected there is a message and no question.
    EXPECT_EQ(messages, QStringList({Str(61287)}));

    Click(*dlg, 5, 0);
    Click(*dlg, 3, 0, Qt::ControlModifier);
    Click(*dlg, 12, 0, Qt::ControlModifier);  // a blank row
    Click(*dlg, 7, 0, Qt::ControlModifier);
    Click(*dlg, 7, 0, Qt::ControlModifier);   // taken back
    // The rows stand in the order of the clicks, and row 7 is out again after its second click.
    EXPECT_EQ(Grid(*dlg)->SelRows(), std::vector<int>({5, 3, 12}));
    // One No is queued, so the first deletion is declined and the second gets the default Yes.
    answers = {QMessageBox::No};
    dlg->OnDeleteItem();
    EXPECT_EQ(dlg->m_groups[0].items.size(), 10u);
    dlg->OnDeleteItem();
    std::vector<std::string> names;
    for (const AddrItem& it : dlg->m_groups[0].items)
        names.push_back(it.name);
    // D3 and D5 are gone and the blank row 12 counts for nothing. Had removing one row shifted the
    // other, a neighbour such as D4 or D6 would be missing.
    EXPECT_EQ(names, std::vector<std::string>({"D0", "D1", "D2", "D4", "D6", "D7", "D8", "D9"}));

    // Shift from the anchor: rows 4 to 7 of the eight left.
    Click(*dlg, 7, 0);
    Click(*dlg, 4, 0, Qt::ShiftModifier);
    // The anchor is row 7 and the click goes upward, yet the range is listed in ascending order.
    EXPECT_EQ(Grid(*dlg)->SelRows(), std::vector<int>({4, 5, 6, 7}));
    // A click in a cell empties the selection.
    Click(*dlg, 0, 1);
    EXPECT_TRUE(Grid(*dlg)->SelRows().empty());
}

TEST_F(AddrTableFixture, NewGroupsOfEachWidth)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->m_wndTab->count(), 0);
    EXPECT_EQ(Grid(*dlg)->GetItemCount(), 0);
    EXPECT_TRUE(Enabled(*dlg, 32821));
    // These commands need a group to work on and are disabled while there is no tab.
    for (int id : {32817, 32822, 32835})
        EXPECT_FALSE(Enabled(*dlg, id)) << id;
    for (int id : {32828, 32827, 2})
        EXPECT_TRUE(Enabled(*dlg, id)) << id;

    struct Case {
        const char* name;
        int width;  // combo entry
        int radio;  // 1179 or 1180
        const char* step;
    };
    // Combo entries 0, 1 and 2 stand for widths 0, 16 and 32. The radio matters for width 0 only,
    // where it separates X, without coil commands, from M, with them.
    for (const Case& c : {Case{"X", 0, 1180, ""}, Case{"M", 0, 1179, ""}, Case{"D", 1, 1179, ""}, Case{"DL", 2, 1179, "1"}}) {
        WhenShown<CNewAddrGroupDlg>(&watch, [c](CNewAddrGroupDlg* d) {
            QTest::keyClicks(d->Edit(1209), c.name);
            d->Combo(1172)->setCurrentIndex(c.width);
            // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user,
            // so the signal is sent by hand.
            emit d->Combo(1172)->activated(c.width);
            if (c.width == 0)
                d->Radio(c.radio)->click();
            if (*c.step) {
                d->Edit(1254)->selectAll();
                QTest::keyClicks(d->Edit(1254), c.step);
            }
            d->Button(IDOK)->click();
        });
        Trigger(*dlg, 32821);
        // A new group is appended as the last tab and becomes the current one, and the document
        // remembers that tab.
        EXPECT_EQ(dlg->m_wndTab->currentIndex(), dlg->m_wndTab->count() - 1);
        EXPECT_EQ(dlg->m_wndTab->tabText(dlg->m_wndTab->currentIndex()), c.name);
        EXPECT_EQ(doc.DeviceDialogs().addrTab, dlg->m_wndTab->count() - 1);
        EXPECT_EQ(Grid(*dlg)->GetItemCount(), 10);
    }
    // The fields are items, name, coil commands, width and a last number, which is 1 even where no
    // text was typed for it.
    const std::vector<AddrGroup> expected = {
        {{}, "X", 0, 0, 1}, {{}, "M", 1, 0, 1}, {{}, "D", 1, 16, 1}, {{}, "DL", 1, 32, 1}};
    EXPECT_EQ(dlg->m_groups, expected);
    EXPECT_EQ(doc.DeviceDialogs().editAddrGroups, expected);
    for (int id : {32817, 32822, 32835})
        EXPECT_TRUE(Enabled(*dlg, id)) << id;

    // Elements typed into the new bit group take a bit.
    dlg->m_wndTab->setCurrentIndex(0);
    Type(*dlg, 0, 1, "X0");
    Type(*dlg, 0, 2, "20.7");
    dlg->Button(IDOK)->click();
    dlg->Button(IDOK)->click();
    EXPECT_EQ(dlg->result(), IDOK);
    // A group without elements still writes its LIST and END lines, with an empty line between
    // them.
    EXPECT_TRUE(DeviceBytes().contains("LIST:X;0;0;1;\r\nX0=20.7;\r\nEND:\r\nLIST:M;0;1;1;\r\n\r\nEND:\r\n"));
    EXPECT_EQ(ReadBack(), Fields(doc).m_addrGroups.Groups());
}

TEST_F(AddrTableFixture, DeletingGroupsShowsGroupZero)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("A", 16, 1, 1), NumberedGroup("B", 16, 1, 2), NumberedGroup("C", 16, 1, 3)};
    auto dlg = Open();
    dlg->m_wndTab->setCurrentIndex(2);
    // The queued No keeps all three groups; the next Trigger finds the list empty and gets Yes.
    answers = {QMessageBox::No};
    Trigger(*dlg, 32822);
    EXPECT_EQ(dlg->m_groups.size(), 3u);
    Trigger(*dlg, 32822);
    EXPECT_EQ(dlg->m_wndTab->count(), 2);
    // The last tab was deleted, so its neighbour would be index 1; the editor goes to group 0
    // instead.
    EXPECT_EQ(dlg->m_wndTab->currentIndex(), 0);
    EXPECT_EQ(Column(*dlg, 1).mid(0, 1), QStringList({"A0"}));
    dlg->m_wndTab->setCurrentIndex(1);
    Trigger(*dlg, 32822);
    Trigger(*dlg, 32822);
    EXPECT_EQ(dlg->m_wndTab->count(), 0);
    EXPECT_EQ(Grid(*dlg)->GetItemCount(), 0);
    EXPECT_TRUE(Enabled(*dlg, 32821));
    EXPECT_FALSE(Enabled(*dlg, 32822));
    EXPECT_FALSE(Enabled(*dlg, 32817));
    dlg->Button(IDOK)->click();
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_TRUE(Fields(doc).m_addrGroups.empty());
    // Without groups the file ends after the header's [ADDRESS] line.
    EXPECT_EQ(DeviceBytes().toStdString(), Header());
}

TEST_F(AddrTableFixture, SaveWritesOnlyAModifiedTableAndACommandFirstEndsAnEdit)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 2)};
    // A bound lamp hears of the stored table; its binding stays.
    auto* lamp = new CLampElement;
    lamp->m_strGroup = "D";
    lamp->m_strName = "D1";
    // The lamp is bound by group and element name to D1, which this test never renames in the
    // stored table.
    AddElementTo(doc, doc.GetScreens().front().number, {ELEM_LAMP, lamp});
    std::vector<CElement*> changed;
    QObject::connect(&doc.Events(), &CDocumentEvents::elementChanged, &watch, [&](CElement* e) { changed.push_back(e); });

    auto dlg = Open();
    messages.clear();
    Trigger(*dlg, 32828);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFile::exists(UserDevicePath("TCommunication.add")));
    // Nothing was modified, so there is no question and no file, but the bound lamp is still told
    // of the stored table.
    EXPECT_EQ(changed, std::vector<CElement*>({lamp}));
    EXPECT_EQ(lamp->m_strName, "D1");

    CGridCellEdit* e = Type(*dlg, 0, 1, "Z");
    ASSERT_NE(e, nullptr);
    // With an editor open the command only ends the edit, as OK does, so saving takes a second
    // Trigger.
    Trigger(*dlg, 32828);
    EXPECT_EQ(Grid(*dlg)->Editor(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    answers = {QMessageBox::No};
    Trigger(*dlg, 32828);
    EXPECT_EQ(messages, QStringList({Str(61232)}));
    EXPECT_EQ(Fields(doc).m_addrGroups[0].items[0].name, "Z");  // stored, not written
    EXPECT_FALSE(QFile::exists(UserDevicePath("TCommunication.add")));
    // The earlier No did not clear the modified state: the same command asks again and this time,
    // on Yes, writes.
    Trigger(*dlg, 32828);
    EXPECT_TRUE(DeviceBytes().contains("Z=0;D1=1;"));

    // Cancel after Save keeps what Save stored and wrote.
    Type(*dlg, 1, 1, "Y");
    // Y was typed into the working copy alone, so Cancel drops it and the document still has D1.
    dlg->Button(IDCANCEL)->click();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_EQ(Fields(doc).m_addrGroups[0].items[1].name, "D1");
    EXPECT_TRUE(DeviceBytes().contains("Z=0;D1=1;"));
}

TEST_F(AddrTableFixture, SaveAsRefusesNamesThatNameNoNewDeviceFile)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 2)};
    // Names in this list count as taken, which is why "Modbus RTU" is refused below like the
    // device's own name.
    doc.DeviceDialogs().deviceNames = {"T", "Modbus RTU"};
    auto dlg = Open();
    const QStringList before = AllFiles();
    QStringList refusals;
    WhenShown<CDeviceNameDlg>(&watch, [&](CDeviceNameDlg* d) {
        EXPECT_EQ(d->Edit(1000)->text(), "T");
        for (const char* name : {"T", "a/b", "../x", "c:x", "  ", "Modbus RTU"}) {
            messages.clear();
            d->Edit(1000)->setText(name);
            d->Button(IDOK)->click();
            EXPECT_TRUE(d->isVisible()) << name;
            // Messages are cleared for each name and then appended, so a name that raised two
            // messages or none would break the comparison.
            refusals << messages;
        }
        d->Button(IDCANCEL)->click();
    });
    Trigger(*dlg, 32827);
    // In order: a taken name, three names with a slash or colon, one of blanks only, and another
    // taken name.
    EXPECT_EQ(refusals, QStringList({Str(61282), Str(61327), Str(61327), Str(61327), Str(61281), Str(61282)}));
    EXPECT_EQ(AllFiles(), before);

    WhenShown<CDeviceNameDlg>(&watch, [](CDeviceNameDlg* d) {
        // The blanks around the name are trimmed, so the file is the one for "Copy".
        d->Edit(1000)->setText(" Copy ");
        d->Button(IDOK)->click();
    });
    messages.clear();
    Trigger(*dlg, 32827);
    EXPECT_EQ(messages, QStringList({Str(61235)}));
    // Saving under another name writes a copy; the document stays with device T.
    EXPECT_EQ(Fields(doc).m_strDevice, "T");
    EXPECT_EQ(DeviceBytes("Copy").toStdString(), Header() + "LIST:D;16;1;1;\r\nD0=0;D1=1;\r\nEND:\r\n");
    // The name just written is taken now.
    WhenShown<CDeviceNameDlg>(&watch, [&](CDeviceNameDlg* d) {
        messages.clear();
        d->Edit(1000)->setText("Copy");
        d->Button(IDOK)->click();
        EXPECT_EQ(messages, QStringList({Str(61282)}));
        d->Button(IDCANCEL)->click();
    });
    Trigger(*dlg, 32827);
}

TEST_F(AddrTableFixture, AReadOnlyDeviceShowsItsTableAndEditsNothing)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 3)};
    // Overrides the 1 set by the fixture, and must come before Open() so that the dialog starts
    // out read-only.
    Fields(doc).m_nCanEdit = 0;
    auto dlg = Open();
    for (int id : {32821, 32817, 32822, 32835})
        EXPECT_FALSE(Enabled(*dlg, id)) << id;
    for (int id : {32828, 32827, 2})
        EXPECT_TRUE(Enabled(*dlg, id)) << id;
    EXPECT_EQ(Column(*dlg, 1).mid(0, 3), QStringList({"D0", "D1", "D2"}));
    // Neither a click on a name nor one on the number column has an effect: no editor opens and no
    // row is selected.
    Click(*dlg, 1, 1);
    Click(*dlg, 1, 0);
    EXPECT_EQ(Grid(*dlg)->Editor(), nullptr);
    EXPECT_TRUE(Grid(*dlg)->SelRows().empty());
    messages.clear();
    QTest::keyClick(Grid(*dlg), Qt::Key_Delete);
    // Called directly as well, since the disabled command would not reach it. An editable table
    // would answer an empty selection with a message; here there is none.
    dlg->OnDeleteItem();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dlg->m_groups[0].items.size(), 3u);
}

TEST_F(AddrTableFixture, AFailedWriteKeepsTheOldFileAndTheDialogOpen)
{
    // 300 elements make the file longer than 2000 bytes, well over the limit of 1000 set below, so
    // the write has to fail part way.
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 300)};
    ASSERT_TRUE(doc.WriteAddressTable(DeviceFile::DeviceWritePath("T")));
    const QByteArray old = DeviceBytes();
    auto dlg = Open();
    ASSERT_GT(old.size(), 2000);
    Type(*dlg, 0, 1, "Q");

    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit low = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    low.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &low);
    messages.clear();
    dlg->Button(IDOK)->click();  // ends the edit
    dlg->Button(IDOK)->click();
    // The limit is lifted before the old signal handling returns and before the checks run, so
    // later writes are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(messages, QStringList({Str(61250), Str(61234)}));
    EXPECT_TRUE(dlg->isVisible());
    // The old file must be whole, not replaced by the first 1000 bytes of the new one.
    EXPECT_EQ(DeviceBytes(), old);
    EXPECT_EQ(Fields(doc).m_addrGroups[0].items[0].name, "Q");  // the document holds the new table
}

}  // namespace
}  // namespace devtest
