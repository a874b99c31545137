// A page taken apart while its name list is open: none of its handlers runs any more.
#include "PagesFixture.h"

#include "model/CLampElement.h"
#include "pages/CLampPropDlg.h"
#include "res/StringTable.h"

namespace pagefx {
namespace {

class PageLifetime : public PageTest {};

TEST_F(PageLifetime, APageDestroyedWithItsNameListOpenCommitsNothing)
{
    host.resize(800, 300);
    host.show();
    auto* page = new CLampPropDlg(&doc, &host);
    page->Create();
    auto* lamp = Add(new CLampElement, ELEM_LAMP);
    lamp->SetSize(16, 16);
    lamp->m_strType = LoadStrGbk(61298);
    page->FillTypeAndGroupCombos();
    page->Bind(lamp);
    Choose(*page, 1013, 1);
    ASSERT_EQ(lamp->m_strGroup, "M");

    // Typing a whole name opens the list; another row is then picked in it.
    auto* box = page->Item<CComboBox>(1212);
    ASSERT_NE(box, nullptr);
    box->lineEdit()->setText("M3");
    emit box->lineEdit()->textEdited("M3");
    ASSERT_TRUE(box->IsDroppedDown());
    ASSERT_EQ(lamp->m_strName, "M3");
    const int row = box->findText("M7");
    ASSERT_GE(row, 0);
    box->setCurrentIndex(row);
    emit box->highlighted(row);
    doc.SetProjModified(false);

    // The close-up that the destruction causes reaches no handler.
    delete page;
    EXPECT_EQ(lamp->m_strName, "M3");
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace pagefx
