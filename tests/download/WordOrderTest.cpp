/*
 * Checks that PutLong32 and Long32Of turn a 32-bit value into two registers and back in either
 * word order, and which order HighWordFirst picks for a setting. The high byte leads inside a word
 * in both orders.
 */
#include "download/WordOrder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(WordOrder, TwoRegistersOfA32BitValue)
{
    const struct {
        int highFront;
        bool highFirst;
        unsigned char bytes[4];  // of 0x01020304
    } rows[] = {
        {0, false, {0x03, 0x04, 0x01, 0x02}},
        {1, true, {0x01, 0x02, 0x03, 0x04}},
        {2, true, {0x01, 0x02, 0x03, 0x04}},
        {-1, true, {0x01, 0x02, 0x03, 0x04}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.highFront);
        EXPECT_EQ(HighWordFirst(r.highFront), r.highFirst);
        unsigned char out[4] = {};
        PutLong32(0x01020304u, r.highFirst, out);
        EXPECT_EQ(0, std::memcmp(out, r.bytes, 4));
        EXPECT_EQ(Long32Of(r.bytes, r.highFirst), 0x01020304u);
    }
    // The reply bytes 1, 2, 3, 4 read low word first.
    const unsigned char reply[4] = {1, 2, 3, 4};
    EXPECT_EQ(Long32Of(reply, false), (3u << 24) + (4u << 16) + (1u << 8) + 2u);
    unsigned char top[4] = {};
    PutLong32(0xB3B2B1B0u, false, top);
    EXPECT_EQ(Long32Of(top, false), 0xB3B2B1B0u);
    // The low word 0xB1B0 goes first, so the buffer holds B1 B0 B3 B2.
    EXPECT_EQ(top[0], 0xB1);
}

}  // namespace
