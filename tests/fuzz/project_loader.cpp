// Feeds arbitrary bytes to the project loader; it must refuse or read them without a
// crash, a leak or an endless loop. What it reads then shows polled values, so that the
// limits and scales of a file cannot overflow what the elements compute from them, and is
// compiled into the download's data area with the protocol library we ship. The devices of the seeds lie in a program folder
// made under the temporary directory ($TMPDIR) and removed at exit.
#include "../common/DocFields.h"
#include "SeedProgramDir.h"
#include "download/CharTable.h"
#include "download/FlashImage.h"
#include "download/ProtocolLibrary.h"
#include "download/ReadBlocks.h"
#include "model/CChartElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/ProjectLoader.h"
#include "platform/CFile.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

ProtocolEntryPoints& Library()
{
    static ProtocolEntryPoints lib;
    return lib;
}

bool PrepareProgramDir()
{
    if (!LoadProtocolLibrary(std::string(QUARN_BIN_DIR) + "/Protocol/" + readblocks::kMergingLibrary, &Library()))
        return false;
    return fuzzdir::PrepareSeedDevices();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = PrepareProgramDir();
    if (!ready)
        std::abort();
    CKelmTextDoc doc;
    CFile file;
    file.OpenBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (!LoadProject(doc, file))
        return 0;
    for (const ScreenRecord& screen : doc.GetScreens()) {
        for (const ElementRef& ref : screen.elements) {
            for (const int v : {0, 1, -1, 0x7FFF, 0x8000, 0xFFFF, -2147483647 - 1, 2147483647}) {
                if (ref.kind == ELEM_REGISTER) {
                    static_cast<CRegisterElement*>(ref.element)->SetRawValue(v, 16);
                    static_cast<CRegisterElement*>(ref.element)->SetRawValue(v, 32);
                } else if (ref.kind == ELEM_CHART) {
                    static_cast<CChartElement*>(ref.element)->AddValue(v, 16);
                    static_cast<CChartElement*>(ref.element)->AddValue(v, 32);
                } else if (ref.kind == ELEM_TEXT && static_cast<CTextElement*>(ref.element)->IsDynamic()) {
                    static_cast<CTextElement*>(ref.element)->SelectEntryByValue(v);
                }
            }
            if (ref.kind == ELEM_CHART)
                static_cast<CChartElement*>(ref.element)->BuildPreviewPoints();
        }
    }
    std::array<char, CCharTable::kBytes> pairs{};
    int used = 0;
    CCharTable chars(pairs.data(), &used);
    CImageCompiler compiler(doc, chars, Fields(doc).m_nAddressMode != 0 ? &Library() : nullptr);
    DownloadFailure failure;
    compiler.CompileDataArea(&failure);
    return 0;
}
