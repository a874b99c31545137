#pragma once
// A document with a small address table, bound for element record tests.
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
#include <vector>

// Own namespace: other element tests link into the same program.
namespace klr {

using modelfx::Bytes;
using modelfx::Hex;

class KeyLampRegTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddrGroup x{{{"X0", 0x10, 3}}, "X", 0, 0, 1};
        AddrGroup m{{{"M0", 0x0123, 0}}, "M", 1, 0, 1};
        AddrGroup d{{{"D0", 0x100, 0}, {"D300", 300, 0}}, "D", 0, 16, 1};
        AddrGroup y{{{"Y5", 0x0123, 5}}, "Y", 0, 0, 1};
        AddrGroup l{{{"L0", 0x0200, 0}}, "L", 0, 32, 2};
        doc.m_addrGroups = std::vector<AddrGroup>{x, m, d, y, l};
        scope = std::make_unique<ElementRecordScope>(doc, 1);
    }
    void TearDown() override
    {
        modeScope.reset();
        scope.reset();
    }

    void SetMode(int mode)
    {
        modeScope.reset();
        modeScope = std::make_unique<ElementRecordScope>(doc, mode);
    }

    template <class T>
    std::string Write(T& elem)
    {
        CFile f;
        elem.WriteRecord(&f, &elem);
        return f.Data();
    }

    // Reads one record into a new element owned by the document; the file
    // position after the record is returned through `consumed`.
    template <class T>
    T* Read(const std::string& bytes, size_t* consumed = nullptr, int screen = 0)
    {
        CFile f;
        f.OpenBytes(bytes);
        auto elem = std::make_unique<T>();
        elem->ReadRecord(&f, elem.get(), screen);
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
            EXPECT_THROW(elem.ReadRecord(&f, &elem, 0), CFileException) << "cut at " << len;
            EXPECT_EQ(doc.GetCurrentElements().size(), before);
        }
    }

    CKelmTextDoc doc;
    std::unique_ptr<ElementRecordScope> scope;
    std::unique_ptr<ElementRecordScope> modeScope;
};

// Draws an element onto a white 486 x 178 canvas.
inline QImage DrawOnCanvas(CElement& elem, const char* pngPath = nullptr)
{
    QImage img(486, 178, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        elem.Draw(QRect(0, 0, 486, 178), &p);
    }
    if (pngPath)
        img.save(QString::fromLatin1(pngPath));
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

}  // namespace klr
