#include "ElementFixture.h"

#include "common/FifoGuard.h"
#include "model/CPictureElement.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

class PictureElementTest : public ElementRecordTest {
protected:
    // Pictures read from here on are read at `bits` per pixel.
    void UseDepth(int bits) { io = std::make_unique<ElementRecordIo>(doc, io->AddressMode(), bits); }
};

// Left half black, right half white.
QImage HalfAndHalf(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

std::string PixelRun(int n, std::initializer_list<int> pixel)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += Bytes(pixel);
    return s;
}

// The first n pixel bytes; those past the end of the buffer are black.
std::string Bits(const CPictureElement& p, size_t n)
{
    std::string s(reinterpret_cast<const char*>(p.m_bits.data()), std::min(n, p.m_bits.size()));
    s.resize(n, '\0');
    return s;
}

std::string PictureHead(int w, int h, int bpp, int width, int widthBytes)
{
    return Bytes({0, 0, w, h, bpp, h, 1, 0, width, widthBytes, 0});
}

}  // namespace

TEST_F(PictureElementTest, RowLengths)
{
    const struct { int w, bpp, bytes; } cases[] = {
        {12, 1, 2}, {16, 1, 2}, {20, 1, 4}, {32, 1, 4}, {8, 1, 2}, {24, 1, 4}, {4, 1, 2},
        {16, 32, 64}, {5, 24, 15}, {3, 16, 6}, {7, 8, 7}, {0, 32, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPictureElement::RowLength(c.w, c.bpp), c.bytes) << c.w << "/" << c.bpp;
}

TEST_F(PictureElementTest, Rgb565ToGray)
{
    EXPECT_EQ(CPictureElement::Rgb565ToGray(0xFFFF), 244);
    EXPECT_EQ(CPictureElement::Rgb565ToGray(0xF800), 72);
    EXPECT_EQ(CPictureElement::Rgb565ToGray(0x07E0), 144);
    EXPECT_EQ(CPictureElement::Rgb565ToGray(0), 0);
}

TEST_F(PictureElementTest, ImportThresholdAtThirtyTwoBits)
{
    const struct { QRgb colour; bool white; } cases[] = {
        {qRgb(0, 170, 0), false},   // grey 99
        {qRgb(0, 171, 0), true},    // grey 100
        {qRgb(255, 0, 0), false},   // 76
        {qRgb(0, 255, 0), true},    // 149
        {qRgb(0, 0, 255), false},   // 29
        {qRgb(255, 255, 255), true},
    };
    for (const auto& c : cases) {
        QImage img(2, 1, QImage::Format_RGB32);
        img.fill(c.colour);
        CPictureElement p;
        ASSERT_TRUE(p.ImportImage(img));
        const int v = c.white ? 0xFF : 0x00;
        EXPECT_EQ(Hex(Bits(p, 8)),
                  Hex(Bytes({v, v, v, 0, v, v, v, 0})))
            << std::hex << c.colour;
    }
}

TEST_F(PictureElementTest, ImportAtOtherDepths)
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 255, 255));
    img.setPixel(1, 0, qRgb(255, 0, 0));
    CPictureElement p16;
    ASSERT_TRUE(p16.ImportImage(img, 16));
    EXPECT_EQ(p16.m_bm.bmBitsPixel, 16);
    EXPECT_EQ(Hex(Bits(p16, 4)), Hex(Bytes({0xFF, 0xFF, 0, 0})));
    CPictureElement p24;
    ASSERT_TRUE(p24.ImportImage(img, 24));
    EXPECT_EQ(Hex(Bits(p24, 7)),
              Hex(Bytes({0xFF, 0xFF, 0xFF, 0, 0, 0, 0})));
}

TEST_F(PictureElementTest, ImportShrinksLargeBitmaps)
{
    const struct { int w, h, ew, eh; } sizes[] = {{300, 100, 192, 64}, {100, 30, 100, 30}, {192, 64, 192, 64}, {500, 20, 192, 20}};
    for (const auto& s : sizes) {
        CPictureElement p;
        ASSERT_TRUE(p.ImportImage(HalfAndHalf(s.w, s.h)));
        EXPECT_EQ(p.GetSize(), QSize(s.ew, s.eh));
        EXPECT_EQ(p.m_bm.bmWidth, s.ew);
        EXPECT_EQ(p.m_bm.bmHeight, s.eh);
        EXPECT_EQ(p.m_bm.bmWidthBytes, s.ew * 4);
        // Scaled, not cut: the white right half is still there at the right edge.
        const size_t last = (size_t(s.eh - 1) * size_t(s.ew) + size_t(s.ew - 1)) * 4;
        EXPECT_EQ(p.m_bits[last], 0xFF) << s.w;
        EXPECT_EQ(p.m_bits[0], 0x00);
    }
    CPictureElement p;
    EXPECT_FALSE(p.ImportImage(QImage()));
    EXPECT_FALSE(p.ImportFile(QStringLiteral("/nonexistent/picture.bmp")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    ASSERT_TRUE(HalfAndHalf(40, 10).save(path, "BMP"));
    ASSERT_TRUE(p.ImportFile(path));
    EXPECT_EQ(p.GetSize(), QSize(40, 10));

    // A FIFO or a device named as the picture is refused without waiting on it.
    testcommon::FifoGuard fifo(dir.filePath(QStringLiteral("fifo.bmp")).toStdString());
    ASSERT_TRUE(fifo.Made());
    EXPECT_FALSE(p.ImportFile(QString::fromStdString(fifo.Path())));
    EXPECT_FALSE(p.ImportFile(QStringLiteral("/dev/zero")));
    EXPECT_FALSE(fifo.Blocked());
    EXPECT_EQ(p.GetSize(), QSize(40, 10));
}

TEST_F(PictureElementTest, RecordOfSixteenBySixteenAtThirtyTwoBits)
{
    auto p = std::make_unique<CPictureElement>();
    ASSERT_TRUE(p->ImportImage(HalfAndHalf(16, 16)));
    p->SetPos(2, 3);
    std::string expected = Bytes({2, 3, 16, 16, 32, 16, 1, 0, 16, 64, 0});
    for (int y = 0; y < 16; ++y)
        expected += PixelRun(8, {0, 0, 0, 0}) + PixelRun(8, {0xFF, 0xFF, 0xFF, 0});
    const std::string rec = Write(p.get());
    ASSERT_EQ(rec.size(), 1035u);
    EXPECT_EQ(Hex(rec), Hex(expected));

    auto r = std::make_unique<CPictureElement>();
    CPictureElement* raw = r.get();
    Read(rec, r, false);
    EXPECT_EQ(raw->GetPos(), QPoint(2, 3));
    EXPECT_EQ(raw->GetSize(), QSize(16, 16));
    EXPECT_EQ(raw->m_bm.bmBitsPixel, 32);
    EXPECT_EQ(raw->m_bm.bmWidthBytes, 64);
    EXPECT_EQ(raw->m_bm.bmPlanes, 1);
    EXPECT_EQ(raw->m_bits, p->m_bits);
    EXPECT_FALSE(raw->m_bitmap.isNull());
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_EQ(doc.GetCurrentElements()[0], (ElementRef{ELEM_PICTURE, raw}));
}

TEST_F(PictureElementTest, DepthConversionOnRead)
{
    const struct { int display; std::string rec; std::string bits; } cases[] = {
        // 1-bit row A0 00 of width 4 expands to FF 00 FF 00 first.
        {8, PictureHead(4, 1, 1, 4, 2) + Bytes({0xA0, 0x00}), Bytes({0xFF, 0, 0xFF, 0})},
        {32, PictureHead(4, 1, 1, 4, 2) + Bytes({0xA0, 0x00}),
         Bytes({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0})},
        {1, PictureHead(4, 1, 1, 4, 2) + Bytes({0xA0, 0x00}), Bytes({0xA0, 0x00})},
        {32, PictureHead(2, 1, 16, 2, 4) + Bytes({0xFF, 0xFF, 0, 0}), Bytes({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0})},
        {32, PictureHead(1, 1, 16, 1, 2) + Bytes({0x12, 0x34}), Bytes({0x12, 0x34, 0x34, 0})},
        {24, PictureHead(1, 1, 8, 1, 1) + Bytes({0x56}), Bytes({0x56, 0x56, 0x56})},
        {16, PictureHead(1, 1, 32, 1, 4) + Bytes({1, 2, 3, 4}), Bytes({1, 2})},
        {8, PictureHead(1, 1, 24, 1, 3) + Bytes({7, 8, 9}), Bytes({7})},
        {32, PictureHead(1, 1, 24, 1, 3) + Bytes({7, 8, 9}), Bytes({7, 8, 9, 0})},
        // Rows of widths 12 and 20 at 1 bit per pixel are 2 and 4 bytes long.
        {8, PictureHead(12, 2, 1, 12, 2) + Bytes({0xFF, 0xF0, 0x00, 0x00}), std::string(12, '\xFF') + std::string(12, '\0')},
        {8, PictureHead(20, 1, 1, 20, 4) + Bytes({0x80, 0x00, 0x10, 0x00}),
         Bytes({0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF})},
    };
    for (const auto& c : cases) {
        UseDepth(c.display);
        auto r = std::make_unique<CPictureElement>();
        CPictureElement* raw = r.get();
        Read(c.rec, r, false);
        EXPECT_EQ(Hex(Bits(*raw, c.bits.size())), Hex(c.bits))
            << "display " << c.display << " record " << Hex(c.rec);
        EXPECT_EQ(raw->m_bits.size(), c.bits.size());
        EXPECT_EQ(raw->m_bm.bmBitsPixel, c.display);
    }
}

TEST_F(PictureElementTest, OneBitPictureWrittenWithPaddedRows)
{
    CPictureElement p;
    p.m_bm.bmBitsPixel = 1;
    p.m_bm.bmWidth = 20;
    p.m_bm.bmHeight = 2;
    p.m_bm.bmWidthBytes = 4;
    p.m_bits.resize(8);
    for (int i = 0; i < 8; ++i)
        p.m_bits[size_t(i)] = std::uint8_t(i + 1);
    p.SetSize(20, 2);
    EXPECT_EQ(Hex(Write(&p)), Hex(PictureHead(20, 2, 1, 20, 4) + Bytes({1, 2, 3, 4, 5, 6, 7, 8})));
}

// A picture whose description says another width (made without one, as a copy of raw pixels
// is) writes its size at offset 8, so that its record reads back and writes the same bytes.
TEST_F(PictureElementTest, WidthByteIsTheSizeTheRowsAreWrittenBy)
{
    PictureBitmap bm;
    bm.bmBitsPixel = 32;
    bm.bmWidthBytes = 12;
    const std::vector<std::uint8_t> pixels(3 * 2 * 4, 0xFF);
    CPictureElement p;
    p.Assign(3, 2, 5, 6, bm, pixels.data(), pixels.size());
    ASSERT_EQ(p.m_bm.bmWidth, 0);
    const std::string rec = Write(&p);
    EXPECT_EQ(Hex(rec), Hex(Bytes({5, 6, 3, 2, 32, 0, 1, 0, 3, 12, 0}) + std::string(24, '\xFF')));

    auto r = std::make_unique<CPictureElement>();
    CPictureElement* raw = r.get();
    Read(rec, r, false);
    EXPECT_EQ(Hex(Write(raw)), Hex(rec));
}

// A read picture's bytes per row are width x display depth / 8, without the 2-byte
// alignment of the stored 1-bit rows, and the writer stores that at offset 9.
TEST_F(PictureElementTest, ReadPictureBytesPerRowFollowTheDisplayDepth)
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
        UseDepth(c.display);
        const std::string head = Bytes({3, 4, c.width, 1, c.bpp, 1, 1, 0, c.width, 0x55, 0});
        CFile in;
        in.OpenBytes(head + c.pixels);
        auto pic = std::make_unique<CPictureElement>();
        CPictureElement* raw = pic.get();
        raw->ReadRecord(&in, raw, 0, *io);
        pic.release();
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(raw->m_bm.bmWidthBytes, c.widthBytes) << "display " << c.display << " width " << c.width;

        CFile out;
        CPictureElement::WriteRecord(&out, raw, *io);
        const std::string rec = out.Data();
        ASSERT_GE(rec.size(), 11u);
        EXPECT_EQ(std::uint8_t(rec[4]), c.display);
        EXPECT_EQ(std::uint8_t(rec[9]), c.widthBytes) << "display " << c.display << " width " << c.width;
        EXPECT_EQ(rec.size(), 11u + size_t(CPictureElement::RowLength(c.width, c.display)));
    }
}

TEST_F(PictureElementTest, BadRecordsAreRefused)
{
    const std::string good = PictureHead(2, 2, 8, 2, 2) + Bytes({1, 2, 3, 4});
    std::vector<std::string> bad;
    for (size_t len = 0; len < good.size(); ++len)
        bad.push_back(good.substr(0, len));
    bad.push_back(PictureHead(193, 1, 8, 193, 193) + std::string(193, '\0'));
    bad.push_back(PictureHead(1, 65, 8, 1, 1) + std::string(65, '\0'));
    bad.push_back(PictureHead(1, 1, 8, 200, 200) + std::string(200, '\0'));  // description wider than the panel
    // A width byte other than the size: the rows read by the one would be written by the other.
    bad.push_back(PictureHead(8, 1, 32, 16, 64) + std::string(64, '\0'));
    bad.push_back(PictureHead(16, 1, 32, 8, 32) + std::string(64, '\0'));
    bad.push_back(PictureHead(9, 1, 1, 16, 2) + std::string(2, '\0'));  // even with rows of one length
    bad.push_back(PictureHead(192, 64, 8, 0, 0));
    bad.push_back(PictureHead(1, 1, 4, 1, 1) + std::string(1, '\0'));        // depth nothing can show
    bad.push_back(PictureHead(192, 64, 32, 192, 0) + std::string(100, '\0')); // pixels missing
    for (const std::string& rec : bad) {
        CPictureElement p;
        CFile f;
        f.OpenBytes(rec);
        EXPECT_THROW(CPictureElement::ReadRecord(&f, &p, 0, *io), CFileException) << Hex(rec.substr(0, 11));
        EXPECT_TRUE(doc.GetCurrentElements().empty());
        EXPECT_EQ(p.GetSize(), QSize(0, 0));
    }
    // The largest picture fits the buffer exactly.
    auto r = std::make_unique<CPictureElement>();
    Read(PictureHead(192, 64, 32, 192, 0) + std::string(49152, '\x11'), r, false);
}

// A damaged file of many small picture records must not cost a panel-sized buffer per picture.
TEST_F(PictureElementTest, MemoryFollowsThePicturesOwnSize)
{
    UseDepth(32);
    const int depths[] = {1, 8, 16, 24, 32};
    std::string file;
    for (int i = 0; i < 1000; ++i) {
        const int bpp = depths[i % 5];
        const int row = CPictureElement::RowLength(1, bpp);
        // One white pixel, as the canvas stores it at each depth.
        file += PictureHead(1, 1, bpp, 1, row) + (bpp == 32 ? Bytes({0xFF, 0xFF, 0xFF, 0}) : std::string(size_t(row), '\xFF'));
        // 192 wide in its head but of no rows: no pixels follow.
        file += PictureHead(192, 0, 8, 192, 0);
    }
    CFile f;
    f.OpenBytes(file);
    while (f.Remaining() > 0) {
        auto p = std::make_unique<CPictureElement>();
        CPictureElement::ReadRecord(&f, p.get(), 0, *io);
        p.release();
    }
    const auto& list = doc.GetCurrentElements();
    ASSERT_EQ(list.size(), 2000u);
    size_t total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto* p = static_cast<const CPictureElement*>(list[i].element);
        total += p->m_bits.capacity() + size_t(p->m_bitmap.sizeInBytes());
        if (i % 2 == 0) {
            ASSERT_EQ(p->GetSize(), QSize(1, 1));
            EXPECT_EQ(p->m_bits, std::vector<std::uint8_t>({0xFF, 0xFF, 0xFF, 0})) << "record " << i;
            EXPECT_LE(p->m_bits.capacity(), 4u) << "record " << i;
            EXPECT_LE(p->m_bitmap.sizeInBytes(), 4) << "record " << i;
        } else {
            ASSERT_EQ(p->GetSize(), QSize(192, 0));
            EXPECT_EQ(p->m_bits.capacity(), 0u) << "record " << i;
            EXPECT_TRUE(p->m_bitmap.isNull()) << "record " << i;
        }
    }
    EXPECT_LE(total, 8000u);

    // A picture that holds no pixels still shows as a black block, and is written back whole.
    PictureBitmap bm;
    bm.bmBitsPixel = 32;
    CPictureElement empty;
    empty.Assign(192, 64, 0, 0, bm, nullptr, 0);
    const QImage img = DrawOnCanvas(empty, "picture-no-pixels");
    const QRect rc = empty.CanvasRect(QRect(0, 0, 486, 178));
    EXPECT_EQ(img.pixelColor(rc.center()), QColor(Qt::black));
    const std::string rec = Write(empty);
    ASSERT_EQ(rec.size(), 11u + 192u * 64u * 4u);
    EXPECT_EQ(rec.find_first_not_of('\0', 11), std::string::npos);
    auto back = std::make_unique<CPictureElement>();
    Read(rec, back, false);
}

TEST_F(PictureElementTest, CopyTo)
{
    CPictureElement src;
    ASSERT_TRUE(src.ImportImage(HalfAndHalf(10, 6)));
    src.SetPos(7, 9);
    CPictureElement dst;
    src.CopyTo(&dst);
    EXPECT_EQ(dst.GetPos(), QPoint(7, 9));
    EXPECT_EQ(dst.GetSize(), QSize(10, 6));
    EXPECT_EQ(dst.m_bm.bmWidthBytes, 40);
    EXPECT_EQ(dst.m_bits, src.m_bits);
    EXPECT_EQ(dst.m_bitmap, src.m_bitmap);
}

TEST_F(PictureElementTest, DrawingStaysInsideTheElement)
{
    QImage checker(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            checker.setPixel(x, y, ((x / 4 + y / 4) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    CPictureElement p;
    ASSERT_TRUE(p.ImportImage(checker));
    p.SetPos(20, 10);
    const QImage img = DrawOnCanvas(p, "picture");
    const QRect rc = p.CanvasRect(QRect(0, 0, 486, 178));
    EXPECT_EQ(img.pixelColor(rc.left() + 1, rc.top() + 1), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(rc.left() + rc.width() * 5 / 16, rc.top() + 1), QColor(Qt::white));

    CPictureElement wide;
    ASSERT_TRUE(wide.ImportImage(HalfAndHalf(300, 40)));
    wide.SetPos(0, 20);
    DrawOnCanvas(wide, "picture-wide");
}
