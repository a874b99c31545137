// Element rules recomputed by hand: scaled register values and picture row lengths.
#include "ModelFixture.h"
#include "model/CKelmTextDoc.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/ElemRecordIo.h"
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rvelems {

using modelfx::Bytes;

class ElementsReviewTest : public ::testing::Test {
protected:
    void SetUp() override { scope = std::make_unique<ElementRecordScope>(doc, 1); }
    void TearDown() override
    {
        scope.reset();
        CPictureElement::SetColorDepth(32);
    }

    CKelmTextDoc doc;
    std::unique_ptr<ElementRecordScope> scope;
};

// Engineering 0..7 over raw 0..10: the factor is 0.7f and the product a single-precision
// one, so 10 scales to 7 (a double product of 6.99999988 would cut to 6).
TEST_F(ElementsReviewTest, ScaledValueIsASinglePrecisionProduct)
{
    enum { U, S, H };
    const struct {
        int kind, digits, value, bits;
        const char* text;
    } cases[] = {
        {U, 5, 10, 16, "00007"},
        {S, 5, 0xFFF6, 16, "-00007"},  // -10
        {S, 5, 20, 32, "+00014"},      // 20 x 0.7f rounds to 14.0f
        {H, 4, 10, 16, "0007"},
    };
    for (const auto& c : cases) {
        CRegisterElement r;
        r.SetScaled(1);
        r.SetHex(c.kind == H);
        r.SetSigned(c.kind == S);
        r.SetDigits(c.digits);
        r.m_nRawMin = 0;
        r.m_nRawMax = 10;
        r.m_nEngMin = 0;
        r.m_nEngMax = 7;
        r.SetRawValue(c.value, c.bits);
        EXPECT_EQ(r.GetText(), c.text) << "value " << c.value << " bits " << c.bits;
    }
}

// A read picture's bytes per row are width x display depth / 8, without the 2-byte
// alignment of the stored 1-bit rows, and the writer stores that at offset 9.
TEST_F(ElementsReviewTest, ReadPictureBytesPerRowFollowTheDisplayDepth)
{
    const struct {
        int display, width, bpp;
        std::string pixels;
        int widthBytes;
    } cases[] = {
        {1, 12, 1, Bytes({0xA5, 0xF0}), 1},
        {1, 16, 1, Bytes({0x0F, 0xF0}), 2},
        {1, 20, 1, Bytes({0x80, 0x00, 0x10, 0x00}), 2},
        {24, 5, 8, Bytes({0, 0xFF, 0, 0xFF, 0}), 15},
        {32, 3, 1, Bytes({0xA0, 0x00}), 12},
    };
    for (const auto& c : cases) {
        CPictureElement::SetColorDepth(c.display);
        const std::string head = Bytes({3, 4, c.width, 1, c.bpp, 1, 1, 0, c.width, 0x55, 0});
        CFile in;
        in.OpenBytes(head + c.pixels);
        auto pic = std::make_unique<CPictureElement>();
        CPictureElement* raw = pic.get();
        raw->ReadRecord(&in, raw, 0);
        pic.release();
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(raw->m_bm.bmWidthBytes, c.widthBytes) << "display " << c.display << " width " << c.width;

        CFile out;
        CPictureElement::WriteRecord(&out, raw);
        const std::string rec = out.Data();
        ASSERT_GE(rec.size(), 11u);
        EXPECT_EQ(std::uint8_t(rec[4]), c.display);
        EXPECT_EQ(std::uint8_t(rec[9]), c.widthBytes) << "display " << c.display << " width " << c.width;
        EXPECT_EQ(rec.size(), 11u + size_t(CPictureElement::RowLength(c.width, c.display)));
    }
}

}  // namespace rvelems
