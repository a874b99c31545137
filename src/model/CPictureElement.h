#pragma once
// Black-and-white picture (kind 5), kept at the display's depth.
#include "model/CElement.h"
#include "model/ElemRecordIo.h"
#include "model/PanelGeometry.h"

#include <QImage>

#include <cstdint>
#include <vector>

class CFile;
class QString;

// Description of the picture's pixels, as the project record stores it.
struct PictureBitmap {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    int bmPlanes = 1;
    int bmBitsPixel = 32;
    std::uint32_t bmBits = 0;  // pointer field of the stored description; always 0
};

class CPictureElement : public CElement {
public:
    // A picture file above this could not be decoded anyway (Qt's image allocation limit).
    static constexpr size_t kMaxFileBytes = size_t(256) << 20;
    static constexpr int kMaxWidth = kPanelWidth;
    static constexpr int kMaxHeight = kPanelHeight;
    static constexpr int kWhiteLevel = 100;  // grey level from which a pixel turns white

    CPictureElement();
    ~CPictureElement() override;

    void Draw(QRect rcCanvas, QPainter* pDC) override;
    // Stores the size and rebuilds the bitmap from m_bits at m_bm's depth (none without pixels;
    // Draw builds it then).
    void SetSize(int cx, int cy) override;

    void CopyTo(CPictureElement* pDst) const;
    // Takes `count` pixel bytes from `pixels`.
    void Assign(int cx, int cy, int x, int y, const PictureBitmap& source, const std::uint8_t* pixels, size_t count);

    // Picture import: the image shrunk to at most 192 x 64 (scaled, not cut), stored at the
    // display depth (colorDepth: 1, 8, 16, 24 or 32) and turned black and white. False for a null image.
    bool ImportImage(const QImage& image, int colorDepth = ElementRecordIo::kDisplayDepth);
    // The same from a bitmap file; false when it cannot be loaded.
    bool ImportFile(const QString& path);

    // Bytes of one stored row: 2-byte aligned at 1 bit per pixel, unpadded otherwise.
    static int RowLength(int width, int bitsPerPixel);
    // Grey level of a 16-bit RGB565 pixel.
    static int Rgb565ToGray(int value);

    // Rows of the size cx, which offset 8 repeats.
    static int WriteRecord(CFile* pFile, CPictureElement* pElem, const ElementRecordIo& io);
    // Throws CFileException on a cut record, one larger than 192 x 64 or one whose width byte
    // differs from its size (nothing registered then).
    static int ReadRecord(CFile* pFile, CPictureElement* pElem, int nScreen, const ElementRecordIo& io);

    PictureBitmap m_bm;
    QImage m_bitmap;  // built from m_bits by SetSize / Assign when there are pixels
    // cy rows of RowLength(cx, m_bm.bmBitsPixel) bytes, or fewer when the record held fewer:
    // bytes past the end are black. Sized by the picture, never by the panel.
    std::vector<std::uint8_t> m_bits;

private:
    QImage BuildImage() const;
    void Threshold(int w, int h);
};
