/*
 * Checks the string table through its three lookups: HasStr for presence, LoadStr for the text as
 * a QString and LoadStrGbk for the same text as GBK bytes. Chosen numbers pin exact texts and byte
 * lengths, and absent ones must give empty results. A sweep over 0 to 65535 then holds the three
 * lookups against one another.
 */
#include <gtest/gtest.h>

#include "res/StringTable.h"

TEST(StringTable, KnownNumbersGiveTheirTexts)
{
    const struct {
        int id;
        const char* text;
    } known[] = {
        {128, "Quarn\n\nQuarn\n\n\nQuarn.Document\nQuarn Document"},
        {61204, "Docking Window"},
        {61212, "是否保存文件?"},
        {61213, "通讯出错!\n请检查下载线以及对应的端口是否正确!"},
        {61221, "不能多于10个汉字或20个字符！"}, // full-width "！"
        {61225, "已存在!\n要替换它吗?"},
        {61226, "保存或打开文件出错!"},
        {61227, "Quarn 系列组态软件"},
        {61297, "您是否要删除当前按钮吗？"}, // full-width "？"
        {61302, "'ESC'键"},
        {61327, "设备名不能包括以下字符:\\ / : ? > < | * \" "},
        {61346, "工程数据错误!"},
        {61357, "对应  "},
        {61390, "无符号或HEX时，加减值不能比上限大!"}, // full-width comma
        {61408, "找不到文件\"Help.hcm\"!"},
        {61411, "'F5'键"},
    };
    for (const auto& k : known) {
        EXPECT_TRUE(HasStr(k.id)) << k.id;
        EXPECT_EQ(LoadStr(k.id), QString::fromUtf8(k.text)) << k.id;
    }
}

TEST(StringTable, AbsentNumberGivesEmptyText)
{
    for (int id : {0, 61207, 61211, 99999, -1}) {
        EXPECT_FALSE(HasStr(id)) << id;
        EXPECT_TRUE(LoadStr(id).isEmpty()) << id;
        EXPECT_TRUE(LoadStrGbk(id).empty()) << id;
    }
}

TEST(StringTable, GbkFormHasTheExpectedByteLength)
{
    EXPECT_EQ(LoadStrGbk(61212).size(), 13u);        // six characters and "?"
    EXPECT_EQ(LoadStrGbk(61226).size(), 19u);        // nine characters and "!"
    EXPECT_EQ(LoadStrGbk(61302), "'ESC'\xBC\xFC");   // "键" is BC FC
    EXPECT_EQ(LoadStrGbk(61227).size(), 18u);        // "Quarn " and six characters
    EXPECT_EQ(LoadStrGbk(61221).substr(LoadStrGbk(61221).size() - 2), "\xA3\xA1"); // full-width "！"
}

TEST(StringTable, EveryTextHasAGbkForm)
{
    int count = 0;
    for (int id = 0; id <= 65535; ++id) {
        if (!HasStr(id))
            continue;
        ++count;
        const QString text = LoadStr(id);
        EXPECT_FALSE(text.isEmpty()) << id;
        // A "?" in the bytes with none in the text would mean a character was replaced on
        // conversion. The second byte of a GBK pair starts at 0x40, above "?" (0x3F), so a
        // two-byte character cannot raise a false match.
        EXPECT_EQ(LoadStrGbk(id).find('?') != std::string::npos, text.contains(QLatin1Char('?'))) << id;
    }
    EXPECT_EQ(count, 171);
}
