// The panel's answers to a download: the start frame, the page frames of a small image and
// of the header, the end frame, and the end frames sent after a failure. Whatever the panel
// answers, the transfer ends with one of its messages, within a bounded number of frames.
#include "FeedSerial.h"

#include "download/PanelLink.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsTransferMessage(int m)
{
    using namespace PanelLink;
    return m == 0 || m == kMsgCommError || m == kMsgPageRefused || m == kMsgCheckLink || m == kMsgEndRefused;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace PanelLink;
    // Three data frames, the last one short.
    static std::array<unsigned char, 2 * kPayload + 17> image = [] {
        std::array<unsigned char, 2 * kPayload + 17> a{};
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<unsigned char>(i * 7);
        return a;
    }();
    static std::array<unsigned char, kHeaderSize> header{};

    FeedSerial serial(data, size);
    const int started = SendStartFrame(serial);
    if (started != 0) {
        if (started != kMsgCommError || serial.Exchanges() != kStartTries)
            std::abort();
        return 0;
    }
    int acknowledged = 0;
    const TransferResult r = SendImage(serial, image.data(), int(image.size()), header.data(),
                                       [&](int n) {
                                           if (n != acknowledged + 1)
                                               std::abort();
                                           acknowledged = n;
                                       });
    const int frames = DataFrameCount(int(image.size())) + kHeaderSize / kPayload;
    if (!IsTransferMessage(r.message) || (r.endMessage != 0 && r.endMessage != kMsgCheckLink))
        std::abort();
    if (acknowledged > frames || (r.Succeeded() && acknowledged != frames))
        std::abort();
    if (serial.Exchanges() > kStartTries + frames + kEndTries)
        std::abort();
    return 0;
}
