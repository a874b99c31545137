#pragma once
// The download command's pass: protocol library, write-back of the working list, port, the
// compile of every screen, start frame, glyphs, size check, header, frames, end frame. It runs
// to its end without dispatching events and closes the port it opened on every path. What
// failed comes back to the caller, which shows it (and selects a faulty element).
#include "download/DownloadFailure.h"
#include "download/FlashImage.h"
#include "download/ProtocolLibrary.h"
#include "platform/SystemLanguage.h"

#include <functional>
#include <string>
#include <vector>

class CCharTable;
class CKelmTextDoc;

struct DownloadOptions {
    std::string appDir;       // the program's folder, ending in '/'
    int portNumber = 1;       // the download port, COM1..COM32
    LANGID language = kLangChineseSimplified;
    unsigned char station = 1;            // station byte of the page frames
    unsigned long readTimeoutMs = 1000;   // the wait for each reply
    bool wireTimeAllowed = true;          // the port's CSerial::SetWireTimeAllowed
    int pauseAfterStartMs = 100;
};

// The progress dialog's bar: the range is set once the frames are known; the position then
// counts the acknowledged frames.
struct DownloadProgress {
    std::function<void(int low, int high)> setRange;
    std::function<void(int pos)> setPos;
};

// What a download leaves for the next one and for the online poll.
struct DownloadState {
    ProtocolEntryPoints entryPoints;      // of the last library loaded
    std::vector<int> alarmRecordOffsets;  // of the last alarm section compiled
};

struct DownloadResult {
    DownloadFailure failure;  // nothing failed: the panel has the image (61266)
    int endMessage = 0;       // 61214 of the end frame sent after a failure; shown before the failure
    int frames = 0;           // data and header frames to send
    ImageBytes image;         // glyph section and data area, once built
    ImageBytes header;

    bool Succeeded() const { return !failure.Failed(); }
};

// "COMn"; above 9 with the "\\.\" prefix.
std::string DownloadPortName(int portNumber);

// The whole pass over `doc`. `chars` is the character table the image's texts refer to; it is
// emptied first.
DownloadResult RunDownload(CKelmTextDoc& doc, CCharTable& chars, DownloadState& state, const DownloadOptions& options,
                           const DownloadProgress& progress = {});

// The compile alone (the steps of the pass that need no panel): data area, glyph section in
// `face`, size check, header.
bool CompileImage(CImageCompiler& compiler, const std::string& face, DownloadFailure* failure);
