// Start-up of the editor as `quarn PROJECT`, in-process: from making the application object
// until the main window's title shows the project path. Arguments: screens, registers per
// screen, registers in the device's "D" group (300: a 300-element table; 65536: a table of
// 256 coils and 65536 registers). Counters: peakRSS_MB is the peak resident size of the case
// alone (reset after the project is generated), maxRSS_MB the process's peak so far (getrusage
// and the peaks before the resets); run one case alone for getrusage's own figure.
// At the end the goals' ratios are printed with the two cases of each side by side, from the
// times the runs reported (the median of the repetitions; the library's probing runs, which
// start cold, are not counted).
#include "BenchProject.h"

#include "app/CKelmTextApp.h"
#include "app/CMainFrame.h"
#include "model/ProjectFile.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <malloc.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kSmallTable = 300;
constexpr int kBigTable = 65536;
constexpr int kFewRegisters = 4;

benchfx::ProgramFolder& Folder()
{
    static benchfx::ProgramFolder folder;
    return folder;
}

const char* DeviceName(int registers) { return registers == kSmallTable ? "Small" : "Big"; }

std::vector<AddrGroup> Table(int registers)
{
    // The small table is 300 elements in all.
    return registers == kSmallTable ? benchfx::RegisterTable(registers, 0) : benchfx::RegisterTable(registers);
}

// The project file of a case, written once into the program folder; "" when it cannot be.
std::string ProjectPath(int screens, int perScreen, int registers)
{
    static std::map<std::tuple<int, int, int>, std::string> paths;
    std::string& path = paths[{screens, perScreen, registers}];
    if (!path.empty())
        return path;
    const auto table = Table(registers);
    if (!Folder().AddDevice(DeviceName(registers), table))
        return {};
    const std::string file = Folder().Root() + std::to_string(screens) + "x" + std::to_string(perScreen) + "-" +
                             std::to_string(registers) + ".kdf";
    auto doc = benchfx::MakeRegisterProject(DeviceName(registers), table, registers, screens, perScreen);
    if (SaveProjectFile(*doc, file, 1, {1, false}) != 1)
        return {};
    path = file;
    return path;
}

using Case = std::tuple<int, int, int>;

std::string CaseArgs(const Case& c)
{
    return "screens:" + std::to_string(std::get<0>(c)) + "/perScreen:" + std::to_string(std::get<1>(c)) +
           "/table:" + std::to_string(std::get<2>(c));
}

// The console's report, keeping the milliseconds per start of each reported run of each case
// (by its arguments), and the medians when only aggregates are reported.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration)
                m_runs[r.run_name.args].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median")
                m_medians[r.run_name.args] = r.GetAdjustedRealTime();
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    // The median of a case's runs; 0 when it did not run.
    double Median(const Case& c) const
    {
        const std::string args = CaseArgs(c);
        if (auto m = m_medians.find(args); m != m_medians.end())
            return m->second;
        auto it = m_runs.find(args);
        if (it == m_runs.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> m_runs;
    std::map<std::string, double> m_medians;
};

// The process's peak resident size across the resets of the cases.
double& ProcessPeakMb()
{
    static double peak = 0;
    return peak;
}

void RestartPeak()
{
    ProcessPeakMb() = std::max({ProcessPeakMb(), benchfx::PeakRssMb(), benchfx::MaxRssMb()});
    malloc_trim(0);
    benchfx::ResetPeakRss();
}

// Deletes the application with its frame; a question on the way out is answered No. The
// pixmap cache goes too: each start caches its icons and styled pixmaps under new keys, which
// a process that starts once never keeps, and which would fill the cache (10 MB) over the runs.
void Quit(std::unique_ptr<CKelmTextApp>& app)
{
    ScopedMessageHook quiet([](const MessageRequest&) { return QMessageBox::No; });
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPixmapCache::clear();
}

void BM_StartWithProject(benchmark::State& state)
{
    const int screens = int(state.range(0));
    const int perScreen = int(state.range(1));
    const int registers = int(state.range(2));
    const std::string file = ProjectPath(screens, perScreen, registers);
    if (file.empty()) {
        state.SkipWithError("cannot write the project");
        return;
    }
    const QString path = QString::fromStdString(file);
    const QString title = LoadStr(61227) + QStringLiteral("-") + path;

    // Any message during the start is a failure (and would otherwise wait for an answer).
    QString message;
    ScopedMessageHook hook([&message](const MessageRequest& r) {
        if (message.isEmpty())
            message = r.text;
        return r.buttons == MsgButtons::Ok ? QMessageBox::Ok : QMessageBox::No;
    });

    RestartPeak();
    double drain = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto app = std::make_unique<CKelmTextApp>();
        app->InitInstance({path});
        QElapsedTimer limit;
        limit.start();
        while (app->MainWnd()->windowTitle() != title && limit.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);

        // What is queued when the title shows (the first paint and the like), apart.
        QCoreApplication::processEvents();
        drain += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();

        const bool shown = app->MainWnd()->windowTitle() == title;
        const bool whole = app->Document()->GetScreens().size() == size_t(screens);
        Quit(app);
        if (!message.isEmpty()) {
            state.SkipWithError(("message: " + message.toStdString()).c_str());
            break;
        }
        if (!shown || !whole) {
            state.SkipWithError(!shown ? "the title never showed the path" : "screens missing after the open");
            break;
        }
    }
    if (state.iterations() > 0)
        state.counters["drain_ms"] = drain * 1000.0 / double(state.iterations());
    // Windows that outlive their start (a leak that grows with every start).
    state.counters["leftWindows"] = double(QApplication::topLevelWidgets().size());
    state.counters["peakRSS_MB"] = benchfx::PeakRssMb();
    ProcessPeakMb() = std::max({ProcessPeakMb(), benchfx::PeakRssMb(), benchfx::MaxRssMb()});
    state.counters["maxRSS_MB"] = ProcessPeakMb();
}

// The offscreen platform's notes on what it does not support, dropped; everything else passes.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void PrintRatio(const TimesReporter& times, const char* what, const Case& a, const Case& b, double goal)
{
    const double ta = times.Median(a);
    const double tb = times.Median(b);
    if (ta <= 0 || tb <= 0)
        return;
    const double r = ta / tb;
    std::printf("%-40s %8.1f ms / %8.1f ms = %5.2f  (goal <= %.1f: %s)\n", what, ta, tb, r, goal,
                r <= goal ? "met" : "missed");
}

}  // namespace

BENCHMARK(BM_StartWithProject)
    ->ArgNames({"screens", "perScreen", "table"})
    ->Args({1, kFewRegisters, kSmallTable})
    ->Args({1, kFewRegisters, kBigTable})
    ->Args({64, 255, kBigTable})
    ->Args({256, 255, kBigTable})
    ->Args({256, 255, kSmallTable})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!Folder().IsValid())
        return 1;
    // The profile (recent-file list) is kept in the program folder, not the user's.
    qputenv("HOME", QByteArray::fromStdString(Folder().Root()));
    qInstallMessageHandler(Messages);
    QApplication qapp(argc, argv);

    // Fonts, string tables and templates are loaded once per process: not part of the cases.
    double firstMs = 0;
    {
        QElapsedTimer first;
        first.start();
        auto warm = std::make_unique<CKelmTextApp>();
        warm->InitInstance({});
        firstMs = double(first.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        Quit(warm);
    }

    TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();

    std::printf("first start of the process, without a project: %.1f ms\n", firstMs);
    PrintRatio(times, "256 screens vs 64 screens (65536 table)", {256, 255, kBigTable}, {64, 255, kBigTable}, 6);
    PrintRatio(times, "65536 vs 300 table, one screen", {1, kFewRegisters, kBigTable}, {1, kFewRegisters, kSmallTable}, 1.5);
    PrintRatio(times, "65536 vs 300 table, 256 x 255", {256, 255, kBigTable}, {256, 255, kSmallTable}, 1.3);
    PrintRatio(times, "256 x 255 vs one screen (65536 table)", {256, 255, kBigTable}, {1, kFewRegisters, kBigTable}, 3);
    std::printf("peak RSS of the process: %.1f MB (goal < 200)\n", std::max(ProcessPeakMb(), benchfx::MaxRssMb()));
    return 0;
}
