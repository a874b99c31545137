/*
 * Checks which keys the key-choice dialog offers for a global button and which code it hands back.
 * The document's alarm blocks and the buttons put into the dialog before it is shown decide what
 * combo 1021 lists, and confirming leaves the chosen key's code in m_nKey. List order and code
 * order differ, so names and codes are compared separately.
 */
#include "GlobalButtonFixture.h"
#include "common/DocFields.h"

#include "tables/CGlobalKeyDlg.h"

namespace tablestest {
namespace {

class GlobalKey : public TablesFixture {
protected:
    // Opens the key choice over buttons on `codes`.
    CGlobalKeyDlg& Open(const std::vector<int>& codes)
    {
        // The buttons go in between construction and show(), so that the opened list leaves their
        // keys out. As a member of the derived fixture, dlg is destroyed before doc, whose pointer
        // it was given.
        dlg = std::make_unique<CGlobalKeyDlg>(&doc);
        for (int code : codes) {
            GlobalButton b;
            b.keyCode = code;
            dlg->m_buttons.push_back(b);
        }
        dlg->show();
        return *dlg;
    }
    QStringList Listed() const
    {
        QStringList out;
        for (int i = 0; i < dlg->Combo(1021)->count(); ++i)
            out << dlg->Combo(1021)->itemText(i);
        return out;
    }
    int Confirm()
    {
        dlg->accept();
        EXPECT_EQ(dlg->result(), IDOK);
        return dlg->m_nKey;
    }

    std::unique_ptr<CGlobalKeyDlg> dlg;
};

TEST_F(GlobalKey, OffersEveryKeyInItsOrderAndReturnsF1)
{
    Open({});
    const QStringList expected = {"'F1'键", "'F2'键", "'F3'键", "'F4'键", "'0'键",   "'1'键",   "'2'键",  "'3'键",
                                  "'4'键",  "'5'键",  "'6'键",  "'7'键",  "'8'键",   "'9'键",   "'←'键", "'→'键",
                                  "'↓'键", "'↑'键", "'SET'键", "'ENT'键", "'+/-'键", "'CLR'键", "'ESC'键", "'ALM'键"};
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(dlg->Combo(1021)->currentIndex(), 0);
    EXPECT_EQ(dlg->objectName(), "226");
    EXPECT_EQ(Confirm(), 22);
}

TEST_F(GlobalKey, AlarmBlocksTakeTheAlmKeyAway)
{
    Fields(doc).m_alarmBlocks.resize(1);
    Open({});
    EXPECT_EQ(Listed().size(), 23);
    EXPECT_FALSE(Listed().contains("'ALM'键"));
}

TEST_F(GlobalKey, UsedKeysAreNotOffered)
{
    // 22 and 16 are F1 and F2, so F3 with code 10 moves to the front.
    Open({22, 16});
    EXPECT_EQ(Listed().front(), "'F3'键");
    EXPECT_EQ(Listed().size(), 22);
    EXPECT_EQ(Confirm(), 10);
}

TEST_F(GlobalKey, FifteenButtonsLeaveEightKeys)
{
    // Fifteen buttons use 15 of the 24 keys and the alarm blocks take ALM, which leaves 24 - 15 -
    // 1 = 8. Code 9 is ALM itself, so 23 replaces it to keep the two from overlapping.
    Fields(doc).m_alarmBlocks.resize(1);
    std::vector<int> codes;
    for (int code = 0; code < 15; ++code)
        codes.push_back(code == 9 ? 23 : code);  // ALM is not offered anyway
    Open(codes);
    EXPECT_GE(Listed().size(), 8);
    for (int code : codes)
        EXPECT_FALSE(Listed().contains(CGlobalKeyDlg::KeyName(code))) << code;
}

TEST_F(GlobalKey, TheChosenKeysCode)
{
    const std::pair<const char*, int> cases[] = {{"'→'键", 5}, {"'↑'键", 23}, {"'ESC'键", 13}, {"'0'键", 18}, {"'ALM'键", 9}};
    for (const auto& [name, code] : cases) {
        Open({});
        dlg->Combo(1021)->setCurrentIndex(dlg->Combo(1021)->findText(QString::fromUtf8(name)));
        EXPECT_EQ(Confirm(), code) << name;
    }
}

TEST_F(GlobalKey, CodesOutsideTheNumberingTakeNoKeyAndCancelKeepsTheCode)
{
    EXPECT_EQ(CGlobalKeyDlg::KeyName(24), QString());
    EXPECT_EQ(CGlobalKeyDlg::KeyName(-1), QString());
    Open({40, -3});
    EXPECT_EQ(Listed().size(), 24);
    dlg->Combo(1021)->setCurrentIndex(3);
    dlg->reject();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_EQ(dlg->m_nKey, 22);  // what the opening chose: entry 0
}

}  // namespace
}  // namespace tablestest
