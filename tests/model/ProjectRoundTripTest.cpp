// Open, save, open again: what the editor writes of a project it opened must open, and a
// second save must give the same bytes. Also makes the seeds of the round-trip fuzzer.
#include "common/ProjectFixture.h"
#include "common/DocFields.h"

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
    return ProjectFileBytes(doc, info.fileFlag == 0 ? 0 : 1, Fields(doc).m_nAddressMode);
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
    for (size_t i = 0; !Fields(doc).m_alarmSegments.empty() && Fields(doc).m_alarmSegments.size() < segments; ++i)
        Fields(doc).m_alarmSegments.push_back(Fields(doc).m_alarmSegments[i]);
    for (size_t i = 0; !Fields(doc).m_globalButtons.empty() && Fields(doc).m_globalButtons.size() < buttons; ++i)
        Fields(doc).m_globalButtons.push_back(Fields(doc).m_globalButtons[i]);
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

// Groups of bits of one word, coils, 16-bit and 32-bit registers; with `twice` the third
// element of each has the second's name.
std::vector<AddrGroup> TableWithThird(bool twice)
{
    auto name = [twice](const std::string& own, const std::string& second) { return twice ? second : own; };
    return {
        {{{"X0", 0x10, 0}, {"X1", 0x10, 1}, {name("X2", "X1"), 0x10, 2}}, "X", 0, 0, 1},
        {{{"M0", 0, 0}, {"M1", 1, 0}, {name("M2", "M1"), 2, 0}}, "M", 1, 0, 1},
        {{{"D0", 0, 0}, {"D5", 5, 0}, {name("D6", "D5"), 6, 0}}, "D", 0, 16, 1},
        {{{"DL0", 0, 0}, {"DL2", 2, 0}, {name("DL4", "DL2"), 4, 0}}, "DL", 0, 32, 2},
    };
}

// A project whose every kind of binding names the third element of its group.
void BindToThirdElements(CKelmTextDoc& doc)
{
    const std::string bit = ToGbk(QStringLiteral("位元件"));
    const std::string word = ToGbk(QStringLiteral("16位字元件"));
    const std::string dword = ToGbk(QStringLiteral("32位字元件"));
    auto* lamp = new CLampElement;
    lamp->m_strType = bit;
    lamp->m_strGroup = "X";
    lamp->m_strName = "X2";
    auto* key = new CFuncKeyElement;
    key->SetFunction(KeyFunction::SetCoil);
    key->SetAction(CoilAction::Toggle);
    key->m_strType = bit;
    key->m_nWidth = 0;
    key->m_strGroup = "M";
    key->m_strName = "M2";
    auto* reg = new CRegisterElement;
    reg->m_strType = word;
    reg->m_nWidth = 16;
    reg->m_strGroup = "D";
    reg->m_strName = "D6";
    auto* text = new CTextElement(true);
    text->m_strType = bit;
    text->m_nWidth = 0;
    text->m_strGroup = "X";
    text->m_strName = "X2";
    text->AddEntry("a", "0");
    auto* bar = new CChartElement(false);
    bar->m_strType = word;
    bar->m_strGroup = "D";
    bar->m_strName = "D6";
    auto* line = new CChartElement(true);
    line->m_strType = dword;
    line->m_nWidth = 32;
    line->m_strGroup = "DL";
    line->m_strName = "DL4";
    ProjectBuilder(doc)
        .Add(ELEM_LAMP, lamp)
        .Add(ELEM_FUNCKEY, key)
        .Add(ELEM_REGISTER, reg)
        .Add(ELEM_TEXT, text)
        .Add(ELEM_CHART, bar)
        .Add(ELEM_CHART, line);
    GlobalButton button;
    button.flags = 0x08;
    button.registerCount = 1;
    button.width = 16;
    button.typeText = word;
    button.groupName = "D";
    button.elementName = "D6";
    GlobalButton coil;
    coil.flags = 0x04;
    coil.typeText = bit;
    coil.groupName = "X";
    coil.elementName = "X2";
    Fields(doc).m_globalButtons = {button, coil};
    Fields(doc).m_strCtrlGroup = "D";
    Fields(doc).m_strCtrlElement = "D6";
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

// Two elements of one group may share a name: a binding to the second opens on it and is
// saved with its address, not the first one's. Only a rename or delete of it moves the binding.
TEST(ProjectRoundTrip, BindingToTheSecondElementOfANameKeepsItsAddress)
{
    // Written where every element has its own name, opened where the third is named as the second.
    ProgramDir dir(TableWithThird(true), "Twice");
    CKelmTextDoc src;
    Fields(src).m_strDevice = "Twice";
    Fields(src).m_addrGroups = TableWithThird(false);
    BindToThirdElements(src);
    const std::string file = ProjectFileBytes(src, 1, 1);
    ASSERT_FALSE(file.empty());

    CKelmTextDoc doc;
    ASSERT_EQ(LoadBytes(doc, file), 1);
    const std::vector<ElementRef> list = doc.GetScreens().front().elements;
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(static_cast<CLampElement*>(list[0].element)->m_strName, "X1");
    EXPECT_EQ(static_cast<CFuncKeyElement*>(list[1].element)->m_strName, "M1");
    EXPECT_EQ(static_cast<CRegisterElement*>(list[2].element)->m_strName, "D5");
    EXPECT_EQ(static_cast<CTextElement*>(list[3].element)->m_strName, "X1");
    EXPECT_EQ(static_cast<CChartElement*>(list[4].element)->m_strName, "D5");
    EXPECT_EQ(static_cast<CChartElement*>(list[5].element)->m_strName, "DL2");
    ASSERT_EQ(Fields(doc).m_globalButtons.size(), 2u);
    EXPECT_EQ(Fields(doc).m_globalButtons[0].elementName, "D5");
    EXPECT_EQ(Fields(doc).m_globalButtons[1].elementName, "X1");
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "D5");
    const auto* reg = static_cast<CRegisterElement*>(list[2].element);
    EXPECT_EQ(doc.GetElementAddress(reg->m_strGroup, reg->m_strName, reg->m_boundAt), 6);
    EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 1), file));
    EXPECT_TRUE(RoundTrips(file));

    // A screen copy keeps the bindings it copies.
    ASSERT_EQ(CopyScreenTo(doc, 2), CopyScreenResult::Copied);
    const std::vector<ElementRef> copy = doc.FindScreen(2)->elements;
    ASSERT_EQ(copy.size(), 6u);
    for (size_t i = 0; i < copy.size(); ++i)
        EXPECT_EQ(ElementRecordBytes(doc, copy[i]), ElementRecordBytes(doc, list[i])) << "element " << i;

    // Renamed, the element takes no binding with it: the name's other element has them.
    CKelmTextDoc renamed;
    ASSERT_EQ(LoadBytes(renamed, file), 1);
    for (AddrGroup& g : Fields(renamed).m_addrGroups.Edit())
        g.items[2].name += "R";
    const std::vector<ElementRef>& after = renamed.GetScreens().front().elements;
    const auto* r = static_cast<CRegisterElement*>(after[2].element);
    EXPECT_EQ(renamed.GetElementAddress(r->m_strGroup, r->m_strName, r->m_boundAt), 5);
    EXPECT_EQ(renamed.GetElementAddress(Fields(renamed).m_strCtrlGroup, Fields(renamed).m_strCtrlElement, Fields(renamed).m_ctrlBoundAt), 5);
    const GlobalButton& b = Fields(renamed).m_globalButtons[0];
    EXPECT_EQ(renamed.GetElementAddress(b.groupName, b.elementName, b.boundAt), 5);
}
