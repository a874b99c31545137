/*
 * Holds a black-and-white picture as raw pixel rows and converts them between image files, project
 * records and the screen. The bytes in m_bits, read at the depth in m_bm, are the real content;
 * m_bitmap is only an image derived from them and can be rebuilt at any time. Import and record
 * reading both fill m_bits and m_bm first and call SetSize last, since that builds the image from
 * them. Buffers may be shorter than the size implies, so drawing and writing fill the gap with
 * zero bytes.
 */
#include "model/CPictureElement.h"

#include "model/ElemRecordIo.h"
#include "platform/CFile.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Weighted grey level, cut to an integer. Against kWhiteLevel (100), pure red gives 76 and turns
// black, while pure green gives 149 and turns white.
int Gray(int r, int g, int b)
{
    return int(0.587 * g + 0.114 * b + 0.299 * r);
}

bool IsKnownDepth(int bpp)
{
    return bpp == 1 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// One source pixel of k bytes into a pixel of the display depth d (bits).
void ConvertPixel(const std::uint8_t* src, int k, int d, std::uint8_t* dst)
{
    // This copies bytes and does not convert colour channels, which suits pixels whose colour
    // bytes are all equal, as black and white ones are. Going down, 32 to 24 bits just drops the
    // fourth byte. Going up, one byte 0xFF becomes FF FF FF 00 at 32 bits.
    const int n = d / 8;
    if (n <= k) {
        std::memcpy(dst, src, size_t(n));
        return;
    }
    // Keep the bytes, repeat the last one up to 2 (16) or 3 (24, 32) bytes, then 0 for 32.
    const int colourBytes = d == 16 ? 2 : 3;
    for (int i = 0; i < colourBytes; ++i)
        dst[i] = src[std::min(i, k - 1)];
    if (d == 32)
        dst[3] = 0;
}

}  // namespace

CPictureElement::CPictureElement() = default;
CPictureElement::~CPictureElement() = default;

int CPictureElement::RowLength(int width, int bitsPerPixel)
{
    if (width <= 0 || bitsPerPixel <= 0)
        return 0;
    // Rounded up to whole 16-bit words: 16 pixels take 2 bytes, 17 take 4. ImportImage,
    // BuildImage, WriteRecord and ReadRecord all take their row length from here, so a change
    // alters the stored format as well as the drawing.
    if (bitsPerPixel == 1)
        return (width + 15) / 16 * 2;
    return bitsPerPixel * width / 8;
}

int CPictureElement::Rgb565ToGray(int value)
{
    // Each channel is brought to roughly 0 to 255 before weighting. White, 0xFFFF, gives 241, 247
    // and 241 for red, green and blue, and a grey level of 244.
    const int r = ((value >> 8) & 0xF8) * 248 / 255;
    const int g = ((value >> 5) & 0x3F) * 1000 / 255;
    const int b = (value & 0x1F) * 1984 / 255;
    return int(0.587 * g + 0.299 * r + 0.114 * b);
}

QImage CPictureElement::BuildImage() const
{
    // The clamp also bounds the line buffer below: a row of at most kMaxWidth pixels at 4 bytes
    // each cannot overrun it.
    const int w = std::clamp(m_cx, 0, kMaxWidth);
    const int h = std::clamp(m_cy, 0, kMaxHeight);
    if (w == 0 || h == 0)
        return QImage();
    const int bpp = m_bm.bmBitsPixel;
    if (!IsKnownDepth(bpp))
        return QImage();
    const size_t row = size_t(RowLength(w, bpp));
    QImage img(w, h, QImage::Format_RGB32);
    std::array<std::uint8_t, kMaxWidth * 4> line{};
    for (int y = 0; y < h; ++y) {
        // A row the buffer does not hold (in full) is black.
        const size_t from = size_t(y) * row;
        // The comparison comes first because the subtraction is unsigned and would wrap for a row
        // past the end. With 30-byte rows and 45 bytes held, row 0 gets 30 bytes, row 1 gets 15
        // and later rows get none.
        const size_t have = from < m_bits.size() ? std::min(row, m_bits.size() - from) : 0;
        if (have)
            std::memcpy(line.data(), m_bits.data() + from, have);
        std::fill(line.begin() + std::ptrdiff_t(have), line.begin() + std::ptrdiff_t(row), std::uint8_t(0));
        const std::uint8_t* s = line.data();
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 32:
            case 24: {
                const std::uint8_t* p = s + x * (bpp / 8);
                out[x] = qRgb(p[2], p[1], p[0]);
                break;
            }
            case 16: {
                // Low byte first, with red in the top five bits. The shifts move each channel to
                // the top of its byte, so 0xFFFF shows as 248, 252, 248.
                const int v = s[2 * x] | s[2 * x + 1] << 8;
                out[x] = qRgb((v >> 8) & 0xF8, (v >> 3) & 0xFC, (v << 3) & 0xF8);
                break;
            }
            case 8:
                out[x] = qRgb(s[x], s[x], s[x]);
                break;
            default:  // 1
                // The leftmost pixel is the highest bit of its byte: x = 9 tests 0x40 in byte 1.
                out[x] = (s[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                break;
            }
        }
    }
    return img;
}

void CPictureElement::SetSize(int cx, int cy)
{
    CElement::SetSize(cx, cy);
    // Without pixels the image stays null here, whereas Draw calls BuildImage regardless and so
    // shows a black area of the element's size.
    m_bitmap = m_bits.empty() ? QImage() : BuildImage();
}

void CPictureElement::Draw(QRect rcCanvas, QPainter* pDC)
{
    if (!pDC)
        return;
    const QRect rc = CanvasRect(rcCanvas);
    // The pixels may have been changed in place since the bitmap was built.
    m_bitmap = BuildImage();
    if (rc.isEmpty() || m_bitmap.isNull())
        return;
    pDC->save();
    pDC->setClipRect(rc, Qt::IntersectClip);
    pDC->setRenderHint(QPainter::SmoothPixmapTransform, false);
    pDC->drawImage(rc, m_bitmap, m_bitmap.rect());
    pDC->restore();
}

void CPictureElement::Assign(int cx, int cy, int x, int y, const PictureBitmap& source, const std::uint8_t* pixels,
                             size_t count)
{
    SetPos(x, y);
    m_bm = source;
    // Nothing is copied when the caller passes this element's own buffer in full. Otherwise the
    // new vector is complete before the old one is released, so a range inside m_bits can still be
    // read. The depth in m_bm must already be set when SetSize builds the image.
    if (pixels != m_bits.data() || count != m_bits.size())
        m_bits = std::vector<std::uint8_t>(pixels, pixels + count);
    SetSize(cx, cy);
}

void CPictureElement::CopyTo(CPictureElement* pDst) const
{
    if (!pDst || pDst == this)
        return;
    pDst->Assign(m_cx, m_cy, m_x, m_y, m_bm, m_bits.data(), m_bits.size());
}

void CPictureElement::Threshold(int w, int h)
{
    const int d = m_bm.bmBitsPixel;
    // Below 8 bits d / 8 would be 0 and the next line would divide by it.
    const size_t k = d >= 8 ? size_t(d / 8) : 1;
    // Walks the pixels as one run across row ends, which works because rows of 8 bits and more
    // have no padding. The minimum stops the run at the last whole pixel held.
    const size_t pixels = std::min(size_t(w) * size_t(h), m_bits.size() / k);
    std::uint8_t* p = m_bits.data();
    switch (d) {
    case 32:
    case 24: {
        for (size_t i = 0; i < pixels; ++i, p += k) {
            const std::uint8_t v = Gray(p[2], p[1], p[0]) >= kWhiteLevel ? 255 : 0;
            p[0] = p[1] = p[2] = v;
        }
        break;
    }
    case 16:
        for (size_t i = 0; i < pixels; ++i, p += 2) {
            const std::uint8_t v = Rgb565ToGray(p[0] | p[1] << 8) >= kWhiteLevel ? 0xFF : 0;
            p[0] = p[1] = v;
        }
        break;
    case 8:
        for (size_t i = 0; i < pixels; ++i, ++p)
            *p = *p < kWhiteLevel ? 0 : 255;
        break;
    // 1-bit pixels already have just two levels, so they are left as they are.
    default:
        break;
    }
}

bool CPictureElement::ImportImage(const QImage& image, int colorDepth)
{
    if (image.isNull())
        return false;
    const int w = std::min(image.width(), kMaxWidth);
    const int h = std::min(image.height(), kMaxHeight);
    // Each side is limited separately, so proportions can change: 400 x 50 becomes 192 x 50.
    QImage src = image.size() == QSize(w, h)
                     ? image
                     : image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int d = IsKnownDepth(colorDepth) ? colorDepth : ElementRecordIo::kDisplayDepth;
    m_bm = PictureBitmap{};
    m_bm.bmWidth = w;
    m_bm.bmHeight = h;
    m_bm.bmBitsPixel = d;
    m_bm.bmWidthBytes = RowLength(w, d);
    const int row = RowLength(w, d);
    m_bits = std::vector<std::uint8_t>(size_t(row) * size_t(h));
    switch (d) {
    case 32:
        src = src.convertToFormat(QImage::Format_RGB32);
        break;
    case 24:
        // Blue comes first in memory, the byte order that BuildImage and Threshold expect at 24
        // bits.
        src = src.convertToFormat(QImage::Format_BGR888);
        break;
    case 16:
        src = src.convertToFormat(QImage::Format_RGB16);
        break;
    case 8:
        src = src.convertToFormat(QImage::Format_Grayscale8);
        break;
    default:
        src = src.convertToFormat(QImage::Format_Mono);
        break;
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* dst = m_bits.data() + size_t(y) * size_t(row);
        const uchar* line = src.constScanLine(y);
        if (d == 32) {
            // B, G, R and an unused fourth byte, as a 32-bit display holds them.
            for (int x = 0; x < w; ++x) {
                const QRgb c = reinterpret_cast<const QRgb*>(line)[x];
                dst[4 * x] = std::uint8_t(qBlue(c));
                dst[4 * x + 1] = std::uint8_t(qGreen(c));
                dst[4 * x + 2] = std::uint8_t(qRed(c));
                dst[4 * x + 3] = 0;
            }
        } else if (d == 16) {
            for (int x = 0; x < w; ++x) {
                const quint16 v = reinterpret_cast<const quint16*>(line)[x];
                dst[2 * x] = std::uint8_t(v);
                dst[2 * x + 1] = std::uint8_t(v >> 8);
            }
        } else {
            // Qt pads its scan lines to 4 bytes and the stored rows are not padded that way, so
            // lines are copied one by one. Ten pixels at 24 bits take 30 bytes out of a 32-byte
            // line.
            std::memcpy(dst, line, size_t(std::min<qsizetype>(row, src.bytesPerLine())));
        }
    }
    // Must run before SetSize, or the image would be built from the pixels before they are reduced
    // to black and white.
    Threshold(w, h);
    SetSize(w, h);
    return true;
}

bool CPictureElement::ImportFile(const QString& path)
{
    CFile file;
    // The element is changed only once the file has been read and decoded, so a failed import
    // keeps the old picture.
    if (!file.OpenRead(path.toStdString(), kMaxFileBytes))
        return false;
    const std::string bytes = file.TakeData();
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), qsizetype(bytes.size())))
        return false;
    return ImportImage(image);
}

int CPictureElement::WriteRecord(CFile* pFile, CPictureElement* pElem, const ElementRecordIo&)
{
    if (!pFile || !pElem)
        return 1;
    const PictureBitmap& bm = pElem->m_bm;
    // Offset 8 repeats the width from offset 2, and ReadRecord rejects a record in which they
    // differ. bmWidth itself is not written.
    const std::uint8_t head[11] = {
        std::uint8_t(pElem->m_x),       std::uint8_t(pElem->m_y),        std::uint8_t(pElem->m_cx),
        std::uint8_t(pElem->m_cy),      std::uint8_t(bm.bmBitsPixel),    std::uint8_t(bm.bmHeight),
        std::uint8_t(bm.bmPlanes),      std::uint8_t(bm.bmType),         std::uint8_t(pElem->m_cx),
        std::uint8_t(bm.bmWidthBytes),  std::uint8_t(bm.bmBits),
    };
    pFile->Write(head, sizeof head);
    const size_t bytes = size_t(std::max(pElem->m_cy, 0)) * size_t(RowLength(pElem->m_cx, bm.bmBitsPixel));
    const size_t have = std::min(bytes, pElem->m_bits.size());
    if (have)
        pFile->Write(pElem->m_bits.data(), have);
    // Never read past the buffer: rows it does not hold are written black.
    for (size_t i = have; i < bytes; ++i)
        pFile->WriteByte(0);
    return 1;
}

int CPictureElement::ReadRecord(CFile* pFile, CPictureElement* pElem, int nScreen, const ElementRecordIo& io)
{
    if (!pFile || !pElem)
        throw CFileException("no picture element to read");
    std::uint8_t head[11];
    pFile->ReadExact(head, sizeof head);
    const int w = head[2], h = head[3], srcBpp = head[4], width = head[8];
    if (w > kMaxWidth || h > kMaxHeight)
        throw CFileException("picture larger than the panel");
    // Rows are stored by the size and read by the width byte: only a record in which the two
    // agree reads and writes the same rows.
    if (width != w)
        throw CFileException("picture width differs from its size");
    if (!IsKnownDepth(srcBpp))
        throw CFileException("picture of an unknown pixel depth");
    // The row length is worked out from width and depth; the stored width byte count at offset 9
    // is not used.
    const int srcRow = RowLength(width, srcBpp);
    const size_t srcBytes = size_t(h) * size_t(srcRow);
    // Checked before the buffer is allocated. Every check that throws comes before the first
    // change to the element, so a rejected record leaves it as it was.
    if (srcBytes > pFile->Remaining())
        throw CFileException("picture runs past the end of the file");
    std::vector<std::uint8_t> src(srcBytes);
    pFile->ReadExact(src.data(), srcBytes);

    const int d = IsKnownDepth(io.ColorDepth()) ? io.ColorDepth() : ElementRecordIo::kDisplayDepth;
    // Only what the record's pixels fill, and no more than the picture's own rows.
    size_t produced = 0;
    if (d == srcBpp)
        produced = srcBytes;
    else if (d != 1)
        produced = size_t(width) * size_t(h) * size_t(d / 8);
    std::vector<std::uint8_t> bits(std::min(size_t(h) * size_t(RowLength(w, d)), produced));
    if (d == srcBpp) {
        std::copy_n(src.data(), bits.size(), bits.data());
    } else if (d != 1) {
        // 1-bit rows are first expanded to one byte per pixel, 0x00 or 0xFF.
        std::vector<std::uint8_t> expanded;
        const std::uint8_t* pixels = src.data();
        int k = srcBpp / 8;
        // ConvertPixel works on whole bytes, so bits are spread out first and the row padding is
        // dropped. At width 10 a source row takes 2 bytes, so the first pixel of row 1 comes from
        // src[2] and goes to expanded[10].
        if (srcBpp == 1) {
            expanded.resize(size_t(width) * size_t(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < width; ++x)
                    expanded[size_t(y) * size_t(width) + size_t(x)] =
                        (src[size_t(y) * size_t(srcRow) + size_t(x / 8)] & (0x80 >> (x % 8))) ? 0xFF : 0x00;
            pixels = expanded.data();
            k = 1;
        }
        const int n = d / 8;
        const size_t count = bits.size() / size_t(n);
        for (size_t i = 0; i < count; ++i)
            ConvertPixel(pixels + i * size_t(k), k, d, bits.data() + i * size_t(n));
    }

    pElem->m_bits = std::move(bits);
    pElem->SetPos(head[0], head[1]);
    pElem->m_bm.bmHeight = head[5];
    pElem->m_bm.bmPlanes = head[6];
    pElem->m_bm.bmType = head[7];
    pElem->m_bm.bmWidth = width;
    pElem->m_bm.bmBits = head[10];
    // The pixels now have the display's depth, so that is recorded in place of the record's own.
    // SetSize below needs both this and m_bits.
    pElem->m_bm.bmBitsPixel = d;
    pElem->m_bm.bmWidthBytes = width * d / 8;
    pElem->SetSize(w, h);
    io.RegisterReadElement(ELEM_PICTURE, pElem, nScreen);
    return 1;
}
