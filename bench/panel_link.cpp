// A run of 300 data frames against a panel paced like a 19200-baud wire.
// Counter "ratio": measured time over the wire time of the frames and replies.
#include "common/PtyPanel.h"
#include "download/CPanelSerial.h"
#include "download/PanelLink.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kFrames = 300;
constexpr int kBaud = 19200;

void BM_DataFrames(benchmark::State& state)
{
    PtyPanel panel(PtyPanel::Dialect::Flash, kBaud);
    CPanelSerial serial;
    // The order matters: the panel is bound only once it is ready, and handshaking is set up only
    // on an opened port. The two calls report failure in opposite ways, InitComm by 0 and
    // SetupHandshaking by anything but 0.
    if (!panel.Ready() || serial.InitComm(panel.Bind(9), kBaud, 8, 0, 1.0f, 1000, 2048) == 0 ||
        serial.SetupHandshaking(2) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::vector<unsigned char> image(kFrames * PanelLink::kPayload);
    // The cast keeps the low byte: i = 9 gives 279, stored as 23. As 31 is odd, all 256 byte
    // values occur before the pattern repeats.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 31);

    // Ten bits a byte, counting start and stop bits.
    const double wireSeconds =
        double(kFrames) * (PanelLink::kPageFrameLength + PanelLink::kPageReplyLength) * 10 / kBaud;
    double measured = 0;
    int failures = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Data offset and panel address advance together by one payload. A failed frame is counted
        // and the run goes on; the error is raised after the loop.
        for (int k = 0; k < kFrames; ++k)
            failures += PanelLink::SendPageFrame(serial, image.data() + k * PanelLink::kPayload,
                                                 PanelLink::kDataAddress + k * PanelLink::kPayload) != 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        measured += seconds;
    }
    if (failures)
        state.SkipWithError("a frame was not acknowledged");
    state.counters["wire_s"] = wireSeconds;
    state.counters["ratio"] = measured / double(state.iterations()) / wireSeconds;
}

} // namespace

BENCHMARK(BM_DataFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
