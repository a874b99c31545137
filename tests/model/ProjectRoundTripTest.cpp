// Open, save, open again: what the editor writes of a project it opened must open, and a
// second save must give the same bytes. Also makes the seeds of the round-trip fuzzer.
#include "ProjectFixture.h"

#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "model/ScreenCommands.h"

#include <cstdlib>

namespace {

// A program folder with the devices the fuzzers provide.
class SeedDir : public ProgramDir {
public:
    SeedDir() : ProgramDir(modelfx::SeedDevices()[0].table, modelfx::SeedDevices()[0].name)
    {
        for (size_t i = 1; i < modelfx::SeedDevices().size(); ++i)
            AddDevice(modelfx::SeedDevices()[i].name, modelfx::SeedDevices()[i].table);
    }
};

// What Save writes after an open: the canvas keeps a 0 flag of the file, else its own 1.
std::string SaveOpened(CKelmTextDoc& doc, const LoadInfo& info)
{
    return ProjectFileBytes(doc, info.fileFlag == 0 ? 0 : 1, doc.m_nAddressMode);
}

// Opens `bytes`, saves, opens that and saves again; both saves must be equal.
::testing::AssertionResult RoundTrips(const std::string& bytes, std::string* firstSave = nullptr)
{
    CKelmTextDoc first;
    LoadInfo info;
    if (LoadBytes(first, bytes, &info) != 1)
        return ::testing::AssertionFailure() << "does not open";
    const std::string saved = SaveOpened(first, info);
    if (saved.empty())
        return ::testing::AssertionFailure() << "opens but cannot be saved";
    CKelmTextDoc second;
    LoadInfo again;
    if (LoadBytes(second, saved, &again) != 1)
        return ::testing::AssertionFailure() << "its save does not open";
    if (firstSave)
        *firstSave = saved;
    return SameBytes(SaveOpened(second, again), saved);
}

std::string Golden(const char* name) { return ReadFileBytes(std::string(QUARN_SOURCE_DIR "/tests/data/golden/") + name); }

// The golden project `file`, opened, grown to `screens` screens by copying its screens in turn
// to new numbers, with `segments` alarm segments and `buttons` global buttons repeated from
// its own, and saved.
std::string Grown(const char* file, size_t screens, size_t segments = 0, size_t buttons = 0)
{
    CKelmTextDoc doc;
    LoadInfo info;
    if (LoadBytes(doc, Golden(file), &info) != 1)
        return {};
    const size_t own = doc.GetScreens().size();
    int target = 100;
    for (size_t i = 0; doc.GetScreens().size() < screens; ++i) {
        doc.SwitchScreen(doc.GetScreens()[i % own].number);
        if (CopyScreenTo(doc, target++) != CopyScreenResult::Copied)
            return {};
    }
    doc.SwitchScreen(doc.GetScreens().front().number);
    for (size_t i = 0; !doc.m_alarmSegments.empty() && doc.m_alarmSegments.size() < segments; ++i)
        doc.m_alarmSegments.push_back(doc.m_alarmSegments[i]);
    for (size_t i = 0; !doc.m_globalButtons.empty() && doc.m_globalButtons.size() < buttons; ++i)
        doc.m_globalButtons.push_back(doc.m_globalButtons[i]);
    return SaveOpened(doc, info);
}

struct Seed {
    const char* name;
    std::string bytes;
};

std::vector<Seed> Seeds()
{
    return {
        {"every_kind_10_screens.kdf", Grown("every_kind.kdf", 10)},
        {"every_kind_40_screens.kdf", Grown("every_kind.kdf", 40, 8, 16)},
        {"plain_mode_24_screens.kdf", Grown("plain_mode.kdf", 24)},
        {"one_lamp_12_screens.kdf", Grown("one_lamp.kdf", 12)},
    };
}

const char* const kCorpus = QUARN_SOURCE_DIR "/tests/fuzz/corpus/project_roundtrip";

}  // namespace

// The seeds are the writer's own: each opens and saves back to its own bytes. With
// QUARN_WRITE_SEEDS set to a folder they are written there (the corpus is made so).
TEST(ProjectRoundTrip, SeedsOfTenToFortyScreensSaveBackToThemselves)
{
    SeedDir dir;
    const char* out = std::getenv("QUARN_WRITE_SEEDS");
    for (const Seed& seed : Seeds()) {
        SCOPED_TRACE(seed.name);
        ASSERT_FALSE(seed.bytes.empty());
        CKelmTextDoc doc;
        ASSERT_EQ(LoadBytes(doc, seed.bytes), 1);
        EXPECT_GE(doc.GetScreens().size(), 10u);
        EXPECT_LE(doc.GetScreens().size(), 40u);
        std::string saved;
        EXPECT_TRUE(RoundTrips(seed.bytes, &saved));
        EXPECT_TRUE(SameBytes(saved, seed.bytes));
        if (out && *out)
            EXPECT_TRUE(WriteFileBytes(std::string(out) + "/" + seed.name, seed.bytes));
    }
}

// The committed corpus opens and round-trips under the fuzzer's devices.
TEST(ProjectRoundTrip, CommittedSeedsRoundTrip)
{
    SeedDir dir;
    const QStringList seeds = QDir(QString::fromUtf8(kCorpus)).entryList(QDir::Files);
    ASSERT_GE(seeds.size(), 3);
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        const std::string bytes = ReadFileBytes(std::string(kCorpus) + "/" + name.toStdString());
        CKelmTextDoc doc;
        ASSERT_EQ(LoadBytes(doc, bytes), 1);
        EXPECT_GE(doc.GetScreens().size(), 10u);
        EXPECT_LE(doc.GetScreens().size(), 40u);
        EXPECT_TRUE(RoundTrips(bytes));
    }
}
