/*
 * Drives the lamp's property page through its controls and checks three things after each edit:
 * the element, the text shown and the document's modified flag. The fixture binds a 16 x 16 lamp
 * to a real page, and the tests then type, click and choose by control id. An accepted edit goes
 * straight to the element, while a refused one leaves the element as it was. Because binding
 * itself can modify the document, tests that watch the flag clear it first.
 */
#include "PagesFixture.h"
#include "common/DocFields.h"

#include "model/CLampElement.h"
#include "pages/CLampPropDlg.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"

namespace pagefx {
namespace {

class LampPage : public PageTest {
protected:
    // The order matters: the lamp needs its type before the combos are filled, and Bind comes last
    // because it completes the empty group and name from the table.
    LampPage() : page(&doc, &host)
    {
        page.Create();
        lamp = Add(new CLampElement, ELEM_LAMP);
        lamp->SetSize(16, 16);
        lamp->m_strType = LoadStrGbk(61298);
        page.FillTypeAndGroupCombos();
        page.Bind(lamp);
    }
    CLampPropDlg page;
    CLampElement* lamp = nullptr;
};

TEST_F(LampPage, BindingCompletesAnEmptyBindingWithTheFirstBitGroup)
{
    EXPECT_EQ(lamp->m_strGroup, "X");
    EXPECT_EQ(lamp->m_strName, "X0");
    EXPECT_EQ(Entries(page, 1021), QStringList{LoadStr(61298)});
    EXPECT_EQ(Entries(page, 1013), (QStringList{"X", "M", "TN-B", "E"}));
    EXPECT_EQ(Entries(page, 1212), QStringList{"X0"});
    EXPECT_EQ(page.Combo(1016)->currentIndex(), 0);
    EXPECT_EQ(page.GetDlgItemText(1061), "1");
    // The completion changed what is saved.
    EXPECT_TRUE(doc.IsModified());
}

// With TN-B first in the table, the refill starts from that group, and its first name is the bare
// number 0 without a prefix.
TEST_F(LampPage, FirstGroupTnbOffersZeroAfterItsElements)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{PageTable()[2], PageTable()[0]};
    page.OnAddressTableChanged();
    EXPECT_EQ(Entries(page, 1013), (QStringList{"TN-B", "X"}));
    page.FillTypeAndGroupCombos();
    EXPECT_EQ(Entries(page, 1212), QStringList{"0"});
}

// The cases run in order on one lamp, so the Y rows expect the X of 176 that the first row stored.
// The last position that fits is accepted: 48 is 64 - 16.
TEST_F(LampPage, PositionEditsStayInsideThePanel)
{
    struct Case {
        int id;
        QString text;
        QPoint expected;
        bool modified;
    };
    lamp->SetPos(100, 20);
    page.LoadFromElement();
    const Case cases[] = {
        {1029, "176", {176, 20}, true},  // 192 - 16
        {1029, "177", {176, 20}, false}, // past the right edge
        {1029, "-1", {176, 20}, false},  // negative
        {1030, "48", {176, 48}, true},
        {1030, "49", {176, 48}, false},
        {1030, "-3", {176, 48}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Cleared for each case, so that only the edit under test can set it.
        doc.SetProjModified(false);
        Type(page, c.id, c.text);
        EXPECT_EQ(lamp->GetPos(), c.expected);
        EXPECT_EQ(doc.IsModified(), c.modified);
        EXPECT_EQ(page.GetDlgItemText(c.id), QString::number(c.id == 1029 ? c.expected.x() : c.expected.y()));
    }
}

// At 170, 40 a 32 x 32 lamp would end at 202 and 72, so it moves to 192 - 32 = 160 and 64 - 32 =
// 32. Going back to single size does not restore the old position.
TEST_F(LampPage, DoubleSizeMovesTheLampBackInside)
{
    lamp->SetPos(170, 40);
    page.LoadFromElement();
    Click(page, 1033);
    EXPECT_EQ(lamp->GetSize(), QSize(32, 32));
    EXPECT_EQ(lamp->GetPos(), QPoint(160, 32));
    EXPECT_EQ(lamp->IsDoubleSize(), 1);
    EXPECT_EQ(page.GetDlgItemText(1029), "160");
    Click(page, 1033);
    EXPECT_EQ(lamp->GetSize(), QSize(16, 16));
    EXPECT_EQ(lamp->GetPos(), QPoint(160, 32));
    // The size, not the flag, decides the check box.
    lamp->SetSize(32, 32);
    lamp->SetDoubleSize(0);
    page.LoadFromElement();
    EXPECT_TRUE(page.IsDlgButtonChecked(1033));
}

// Row 0 of both combos stands for a flag of 1 and row 1 for 0. Choosing the row already in force
// must not modify the document.
TEST_F(LampPage, ShapeAndLogicMarkModifiedOnlyWhenTheyChange)
{
    lamp->SetRound(1);
    lamp->SetPositive(1);
    page.LoadFromElement();
    doc.SetProjModified(false);
    Choose(page, 1016, 0);
    EXPECT_FALSE(doc.IsModified());
    Choose(page, 1016, 1);
    EXPECT_EQ(lamp->IsRound(), 0);
    EXPECT_TRUE(doc.IsModified());
    doc.SetProjModified(false);
    Choose(page, 1017, 1);
    EXPECT_EQ(lamp->IsPositive(), 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(LampPage, StationOutsideOneTo255BringsTheFrameworkMessage)
{
    Messages m;
    // Stores 255 first, so that a refused text can be told apart from one that was taken.
    Type(page, 1061, "255");
    EXPECT_EQ(lamp->GetStation(), 255);
    // (The edit takes digits only; an emptied edit is no number.)
    for (const QString bad : {"0", "256", ""}) {
        m.texts.clear();
        Type(page, 1061, bad);
        EXPECT_EQ(lamp->GetStation(), 255) << bad.toStdString();
        // Stops here on a wrong count, because the next check indexes the first text.
        ASSERT_EQ(m.texts.size(), 1) << bad.toStdString();
        EXPECT_EQ(m.texts[0], bad.isEmpty() ? CDataExchange::NotANumberText() : CDataExchange::RangeText(1, 255));
        EXPECT_EQ(page.GetDlgItemText(1061), "255");
    }
}

TEST_F(LampPage, GroupChoicesFollowTheTable)
{
    Choose(page, 1013, 1);  // M
    EXPECT_EQ(lamp->m_strGroup, "M");
    EXPECT_EQ(lamp->m_strName, "M0");
    EXPECT_EQ(Entries(page, 1212), QStringList{"M0"});
    // A group without elements keeps the name.
    Choose(page, 1013, 3);
    EXPECT_EQ(lamp->m_strGroup, "E");
    EXPECT_EQ(lamp->m_strName, "M0");

    // The protocol warning accepts the choice.
    Messages m;
    // With this DLL name, choosing S brings the one warning, yet the group and its first name are
    // still stored.
    Fields(doc).m_strDllName = "NF5-232.dll";
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("N", 0, 4), modelfx::BitGroup("S", 1, 4)};
    page.OnAddressTableChanged();
    Choose(page, 1013, 1);
    EXPECT_EQ(m.texts, QStringList{LoadStr(61405)});
    EXPECT_EQ(lamp->m_strGroup, "S");
    EXPECT_EQ(lamp->m_strName, "S0");
}

TEST_F(LampPage, TypedNameIsStoredWhenItNamesAnElement)
{
    Choose(page, 1013, 1);  // M
    auto* name = page.Item<CComboBox>(1212);
    doc.SetProjModified(false);
    QLineEdit* edit = name->lineEdit();
    edit->setFocus();
    // The first key then replaces the old M0 instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, "M1");
    EXPECT_EQ(lamp->m_strName, "M1");  // "M1" names an element: stored at once
    EXPECT_TRUE(doc.IsModified());
    QTest::keyClicks(edit, "7");       // "M17" too, typed on while the list is open
    EXPECT_EQ(edit->text(), "M17");
    EXPECT_EQ(lamp->m_strName, "M17");
    QTest::keyClicks(edit, "x");       // names nothing: the element keeps M17
    EXPECT_EQ(lamp->m_strName, "M17");
    // Closing the list must not put a row's text over the typed name.
    name->hidePopup();
    EXPECT_EQ(name->currentText(), "M17");
}

// The list holds one entry while closed and all 64 names of the group once opened; after the
// commit it shrinks to the chosen name.
TEST_F(LampPage, NameChosenFromTheListIsCommittedAfterTheClose)
{
    Choose(page, 1013, 1);  // M
    auto* name = page.Item<CComboBox>(1212);
    name->showPopup();
    EXPECT_EQ(name->count(), 64);
    EXPECT_EQ(name->currentIndex(), 0);
    name->setCurrentIndex(5);
    name->hidePopup();
    // Qt does not emit activated for setCurrentIndex, so the test sends it by hand, after the
    // close.
    emit name->activated(5);
    EXPECT_EQ(lamp->m_strName, "M5");
    EXPECT_EQ(Entries(page, 1212), QStringList{"M5"});
}

TEST_F(LampPage, DeletedLampLeavesThePageUnbound)
{
    // From here on the page has no element, and the edits below must pass without touching one.
    doc.DeleteElements({lamp});
    EXPECT_EQ(page.BoundElement(), nullptr);
    Type(page, 1029, "3");  // no element: nothing happens
    Choose(page, 1016, 1);
}

}  // namespace
}  // namespace pagefx
