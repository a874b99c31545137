/*
 * Drives the screen property page with simulated typing and clicks, then checks what reaches the
 * screen's record in the document. An accepted edit goes from the control into the record; a
 * target out of range is refused and the control shows the stored number again. The fixture makes
 * screen 2 current first, so edits land there.
 */
#include "PagesFixture.h"

#include "pages/CScreenPropDlg.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"

#include <QSignalSpy>

namespace pagefx {
namespace {

class ScreenPage : public ::testing::Test {
protected:
    ScreenPage() : page(&doc, &host)
    {
        page.Create();
        ScreenRecord two;
        two.number = 2;
        two.upScreen = two.downScreen = 1;
        doc.InsertScreen(two);
        doc.SwitchScreen(2);
        page.ShowScreen(*doc.FindScreen(2));
        // Clears the mark left by the setup, so that a later IsModified() tells of the test's own
        // edit.
        doc.SetProjModified(false);
    }
    const ScreenRecord& Two() const { return *doc.FindScreen(2); }

    // The page takes pointers to doc and host, so it is declared last: built after them and
    // destroyed before them.
    CKelmTextDoc doc;
    QWidget host;
    CScreenPropDlg page;
};

TEST_F(ScreenPage, ShowsTheScreen)
{
    EXPECT_EQ(page.GetDlgItemText(1051), LoadStr(61338) + "2");
    EXPECT_EQ(page.GetDlgItemText(1053), "1");
    EXPECT_EQ(page.GetRadioIndex(1200), 0);
}

TEST_F(ScreenPage, DescriptionRenamesTheCurrentScreenAtEachKeystroke)
{
    QSignalSpy changed(&doc.Events(), &CDocumentEvents::screenChanged);
    QLineEdit* edit = page.Edit(1052);
    edit->setFocus();
    TypeKeys(edit, QStringLiteral("主画面"));
    EXPECT_EQ(Two().description, ToGbk(QStringLiteral("主画面")));
    EXPECT_GE(changed.size(), 3);
    EXPECT_EQ(changed.last().at(0).toInt(), 2);
    EXPECT_TRUE(doc.IsModified());
    Type(page, 1052, "");
    EXPECT_TRUE(Two().description.empty());
}

TEST_F(ScreenPage, DescriptionHoldsTwentyBytes)
{
    QLineEdit* edit = page.Edit(1052);
    edit->setFocus();
    // Twelve characters make 24 bytes in GBK; the first ten fill the 20 bytes exactly, and then
    // even a one-byte letter is refused.
    TypeKeys(edit, QStringLiteral("一二三四五六七八九十十一"));
    EXPECT_EQ(edit->text(), QStringLiteral("一二三四五六七八九十"));
    EXPECT_EQ(Two().description.size(), 20u);
    QTest::keyClicks(edit, "a");
    EXPECT_EQ(Two().description.size(), 20u);
}

TEST_F(ScreenPage, TargetsInRangeAreStoredOthersRestored)
{
    Messages m;
    Type(page, 1054, "65535");
    EXPECT_EQ(Two().downScreen, 65535);
    // Both lie one step outside 1..65535. The list is emptied on each pass, so each value must
    // bring exactly one message.
    for (const QString bad : {"0", "65536"}) {
        m.texts.clear();
        Type(page, 1054, bad);
        EXPECT_EQ(Two().downScreen, 65535);
        EXPECT_EQ(page.GetDlgItemText(1054), "65535");
        EXPECT_EQ(m.texts, QStringList{CDataExchange::RangeText(1, 65535)});
    }
    Type(page, 1053, "7");
    EXPECT_EQ(Two().upScreen, 7);
    EXPECT_EQ(doc.FindScreen(1)->upScreen, 2);  // other records untouched
}

TEST_F(ScreenPage, PortRadioStoresThePort)
{
    Click(page, 1018);
    EXPECT_EQ(Two().port, 1);
    EXPECT_TRUE(doc.IsModified());
    Click(page, 1200);
    EXPECT_EQ(Two().port, 0);
}

// A description read from a file may be longer than the page takes: the targets and the
// port are still edited, each field judged on its own.
TEST_F(ScreenPage, LongDescriptionFromAFileDoesNotBlockTheOtherFields)
{
    // 40 bytes, twice what typing can enter, go straight into the record.
    doc.ReplaceScreen(2, {}, std::string(40, 'd'));
    doc.SetProjModified(false);
    page.ShowScreen(Two());
    EXPECT_EQ(page.GetDlgItemText(1052), QString(40, 'd'));
    Messages m;
    Type(page, 1053, "9");
    EXPECT_EQ(Two().upScreen, 9);
    Click(page, 1018);
    EXPECT_EQ(Two().port, 1);
    EXPECT_TRUE(m.texts.isEmpty());
}

}  // namespace
}  // namespace pagefx
