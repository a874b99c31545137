// The panel link against a panel that breaks off or answers in pieces.
#include "common/PtyPanel.h"
#include "download/CPanelSerial.h"
#include "download/PanelLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace PanelLink;
using Bytes = PtyPanel::Bytes;
using namespace std::chrono_literals;

namespace {

// Long enough that an exchange which runs into it fails the time bounds below.
constexpr unsigned long kLongTimeoutMs = 10000;

bool OpenLink(CSerial& serial, const std::string& port)
{
    return serial.InitComm(port, 19200, 8, 0, 1.0f, kLongTimeoutMs, 2048) != 0 && serial.SetupHandshaking(2) == 0;
}

Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + seed);
    return bytes;
}

} // namespace

// The panel drops the line after taking a frame: the exchange fails at once
// instead of waiting out its time-out, and so does every try after it.
TEST(LinkReview, HangUpWhileAwaitingTheReplyFailsAtOnce)
{
    struct Case {
        const char* what;
        int failAt;   // frame index the panel hangs up at: 0 start, 1 first data frame
    };
    for (const Case& c : {Case{"start frame", 0}, Case{"data frame", 1}}) {
        SCOPED_TRACE(c.what);
        PtyPanel panel;
        ASSERT_TRUE(panel.IsOpen());
        CPanelSerial serial;
        ASSERT_TRUE(OpenLink(serial, panel.Bind(11)));
        panel.SetFault(PtyPanel::Fault::HangUp, c.failAt, -1);
        const Bytes image = Pattern(200, 1), header(kHeaderSize, 0);

        const auto t0 = std::chrono::steady_clock::now();
        const int start = SendStartFrame(serial);
        TransferResult transfer;
        if (start == 0)
            transfer = SendImage(serial, image.data(), static_cast<int>(image.size()), header.data());
        const auto took = std::chrono::steady_clock::now() - t0;

        if (c.failAt == 0) {
            EXPECT_EQ(start, kMsgCommError);
        } else {
            EXPECT_EQ(start, 0);
            EXPECT_EQ(transfer.message, kMsgCommError);
            EXPECT_EQ(transfer.endMessage, kMsgEndFailed);
        }
        EXPECT_LT(took, 5s);
        EXPECT_EQ(panel.FrameCount(), c.failAt + 1);
        EXPECT_TRUE(serial.IsOpen());
    }
}

// Replies that trickle in a byte at a time are assembled, and each exchange
// ends with the reply's last byte, far inside its time-out.
TEST(LinkReview, RepliesInPiecesCompleteEachExchange)
{
    PtyPanel panel;
    ASSERT_TRUE(panel.IsOpen());
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, panel.Bind(11)));
    panel.SetFault(PtyPanel::Fault::Pieces, 0, -1);
    const Bytes image = Pattern(300, 2), header = Pattern(kHeaderSize, 3);

    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(SendStartFrame(serial), 0);
    std::vector<int> progress;
    const TransferResult r = SendImage(serial, image.data(), static_cast<int>(image.size()), header.data(),
                                       [&](int n) { progress.push_back(n); });
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.endMessage, 0);
    EXPECT_EQ(progress.size(), 19u);
    EXPECT_EQ(panel.FrameCount(), 21);
    EXPECT_EQ(panel.BadFrames(), 0);
}

// Only the exchange decides a start frame: a whole reply with a good CRC is
// taken whatever its function byte.
TEST(LinkReview, StartReplyIsJudgedByTheExchangeAlone)
{
    PtyPanel panel;
    ASSERT_TRUE(panel.IsOpen());
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, panel.Bind(11)));
    panel.SetFault(PtyPanel::Fault::WrongFunction, 0, -1);
    EXPECT_EQ(SendStartFrame(serial), 0);
    EXPECT_EQ(panel.FrameCount(), 1);
}
