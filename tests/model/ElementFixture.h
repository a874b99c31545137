#pragma once
// Shared set-up of the element record and drawing tests: a document with a small address
// table, the record context, record writing and reading, and drawing checks.
#include "common/ModelFixture.h"
#include "common/DocFields.h"
#include "model/CElement.h"
#include "model/CKelmTextDoc.h"
#include "model/ElemRecordIo.h"
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using modelfx::Bytes;
using modelfx::Hex;

// A document holding `table`, with the records in address-table mode until UseMode.
class ElementFixture : public ::testing::Test {
protected:
    explicit ElementFixture(std::vector<AddrGroup> table) : m_table(std::move(table)) {}

    void SetUp() override
    {
        Fields(doc).m_addrGroups = m_table;
        Fields(doc).m_nFileVersion = 6;
        UseMode(1);
    }

    // 1 address table (names), 0 plain addresses; colorDepth: bits per pixel pictures are read at.
    void UseMode(int mode, int colorDepth = ElementRecordIo::kDisplayDepth)
    {
        io = std::make_unique<ElementRecordIo>(doc, mode, colorDepth);
    }

    // The record of `e` as the project writer writes it after the kind byte.
    template <class E>
    std::string Write(E& e)
    {
        CFile f;
        f.OpenCreate(std::string());
        e.WriteRecord(&f, &e, *io);
        std::string data = f.Data();
        f.Abort();
        return data;
    }
    template <class E>
    std::string Write(E* e)
    {
        return Write(*e);
    }

    // Reads `bytes` (after the kind byte, and after the subtype byte when `skipSubtype`)
    // into `e`, which must read them to their end; on success the document owns `e`.
    template <class E>
    void Read(const std::string& bytes, std::unique_ptr<E>& e, bool skipSubtype, int screen = 0)
    {
        CFile f;
        f.OpenBytes(bytes);
        if (skipSubtype)
            f.ReadByte();
        E::ReadRecord(&f, e.get(), screen, *io);
        EXPECT_EQ(f.Remaining(), 0u) << "the record was not read to its end";
        e.release();
    }

    // Reads one record into a new element owned by the document; the file position after
    // the record is returned through `consumed`.
    template <class T>
    T* ReadNew(const std::string& bytes, size_t* consumed = nullptr, int screen = 0)
    {
        CFile f;
        f.OpenBytes(bytes);
        auto elem = std::make_unique<T>();
        elem->ReadRecord(&f, elem.get(), screen, *io);
        if (consumed)
            *consumed = f.Position();
        return elem.release();
    }

    // A record cut anywhere before its end throws and registers nothing.
    template <class T>
    void ExpectCutRecordsThrow(const std::string& bytes)
    {
        for (size_t len = 0; len < bytes.size(); ++len) {
            CFile f;
            f.OpenBytes(bytes.substr(0, len));
            T elem;
            const size_t before = doc.GetCurrentElements().size();
            EXPECT_THROW(elem.ReadRecord(&f, &elem, 0, *io), CFileException) << "cut at " << len;
            EXPECT_EQ(doc.GetCurrentElements().size(), before);
        }
    }

    CKelmTextDoc doc;
    std::unique_ptr<ElementRecordIo> io;

private:
    std::vector<AddrGroup> m_table;
};

// Texts, charts and pictures. Group 0 "D": 16-bit words; 1 "M": bits without coil
// commands; 2 "Y": bits with coil commands; 3 "DD": 32-bit words.
class ElementRecordTest : public ElementFixture {
protected:
    ElementRecordTest()
        : ElementFixture({{{{"D0", 0, 0}, {"D10", 10, 0}, {"D300", 300, 0}}, "D", 0, 16, 1},
                          {{{"M0", 0x20, 0}, {"M5", 0x20, 5}}, "M", 0, 0, 1},
                          {{{"Y3", 0x30, 3}}, "Y", 1, 0, 1},
                          {{{"DD2", 0x0102, 0}}, "DD", 0, 32, 2}})
    {
    }
};

// Keys, lamps and registers. Group 0 "X": bits without coil commands; 1 "M": bits with coil
// commands; 2 "D": 16-bit words; 3 "Y": bits without coil commands; 4 "L": 32-bit words.
class KeyLampRegTest : public ElementFixture {
protected:
    KeyLampRegTest()
        : ElementFixture({{{{"X0", 0x10, 3}}, "X", 0, 0, 1},
                          {{{"M0", 0x0123, 0}}, "M", 1, 0, 1},
                          {{{"D0", 0x100, 0}, {"D300", 300, 0}}, "D", 0, 16, 1},
                          {{{"Y5", 0x0123, 5}}, "Y", 0, 0, 1},
                          {{{"L0", 0x0200, 0}}, "L", 0, 32, 2}})
    {
    }
};

// Draws `e` onto the editor's 486 x 178 canvas filled with a sentinel colour and checks
// that every pixel drawn lies inside the element's scaled rectangle; `name` labels failures.
inline QImage DrawOnCanvas(CElement& e, const char* name)
{
    const QColor sentinel(255, 0, 255);
    QImage img(486, 178, QImage::Format_RGB32);
    img.fill(sentinel);
    {
        QPainter p(&img);
        e.Draw(QRect(0, 0, 486, 178), &p);
    }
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

// Draws an element onto a white 486 x 178 canvas.
inline QImage DrawOnWhite(CElement& elem)
{
    QImage img(486, 178, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        elem.Draw(QRect(0, 0, 486, 178), &p);
    }
    return img;
}

inline int CountDark(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

// Dark pixels inside `inside` and none outside it.
inline void ExpectDarkOnlyInside(const QImage& img, const QRect& inside)
{
    int darkIn = 0, darkOut = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++(inside.contains(x, y) ? darkIn : darkOut);
    EXPECT_GT(darkIn, 0);
    EXPECT_EQ(darkOut, 0);
}
