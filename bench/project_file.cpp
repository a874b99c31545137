// Open and save of a large project (256 screens of 255 registers, each bound to a device
// of 65536 registers) against a one-screen project on the same device.
#include "model/CKelmTextDoc.h"
#include "model/CRegisterElement.h"
#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "model/TableFixture.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kRegisters = 65536;

std::vector<AddrGroup> BigTable()
{
    return {modelfx::NumberedGroup("M", 0, 1, 256), modelfx::NumberedGroup("D", 16, 1, kRegisters)};
}

const std::string& ProgramDir()
{
    static const std::string root = [] {
        const std::string r = modelfx::MakeProgramDir("/tmp/quarn-bench-XXXXXX", "Big", BigTable());
        if (r.empty())
            std::abort();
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
