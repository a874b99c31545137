// Open and save of a large project (256 screens of 255 registers, each bound to a device
// of 65536 registers) against a one-screen project on the same device.
#include "BenchProject.h"

#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "platform/CFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kRegisters = 65536;

const std::string& ProgramDir()
{
    // Both statics are set up once, folder first because made uses it. The folder stays the
    // program's folder until the process ends, and a failure aborts, since no case could run
    // without the device file.
    static benchfx::ProgramFolder folder;
    static const bool made = folder.IsValid() && folder.AddDevice("Big", benchfx::RegisterTable(kRegisters));
    if (!made)
        std::abort();
    return folder.Root();
}

std::unique_ptr<CKelmTextDoc> MakeProject(int screens, int perScreen)
{
    // 257 is odd and so shares no factor with 65536: the 256 * 255 = 65280 elements of the big
    // project are bound to 65280 different registers. Element 256 gets D256, as 65792 - 65536 is
    // 256.
    return benchfx::MakeRegisterProject("Big", benchfx::RegisterTable(kRegisters), kRegisters, screens, perScreen);
}

const std::string& ProjectBytes(bool big)
{
    static std::string bytes[2];
    std::string& b = bytes[big ? 1 : 0];
    if (b.empty()) {
        // Called for its effect: the device file and program folder are in place before the
        // project is made. The bytes are kept, so later calls skip the generation.
        ProgramDir();
        auto doc = big ? MakeProject(256, 255) : MakeProject(1, 1);
        b = ProjectFileBytes(*doc, 1, 1);
    }
    return b;
}

void Open(benchmark::State& state, bool big)
{
    // Fetched before the loop, so that generating the project is never timed.
    const std::string& bytes = ProjectBytes(big);
    // The document is made and destroyed (New's work) outside the timed part.
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKelmTextDoc>();
        CFile f;
        // The file is opened on bytes in memory, which keeps reading the project from disk out of
        // the figure.
        f.OpenBytes(bytes);
        state.ResumeTiming();
        if (!LoadProject(*doc, f))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc->GetScreens().data());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
    benchfx::ReportMaxRss(state);
}

void Save(benchmark::State& state, bool big)
{
    ProgramDir();
    auto doc = big ? MakeProject(256, 255) : MakeProject(1, 1);
    // The path is the same in each round, so every save after the first finds the file already
    // there.
    const std::string path = ProgramDir() + (big ? "big.kdf" : "one.kdf");
    for (auto _ : state) {
        if (!SaveProjectFile(*doc, path, 1, {1, false}))
            state.SkipWithError("save failed");
    }
    // The peak belongs to the process and never falls: a one-screen case that runs after a big one
    // reports at least the big one's peak.
    benchfx::ReportMaxRss(state);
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
