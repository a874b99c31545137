/*
 * Compiles the document into a panel image and sends it over a serial port. RunDownload takes its
 * steps in a fixed order, and a step that fails fills result.failure and returns at once. The
 * character table is shared state: it is emptied first, and the compile that uses it follows.
 * CompileImage runs the same compile steps without a port.
 */
#include "download/Download.h"

#include "download/CPanelSerial.h"
#include "download/CharTable.h"
#include "download/PanelLink.h"
#include "model/CKelmTextDoc.h"
#include "res/StringTable.h"

#include <chrono>
#include <thread>

namespace {

constexpr unsigned long kBaud = 19200;
constexpr unsigned long kQueue = 2048;
constexpr int kNoHandshake = 2;

} // namespace

std::string DownloadPortName(int portNumber)
{
    const std::string name = "COM" + std::to_string(portNumber);
    // Windows opens COM10 and above only through the device prefix: 12 gives \\.\COM12.
    return portNumber > 9 ? "\\\\.\\" + name : name;
}

bool CompileImage(CImageCompiler& compiler, const std::string& face, DownloadFailure* failure)
{
    if (!compiler.CompileDataArea(failure))
        return false;
    compiler.BuildGlyphSection(face);
    return compiler.CheckSize(failure) && compiler.BuildHeader(failure);
}

DownloadResult RunDownload(CKelmTextDoc& doc, CCharTable& chars, DownloadState& state, const DownloadOptions& options,
                           const DownloadProgress& progress)
{
    DownloadResult result;
    chars.Clear();

    const bool tableMode = doc.Content().m_nAddressMode != 0;
    ProtocolEntryPoints lib;
    if (tableMode) {
        if (!LoadProtocolLibrary(options.appDir + "Protocol/" + doc.Content().m_strDllName, &lib)) {
            result.failure = DownloadFailure::Message(kMsgDllError);
            return result;
        }
        // Set only after a successful load, so a failed one leaves the former entry points for the
        // online poll.
        state.entryPoints = lib;
    }

    doc.BeginDownload();

    CPanelSerial serial;
    if (serial.InitComm(DownloadPortName(options.portNumber), kBaud, 8, 0, 1.0f, options.readTimeoutMs, kQueue) == 0) {
        result.failure = DownloadFailure::Message(kMsgOpenFailed);
        return result;
    }
    serial.SetupHandshaking(kNoHandshake);
    serial.SetWireTimeAllowed(options.wireTimeAllowed);
    // Every way out below closes the port.
    struct Closer {
        CPanelSerial& s;
        ~Closer() { s.Close(); }
    } closer{serial};

    // With plain addresses the compiler gets a null library and must build its records without
    // protocol commands.
    CImageCompiler compiler(doc, chars, tableMode ? &lib : nullptr);
    // Compiled before the start frame, so that a faulty element is reported without a transfer
    // having been opened on the panel.
    if (!compiler.CompileDataArea(&result.failure))
        return result;
    state.alarmRecordOffsets = compiler.AlarmRecordOffsets();

    if (const int rc = PanelLink::SendStartFrame(serial); rc != 0) {
        result.failure = DownloadFailure::Message(rc);
        return result;
    }
    // From here on every failure closes the transfer with an end frame first.
    const auto endWith = [&](DownloadFailure failure) {
        result.endMessage = SendDownloadEnd(serial);
        result.failure = std::move(failure);
        return result;
    };
    if (options.pauseAfterStartMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(options.pauseAfterStartMs));

    const std::string face = GlyphFaceOf(options.language);
    if (face.empty())
        return endWith(DownloadFailure::Message(kMsgTooLarge));
    compiler.BuildGlyphSection(face);
    DownloadFailure failure;
    if (!compiler.CheckSize(&failure) || !compiler.BuildHeader(&failure))
        return endWith(failure);

    result.image = compiler.Image();
    result.header.assign(compiler.Header().begin(), compiler.Header().end());
    const int dataFrames = PanelLink::DataFrameCount(int(result.image.size()));
    result.frames = dataFrames + PanelLink::kHeaderSize / PanelLink::kPayload;
    if (progress.setRange)
        progress.setRange(0, result.frames);
    if (progress.setPos)
        progress.setPos(0);

    const PanelLink::TransferResult sent = PanelLink::SendImage(
        serial, result.image.data(), int(result.image.size()), result.header.data(),
        [&](int acknowledged) {
            if (progress.setPos)
                progress.setPos(acknowledged);
        },
        options.station);
    if (!sent.Succeeded()) {
        // The end message comes from the transfer's own result. Going through endWith here would
        // send another end frame.
        result.endMessage = sent.endMessage;
        result.failure = DownloadFailure::Message(sent.message);
    }
    return result;
}
