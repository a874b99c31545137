// The target dialog of the register-copy editor, driven through its controls.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "common/TableFixture.h"
#include "tables/CCopyRegTargetDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace copyregtargettest {
namespace {

using modelfx::BitGroup;
using modelfx::NumberedGroup;

// Runs the dialog without a modal loop: Open shows it, the helpers work its controls, and a click
// on OK leaves the answer in result() and the public members. Every test starts from a fresh
// document.
class CopyRegTarget : public ::testing::Test {
protected:
    CopyRegTarget()
    {
        // The group combo takes the 16-bit groups, so its rows are D (0), W (1) and E (2); X and
        // the 32-bit DL are left out. E has a count of 0 and stands for a group without elements.
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{BitGroup("X", 0x10, 4), NumberedGroup("D", 16, 1, 8), NumberedGroup("DL", 32, 1, 4, 2),
                                                  NumberedGroup("W", 16, 1, 3), NumberedGroup("E", 16, 1, 0)};
    }
    void Open()
    {
        dlg = std::make_unique<CCopyRegTargetDlg>(&doc);
        dlg->show();
    }
    void Type(int id, const QString& text) { testcommon::Type(*dlg, id, text); }
    void Choose(int id, int row) { testcommon::Choose(*dlg, id, row); }
    CComboBox* Element() const { return dlg->Item<CComboBox>(1022); }
    void Ok() { dlg->Button(IDOK)->click(); }

    CKelmTextDoc doc;
    std::unique_ptr<CCopyRegTargetDlg> dlg;
    QStringList messages;
    // Answers message boxes with OK, so no test waits for a user. Declared last, the hook is
    // destroyed first, while the messages list it writes to still exists.
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages << r.text;
        return QMessageBox::Ok;
    }};
};

TEST_F(CopyRegTarget, OkRightAwayGivesTheFirstWordGroupAndItsFirstElement)
{
    Open();
    EXPECT_EQ(dlg->windowTitle(), "Dialog");
    EXPECT_EQ(dlg->Combo(1246)->count(), 3);  // the 16-bit groups D, W, E
    EXPECT_EQ(dlg->Combo(1246)->currentText(), "D");
    EXPECT_EQ(Element()->count(), 8);
    EXPECT_EQ(Element()->currentText(), "D0");
    EXPECT_EQ(dlg->GetDlgItemText(1237), "1");
    EXPECT_TRUE(dlg->Radio(1201)->isChecked());
    Ok();
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(dlg->m_nStation, 1);
    // Radio 1201 stands for port 0 and radio 1019 for port 1.
    EXPECT_EQ(dlg->m_nPort, 0);
    EXPECT_EQ(dlg->m_strGroup, "D");
    EXPECT_EQ(dlg->m_strStartElement, "D0");
    EXPECT_TRUE(messages.isEmpty());
    // The dialog changes nothing of the project.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CopyRegTarget, AnotherGroupGivesItsFirstElementAndAGroupWithoutElementsNone)
{
    Open();
    // Picking W replaces the element list, 3 entries instead of 8, and selects its first one, so
    // D0 cannot stay behind under another group.
    Choose(1246, 1);
    EXPECT_EQ(Element()->count(), 3);
    EXPECT_EQ(Element()->currentText(), "W0");
    Type(1237, "17");
    dlg->Radio(1019)->click();
    Ok();
    EXPECT_EQ(dlg->m_strGroup, "W");
    EXPECT_EQ(dlg->m_strStartElement, "W0");
    EXPECT_EQ(dlg->m_nStation, 17);
    EXPECT_EQ(dlg->m_nPort, 1);

    // A group without elements leaves no start element (the editor refuses the target).
    Open();
    Choose(1246, 2);
    EXPECT_EQ(Element()->count(), 0);
    Ok();
    EXPECT_EQ(dlg->m_strGroup, "E");
    EXPECT_EQ(dlg->m_strStartElement, "");
}

TEST_F(CopyRegTarget, DeviceWithoutWordGroupsGivesEmptyNames)
{
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{BitGroup("X", 0x10, 4), NumberedGroup("DL", 32, 1, 4, 2)};
    Open();
    EXPECT_EQ(dlg->Combo(1246)->count(), 0);
    EXPECT_EQ(Element()->count(), 0);
    Ok();
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(dlg->m_strGroup, "");
    EXPECT_EQ(dlg->m_strStartElement, "");
}

TEST_F(CopyRegTarget, StationOutsideItsRangeOrNoNumberComesBackWithTheExchangesMessage)
{
    Open();
    Type(1237, "25");
    // The station reaches the member while it is typed, without OK. That is why a refused value
    // can be replaced by the last good one: 256 gives way to 25, and the cleared field further
    // down to 255.
    EXPECT_EQ(dlg->m_nStation, 25);
    Type(1237, "256");
    EXPECT_EQ(messages, QStringList{CDataExchange::RangeText(1, 255)});
    EXPECT_EQ(dlg->GetDlgItemText(1237), "25");
    EXPECT_EQ(dlg->m_nStation, 25);
    Type(1237, "255");
    EXPECT_EQ(dlg->m_nStation, 255);
    dlg->Edit(1237)->clear();
    EXPECT_EQ(messages.back(), CDataExchange::NotANumberText());
    EXPECT_EQ(dlg->GetDlgItemText(1237), "255");
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(CopyRegTarget, TypingAnExactNameOpensTheListAndCommitsIt)
{
    Open();
    QLineEdit* edit = Element()->lineEdit();
    edit->clear();
    // A prefix, or a name of another group, opens nothing and commits nothing.
    QTest::keyClicks(edit, "D");
    EXPECT_FALSE(Element()->IsDroppedDown());
    edit->clear();
    QTest::keyClicks(edit, "W1");
    EXPECT_FALSE(Element()->IsDroppedDown());
    EXPECT_EQ(dlg->m_strStartElement, "D0");

    edit->clear();
    // The first key makes "D", which names no element; the second completes "D3" and opens the
    // list. Elements count from 0, so D3 is row 3.
    QTest::keyClicks(edit, "D3");
    EXPECT_TRUE(Element()->IsDroppedDown());
    EXPECT_EQ(dlg->m_typeAhead.open, 1);
    EXPECT_EQ(Element()->currentIndex(), 3);
    EXPECT_EQ(edit->text(), "D3");
    // The cursor stays behind the second character, so typing can go on with the list open.
    EXPECT_EQ(edit->cursorPosition(), 2);
    // The exact match is committed at once, before the list closes.
    EXPECT_EQ(dlg->m_strStartElement, "D3");
    Element()->hidePopup();
    EXPECT_EQ(dlg->m_typeAhead.open, 0);
    EXPECT_EQ(Element()->currentIndex(), 3);
    Ok();
    EXPECT_EQ(dlg->m_strStartElement, "D3");
}

TEST_F(CopyRegTarget, CloseUpPutsTheCommittedNameBackOverATextThatNamesNothing)
{
    Open();
    QLineEdit* edit = Element()->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "D5");
    ASSERT_TRUE(Element()->IsDroppedDown());
    // "D5x" matches no element, so the commit made at "D5" stands and closing the list writes that
    // name back into the edit.
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->text(), "D5x");
    Element()->hidePopup();
    EXPECT_EQ(Element()->currentIndex(), 5);
    EXPECT_EQ(edit->text(), "D5");
    EXPECT_EQ(dlg->m_strStartElement, "D5");
}

TEST_F(CopyRegTarget, SelectionCommitsOnlyWhileTheListIsClosed)
{
    Open();
    Choose(1022, 5);
    EXPECT_EQ(dlg->m_strStartElement, "D5");
    Element()->showPopup();
    // Moving through the open list changes the type-ahead text to D2 but leaves the committed D5.
    // Closing the list does not commit the browsed row either.
    Element()->view()->setCurrentIndex(Element()->model()->index(2, 0));
    EXPECT_EQ(dlg->m_typeAhead.typed, "D2");
    EXPECT_EQ(dlg->m_strStartElement, "D5");
    Element()->hidePopup();
    EXPECT_EQ(dlg->m_strStartElement, "D5");
}

}  // namespace
}  // namespace copyregtargettest
