/*
 * Checks the two preset table readers on small files assembled byte by byte, then the document
 * method that fills its tables from both. The builders produce one well-formed file per format;
 * the tests read it whole, cut it at every shorter length or append to it. A refused file has to
 * leave the output vector empty, so that a caller does not see half a table. The last test goes
 * through the disk and therefore moves the application directory while it runs.
 */
#include "common/ModelFixture.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "model/PresetFiles.h"
#include "platform/AppDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// High byte first, the order both preset formats use: U16(0x0102) gives the bytes 01 02.
std::string U16(int v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string U32(unsigned v) { return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string U8(int v) { return std::string(1, char(v)); }

// Two records: one with two entries, one with none.
std::string DTextFile()
{
    // Per record: name length, name, address, bit, entry count, value format; then for each entry
    // a 16-bit value, a text length and the text. The second record has count 0 and ends right
    // after its format byte.
    return U16(2)
        + U8(1) + "M" + U16(0x0102) + U8(3) + U8(2) + U8(1)
        + U16(0) + U8(3) + "off" + U16(0xFFFF) + U8(2) + "on"
        + U8(2) + "DX" + U16(7) + U8(0) + U8(0) + U8(2);
}

// Kinds 0, 1 and 2.
std::string RegFile()
{
    // The kind byte decides what follows the value format: 0 has digits and decimals, 1 has four
    // 32-bit limits, 2 has both. The limits are signed, so 0xFFFFFC18 reads as -1000.
    return U16(3)
        + U8(0) + U8(1) + "D" + U16(10) + U8(1) + U8(2) + U8(5) + U8(1)
        + U8(1) + U8(1) + "D" + U16(11) + U8(2) + U8(1) + U32(0x0000FFFF) + U32(0xFFFFFFFF) + U32(1000) + U32(0xFFFFFC18)
        + U8(2) + U8(2) + "DL" + U16(12) + U8(2) + U8(0) + U8(8) + U8(3) + U32(1) + U32(2) + U32(3) + U32(4);
}

}  // namespace

TEST(PresetFiles, ValueTextTableRead)
{
    std::vector<PreSetDTextRecord> t;
    ASSERT_TRUE(PresetFiles::ParseDText(DTextFile(), t));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].groupName, "M");
    EXPECT_EQ(t[0].address, 0x0102);
    EXPECT_EQ(t[0].bit, 3);
    EXPECT_EQ(t[0].count, 2);
    EXPECT_EQ(t[0].valueFormat, 1);
    EXPECT_EQ(t[0].values[0], 0);
    EXPECT_EQ(t[0].texts[0], "off");
    EXPECT_EQ(t[0].values[1], 0xFFFF);
    EXPECT_EQ(t[0].texts[1], "on");
    EXPECT_EQ(t[1].groupName, "DX");
    EXPECT_EQ(t[1].count, 0);
}

TEST(PresetFiles, RegisterSettingsRead)
{
    std::vector<PreSetRegRecord> t;
    ASSERT_TRUE(PresetFiles::ParseReg(RegFile(), t));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].kind, 0);
    EXPECT_EQ(t[0].address, 10);
    EXPECT_EQ(t[0].registerCount, 1);
    EXPECT_EQ(t[0].valueFormat, 2);
    EXPECT_EQ(t[0].digits, 5);
    EXPECT_EQ(t[0].decimals, 1);
    // Kind 1: the limits follow the format byte directly.
    EXPECT_EQ(t[1].rawMax, 65535);
    EXPECT_EQ(t[1].rawMin, -1);
    EXPECT_EQ(t[1].engMax, 1000);
    EXPECT_EQ(t[1].engMin, -1000);
    EXPECT_EQ(t[2].groupName, "DL");
    EXPECT_EQ(t[2].digits, 8);
    EXPECT_EQ(t[2].decimals, 3);
    EXPECT_EQ(t[2].rawMax, 1);
    EXPECT_EQ(t[2].rawMin, 2);
    EXPECT_EQ(t[2].engMax, 3);
    EXPECT_EQ(t[2].engMin, 4);
}

TEST(PresetFiles, CutOrDamagedFilesAreRefusedWhole)
{
    const std::string dtext = DTextFile();
    for (size_t n = 0; n < dtext.size(); ++n) {
        // The vector starts with one stale record, so an empty result proves that a refusal clears
        // it. Length 0 covers the empty file.
        std::vector<PreSetDTextRecord> t(1);
        EXPECT_FALSE(PresetFiles::ParseDText(dtext.substr(0, n), t)) << n;
        EXPECT_TRUE(t.empty());
    }
    const std::string reg = RegFile();
    for (size_t n = 0; n < reg.size(); ++n) {
        std::vector<PreSetRegRecord> t(1);
        EXPECT_FALSE(PresetFiles::ParseReg(reg.substr(0, n), t)) << n;
        EXPECT_TRUE(t.empty());
    }

    std::vector<PreSetDTextRecord> d;
    std::vector<PreSetRegRecord> r;
    // A huge record count with no records behind it allocates nothing and fails.
    EXPECT_FALSE(PresetFiles::ParseDText(U16(0xFFFF), d));
    EXPECT_FALSE(PresetFiles::ParseReg(U16(0xFFFF), r));
    // More than 50 entries.
    std::string many = U16(1) + U8(1) + "M" + U16(0) + U8(0) + U8(51) + U8(0);
    // Entries 0 to 50 with empty texts: the file is complete, so the count is the ground for the
    // refusal.
    for (int i = 0; i < 51; ++i)
        many += U16(i) + U8(0);
    EXPECT_FALSE(PresetFiles::ParseDText(many, d));
    // An unknown register kind.
    EXPECT_FALSE(PresetFiles::ParseReg(U16(1) + U8(3) + U8(0) + U16(0) + U8(1) + U8(0), r));
    // Longer than the format's 10,000 bytes.
    EXPECT_FALSE(PresetFiles::ParseDText(U16(0) + std::string(10000, '\0'), d));
    // Trailing bytes after the records are no error.
    EXPECT_TRUE(PresetFiles::ParseDText(dtext + "xyz", d));
    EXPECT_EQ(d.size(), 2u);
}

TEST(PresetFiles, DocumentReadsBothAndEmptiesMissingOnes)
{
    QTemporaryDir dir;
    // Kept to be put back on the last line, which is reached even after a failed check because
    // EXPECT does not leave the function.
    const std::string saved = AppDir();
    SetAppDir(dir.path().toStdString() + "/");
    QDir(dir.path()).mkdir("PreSetDText");
    QDir(dir.path()).mkdir("PreSetReg");
    modelfx::PutFile(PresetFiles::DTextPath("Dev"), DTextFile());
    modelfx::PutFile(PresetFiles::RegPath("Dev"), RegFile());

    CKelmTextDoc doc;
    doc.ReadPresetFiles("Dev");
    EXPECT_EQ(Fields(doc).m_presetDTexts.size(), 2u);
    EXPECT_EQ(Fields(doc).m_presetRegs.size(), 3u);
    // A device without preset files leaves both tables empty.
    doc.ReadPresetFiles("Other");
    EXPECT_TRUE(Fields(doc).m_presetDTexts.empty());
    EXPECT_TRUE(Fields(doc).m_presetRegs.empty());
    // Fills the tables again; otherwise they would already be empty and the refused name would
    // prove nothing.
    doc.ReadPresetFiles("Dev");
    doc.ReadPresetFiles("../Dev");  // refused name: reads nothing
    EXPECT_TRUE(Fields(doc).m_presetDTexts.empty());
    EXPECT_TRUE(Fields(doc).m_presetRegs.empty());
    SetAppDir(saved);
}
