// The download of a nearly full image (ten full-screen pictures, 600 distinct Chinese
// characters) into a panel paced like a 19200-baud wire, and the compile of it alone.
// Counters: "ratio" measured time over the wire time of every frame and reply; "image" bytes.
// Run: build/release/bin/bench_download
#include "common/ProjectBuilder.h"
#include "common/DocFields.h"
#include "common/PtyPanel.h"
#include "download/CharTable.h"
#include "download/Download.h"
#include "download/PanelLink.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "common/TableFixture.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBaud = 19200;

// The folder of this program, where Protocol/ lies.
std::string ProgramFolder()
{
    // The buffer is zeroed and one byte is held back because readlink writes no terminating null.
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // A failed readlink gives -1, which becomes an empty string here. rfind then returns npos,
    // npos + 1 wraps to 0, and the result is "", so the paths built on it are relative to the
    // working directory.
    std::string dir(path, n > 0 ? size_t(n) : 0);
    return dir.substr(0, dir.rfind('/') + 1);
}

// Four pictures a screen on screens 1 to 3, the characters in texts of 12, and a few values.
void FillProject(CKelmTextDoc& doc)
{
    Fields(doc).m_strDevice = "Modbus RTU";
    Fields(doc).m_strDllName = "ModBus Slave.dll";
    Fields(doc).m_nCommBuffLen = 256;
    Fields(doc).m_addrGroups = modelfx::ModbusRtuTable();
    // Only screens 2 and 3 are added: a new document already has its first screen, which the
    // elements below rely on.
    for (int n = 2; n <= 3; ++n) {
        ScreenRecord s;
        s.number = n;
        ProjectBuilder(doc).Record(s);
    }
    PictureBitmap bm;
    bm.bmBitsPixel = 32;
    std::vector<std::uint8_t> pixels(192 * 64 * 4);
    // i / 4 is the pixel and i / 768 the row (192 pixels of 4 bytes), so the four bytes of a pixel
    // are equal and every third diagonal is black. Byte 776 is pixel 194 in row 1: 195 % 3 is 0,
    // so it is black.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t((i / 4 + i / 768) % 3 == 0 ? 0 : 0xFF);
    // i / 4 puts pictures 0 to 3 on screen 1, 4 to 7 on screen 2 and the last two on screen 3.
    for (int i = 0; i < 10; ++i) {
        auto* p = new CPictureElement;
        p->Assign(192, 64, 0, 0, bm, pixels.data(), pixels.size());
        AddElementTo(doc, 1 + i / 4, {ELEM_PICTURE, p});
    }
    std::string text;
    // Walks the GB2312 codes from B0A1 with 94 trail bytes to each lead byte, so no character
    // repeats. The last one, i = 599, is 6 * 94 + 35 and gives B6C4.
    for (int i = 0; i < 600; ++i) {
        text += char(0xB0 + i / 94);
        text += char(0xA1 + i % 94);
        // 24 bytes are 12 two-byte characters. 600 divides evenly by 12, so no rest is left over
        // after the loop.
        if (text.size() == 24) {
            auto* t = new CTextElement(false);
            t->SetText(text);
            t->SetPos(0, (i / 12) % 4 * 16);
            // The last character of a text decides its screen: the text of characters 192 to 203
            // goes to screen 2, since 203 / 200 is 1.
            AddElementTo(doc, 1 + i / 200, {ELEM_TEXT, t});
            text.clear();
        }
    }
    for (int i = 0; i < 8; ++i) {
        auto* r = new CRegisterElement;
        r->m_strGroup = "D";
        r->m_strName = "D" + std::to_string(i * 3);
        r->SetSettable(i % 2);
        AddElementTo(doc, 1, {ELEM_REGISTER, r});
        auto* l = new CLampElement;
        l->m_strGroup = "M";
        l->m_strName = "M" + std::to_string(i * 5);
        AddElementTo(doc, 2, {ELEM_LAMP, l});
    }
}

void BM_Compile(benchmark::State& state)
{
    CKelmTextDoc doc;
    FillProject(doc);
    ProtocolEntryPoints lib;
    if (!LoadProtocolLibrary(ProgramFolder() + "Protocol/ModBus Slave.dll", &lib)) {
        state.SkipWithError("no protocol library");
        return;
    }
    // This storage outlives the rounds, so the table is cleared in each one and every compile
    // collects its characters afresh.
    std::array<char, CCharTable::kBytes> table{};
    int count = 0;
    size_t size = 0;
    for (auto _ : state) {
        CCharTable chars(table.data(), &count);
        chars.Clear();
        CImageCompiler compiler(doc, chars, &lib);
        DownloadFailure failure;
        if (!CompileImage(compiler, "simsun", &failure)) {
            state.SkipWithError("the project does not compile");
            return;
        }
        size = compiler.Image().size();
        benchmark::DoNotOptimize(compiler.Header().data());
    }
    state.counters["image"] = double(size);
    state.counters["characters"] = count;
}

void BM_Download(benchmark::State& state)
{
    PtyPanel panel(PtyPanel::Dialect::Flash, kBaud);
    if (!panel.Ready()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // The number bound here must equal options.portNumber below, or the download would not look
    // for the panel where it is.
    panel.Bind(1);
    DownloadOptions options;
    options.appDir = ProgramFolder();
    options.portNumber = 1;
    DownloadState downloaded;
    std::array<char, CCharTable::kBytes> table{};
    int count = 0;
    double measured = 0, wire = 0;
    size_t size = 0;
    for (auto _ : state) {
        // The project is built before t0 is taken, so its cost stays out of the reported time.
        CKelmTextDoc doc;
        FillProject(doc);
        CCharTable chars(table.data(), &count);
        const auto t0 = std::chrono::steady_clock::now();
        const DownloadResult r = RunDownload(doc, chars, downloaded, options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!r.Succeeded()) {
            state.SkipWithError("the download failed");
            return;
        }
        state.SetIterationTime(seconds);
        measured += seconds;
        size = r.image.size();
        const int pages = r.frames;
        // Each page costs a frame and a reply; the start and end exchanges are counted once for
        // the whole download.
        const double bytes = double(pages) * (PanelLink::kPageFrameLength + PanelLink::kPageReplyLength) +
                             sizeof PanelLink::kStartFrame + PanelLink::kStartReplyLength + sizeof PanelLink::kEndFrame +
                             PanelLink::kEndReplyLength;
        // A byte takes 10 bits on the wire with its start and stop bits, so 19200 baud carry 1920
        // bytes a second.
        wire = bytes * 10 / kBaud;
    }
    state.counters["wire_s"] = wire;
    // The mean time of a round over the wire time: 1.0 would mean that nothing was spent beyond
    // the transmission itself.
    state.counters["ratio"] = measured / double(state.iterations()) / wire;
    state.counters["image"] = double(size);
}

} // namespace

// The first compile of the run also loads the glyph face.
BENCHMARK(BM_Compile)->Name("BM_CompileFirst")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);
// Manual time makes the value given to SetIterationTime the reported one; a single round is
// enough, as the pacing of the wire dominates it.
BENCHMARK(BM_Download)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
