#pragma once
// Shared set-up of the element record and drawing tests: a document with a small
// address table, the record scope, byte helpers and a drawing check.
#include "ModelFixture.h"
#include "model/CElement.h"
#include "model/CKelmTextDoc.h"
#include "model/ElemRecordIo.h"
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

using modelfx::Bytes;
using modelfx::Hex;

class ElementRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // group 0 "D": 16-bit words; group 1 "M": bits without coil commands;
        // group 2 "Y": bits with coil commands; group 3 "DD": 32-bit words.
        AddrGroup d{{{"D0", 0, 0}, {"D10", 10, 0}, {"D300", 300, 0}}, "D", 0, 16, 1};
        AddrGroup m{{{"M0", 0x20, 0}, {"M5", 0x20, 5}}, "M", 0, 0, 1};
        AddrGroup y{{{"Y3", 0x30, 3}}, "Y", 1, 0, 1};
        AddrGroup dd{{{"DD2", 0x0102, 0}}, "DD", 0, 32, 2};
        doc.m_addrGroups = std::vector<AddrGroup>{d, m, y, dd};
        doc.m_nFileVersion = 6;
        UseMode(1);
    }

    void UseMode(int mode)
    {
        scope.reset();
        scope = std::make_unique<ElementRecordScope>(doc, mode);
    }

    template <class E>
    std::string Write(E* e)
    {
        CFile f;
        f.OpenCreate("/tmp/quarn-element-record-unused");
        E::WriteRecord(&f, e);
        std::string data = f.Data();
        f.Abort();
        return data;
    }

    // Reads `bytes` (after the kind byte, and after the subtype byte when `skipSubtype`)
    // into `e`; on success the document owns `e`.
    template <class E>
    void Read(const std::string& bytes, std::unique_ptr<E>& e, bool skipSubtype, int screen = 0)
    {
        CFile f;
        f.OpenBytes(bytes);
        if (skipSubtype)
            f.ReadByte();
        E::ReadRecord(&f, e.get(), screen);
        EXPECT_EQ(f.Remaining(), 0u) << "the record was not read to its end";
        e.release();
    }

    CKelmTextDoc doc;
    std::unique_ptr<ElementRecordScope> scope;
};

// Draws `e` onto the editor's 486 x 178 canvas, saves the picture as /tmp/quarn-<name>.png and
// checks that every pixel drawn lies inside the element's scaled rectangle.
inline QImage DrawOnCanvas(CElement& e, const char* name)
{
    const QColor sentinel(255, 0, 255);
    QImage img(486, 178, QImage::Format_RGB32);
    img.fill(sentinel);
    {
        QPainter p(&img);
        e.Draw(QRect(0, 0, 486, 178), &p);
    }
    img.save(QStringLiteral("/tmp/quarn-%1.png").arg(QLatin1String(name)));
    const QRect rc = e.CanvasRect(QRect(0, 0, 486, 178));
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != sentinel)
                ++(rc.contains(x, y) ? inside : outside);
    EXPECT_EQ(outside, 0) << name << ": pixels drawn outside " << rc.x() << "," << rc.y() << " "
                          << rc.width() << "x" << rc.height();
    EXPECT_GT(inside, 0) << name << ": nothing drawn";
    return img;
}
