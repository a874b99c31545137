/*
 * Pins the text-to-number converters on malformed and overflowing input, and the getters of
 * CKelmTextDoc that turn saver index, baud rate and frame settings into seconds or codes.
 * Fields(doc) opens the document's members to the test, which sets them directly and then asks the
 * getter.
 */
#include "model/CKelmTextDoc.h"
#include "common/DocFields.h"
#include "model/Converters.h"

#include <gtest/gtest.h>

TEST(Converters, HexAndOctalText)
{
    struct Case { const char* text; int hex; int octal; };
    // -1 marks a refused text but is also FFFFFFFF held in 32 bits, so the result alone cannot
    // tell the two apart. Empty text is 0, while a single blank refuses the text.
    const Case cases[] = {
        {"", 0, 0},
        {"1a", 26, -1},
        {"1A", 26, -1},
        {"17", 0x17, 15},
        {"18", 0x18, -1},
        {"G1", -1, -1},
        {" 1", -1, -1},
        {"1 ", -1, -1},
        {"-1", -1, -1},
        {"FFFF", 0xFFFF, -1},
        {"FFFFFFFF", -1, -1},
        {"7fffffff", 0x7FFFFFFF, -1},
        {"\xb5\xd8", -1, -1},  // a double-byte character
        {"777", 0x777, 511},
        {"37777777777", 0x77777777, -1},  // eleven octal digits: the low 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexTextToInt(c.text), c.hex) << c.text;
        EXPECT_EQ(OctalTextToInt(c.text), c.octal) << c.text;
    }
}

TEST(Converters, AtoiLikeC)
{
    // Reading stops at the first character that does not fit, and overflow saturates instead of
    // wrapping.
    EXPECT_EQ(AtoiText(""), 0);
    EXPECT_EQ(AtoiText("  42;"), 42);
    EXPECT_EQ(AtoiText("-7x"), -7);
    EXPECT_EQ(AtoiText("x7"), 0);
    EXPECT_EQ(AtoiText("99999999999"), INT_MAX);
    EXPECT_EQ(AtoiText("-99999999999"), INT_MIN);
}

TEST(CodeTables, SaverSecondsBaudAndFormat)
{
    CKelmTextDoc doc;
    const int seconds[] = {0, 180, 300, 600, 900, 1200, 1800, 2700, 3600, 20};
    for (int i = 0; i < 10; ++i) {
        Fields(doc).m_nSaverTime = i;
        EXPECT_EQ(doc.GetSaverSeconds(), seconds[i]) << i;
    }
    Fields(doc).m_nSaverTime = 10;
    EXPECT_EQ(doc.GetSaverSeconds(), -1);
    Fields(doc).m_nSaverTime = -1;
    EXPECT_EQ(doc.GetSaverSeconds(), -1);

    // Defaults: 19200 8N1 on both sets.
    EXPECT_EQ(doc.GetBaudCode(0), 3);
    EXPECT_EQ(doc.GetFormatCode(0), 4);
    EXPECT_EQ(doc.GetBaudCode(1), 3);
    EXPECT_EQ(doc.GetFormatCode(1), 4);

    const std::pair<int, int> bauds[] = {{4800, 1}, {9600, 2}, {19200, 3}, {38400, 4}, {57600, 5}, {115200, 6}, {2400, -1}, {0, -1}};
    for (auto [baud, code] : bauds) {
        Fields(doc).m_nBaud232 = baud;
        // Set 7 reads the 232 members just as set 1 does.
        EXPECT_EQ(doc.GetBaudCode(7), code) << baud;
        EXPECT_EQ(doc.GetBaudCode(0), 3);  // RS485 set untouched
    }

    Fields(doc).m_nDataBits232 = 7;
    Fields(doc).m_nStopBits232 = 2;
    Fields(doc).m_nParity232 = 2;
    // The code is a sum: 7 data bits add 2, and 2 stop bits with parity 2 add the 8 and the 32.
    EXPECT_EQ(doc.GetFormatCode(1), 2 + 8 + 32);
    Fields(doc).m_nDataBits485 = 6;
    Fields(doc).m_nParity485 = 1;
    EXPECT_EQ(doc.GetFormatCode(0), 1 + 16);
    Fields(doc).m_nDataBits485 = 5;
    Fields(doc).m_nParity485 = 3;
    Fields(doc).m_nStopBits485 = 1;
    // 5 data bits, parity 3 and one stop bit add nothing.
    EXPECT_EQ(doc.GetFormatCode(0), 0);
}
