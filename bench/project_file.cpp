// Open and save of a large project (256 screens of 255 registers, each bound to a device
// of 65536 registers) against a one-screen project on the same device.
#include "model/CKelmTextDoc.h"
#include "model/CRegisterElement.h"
#include "model/DeviceFile.h"
#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr int kRegisters = 65536;

std::vector<AddrGroup> BigTable()
{
    std::vector<AddrGroup> g(2);
    g[0].name = "M";
    g[0].width = 0;
    g[0].hasCoilCmds = 1;
    g[1].name = "D";
    g[1].width = 16;
    g[1].hasCoilCmds = 1;
    for (int i = 0; i < 256; ++i)
        g[0].items.push_back({"M" + std::to_string(i), i, 0});
    for (int i = 0; i < kRegisters; ++i)
        g[1].items.push_back({"D" + std::to_string(i), i, 0});
    return g;
}

const std::string& ProgramDir()
{
    static const std::string root = [] {
        char dir[] = "/tmp/quarn-bench-XXXXXX";
        if (!mkdtemp(dir))
            std::abort();
        const std::string r = std::string(dir) + "/";
        mkdir((r + "Device").c_str(), 0700);
        const auto text = DeviceFile::Format("ModBus Slave.dll", 256, 1, BigTable());
        FILE* f = std::fopen((r + "Device/BigCommunication.add").c_str(), "wb");
        std::fwrite(text->data(), 1, text->size(), f);
        std::fclose(f);
        SetAppDir(r);
        return r;
    }();
    return root;
}

std::unique_ptr<CKelmTextDoc> MakeProject(int screens, int perScreen)
{
    auto doc = std::make_unique<CKelmTextDoc>();
    doc->m_strDevice = "Big";
    doc->m_addrGroups = BigTable();
    const std::string type = ToGbk(QStringLiteral("16位字元件"));
    int n = 0;
    for (int s = 0; s < screens; ++s) {
        if (s > 0) {
            ScreenRecord rec;
            rec.number = s + 1;
            rec.description = "screen " + std::to_string(s + 1);
            doc->m_screens.push_back(std::move(rec));
        }
        ScreenRecord& rec = doc->m_screens.back();
        for (int e = 0; e < perScreen; ++e, ++n) {
            auto* reg = new CRegisterElement;
            reg->m_strType = type;
            reg->m_strGroup = "D";
            // Scattered over the table, so that the lookups do not profit from order.
            reg->m_strName = "D" + std::to_string(n * 257 % kRegisters);
            reg->SetPos((e % 24) * 8, (e / 24) % 4 * 16);
            reg->SetSize(40, 16);
            rec.elements.push_back({ELEM_REGISTER, reg});
        }
    }
    doc->m_curElements = doc->m_screens.front().elements;
    return doc;
}

const std::string& ProjectBytes(bool big)
{
    static std::string bytes[2];
    std::string& b = bytes[big ? 1 : 0];
    if (b.empty()) {
        ProgramDir();
        auto doc = big ? MakeProject(256, 255) : MakeProject(1, 1);
        b = ProjectFileBytes(*doc, 1, 1);
    }
    return b;
}

void Rss(benchmark::State& state)
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["maxRSS_MB"] = double(ru.ru_maxrss) / 1024.0;
}

void Open(benchmark::State& state, bool big)
{
    const std::string& bytes = ProjectBytes(big);
    // The document is made and destroyed (New's work) outside the timed part.
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKelmTextDoc>();
        CFile f;
        f.OpenBytes(bytes);
        state.ResumeTiming();
        if (!LoadProject(*doc, f))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc->m_screens.data());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
    Rss(state);
}

void Save(benchmark::State& state, bool big)
{
    ProgramDir();
    auto doc = big ? MakeProject(256, 255) : MakeProject(1, 1);
    const std::string path = ProgramDir() + (big ? "big.kdf" : "one.kdf");
    for (auto _ : state) {
        if (!SaveProjectFile(*doc, path, 1, {1, false}))
            state.SkipWithError("save failed");
    }
    Rss(state);
}

void BM_OpenOneScreen(benchmark::State& s) { Open(s, false); }
void BM_OpenBig(benchmark::State& s) { Open(s, true); }
void BM_SaveOneScreen(benchmark::State& s) { Save(s, false); }
void BM_SaveBig(benchmark::State& s) { Save(s, true); }

}  // namespace

BENCHMARK(BM_OpenOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBig)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
