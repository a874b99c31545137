/*
 * Checks conversion between QString and GBK bytes, including text that cannot be converted.
 */
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

TEST(TextCodec, RoundTripsChineseAndCountsBytes)
{
    const QString text = QString::fromUtf8("画面1 地址表");
    const std::string gbk = ToGbk(text);
    // Five Chinese characters at two bytes, plus a digit and a space.
    EXPECT_EQ(gbk.size(), 12u);
    EXPECT_EQ(std::string(gbk.data(), 2), "\xBB\xAD");
    EXPECT_EQ(FromGbk(gbk), text);
    EXPECT_EQ(GbkLength(text), 12);
}

TEST(TextCodec, UnmappableAndBrokenInputDegradeSafely)
{
    // The emoji is two UTF-16 units, hence two question marks.
    EXPECT_EQ(ToGbk(QString::fromUtf8("a😀b")), "a??b");
    EXPECT_EQ(FromGbk(std::string("a\xBB")), QString::fromUtf8("a\xEF\xBF\xBD"));
    EXPECT_EQ(FromGbk(std::string()), QString());
}
