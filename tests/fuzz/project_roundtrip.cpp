// Loads arbitrary bytes as a project and, when they load, saves them as the editor would,
// loads that save and saves again: the save must load, and the second save must equal the
// first byte for byte. A difference is a field the writer and the reader treat by two rules.
#include "../common/DocFields.h"
#include "SeedProgramDir.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "platform/CFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Load(CKelmTextDoc& doc, const std::string& bytes, LoadInfo& info)
{
    CFile file;
    file.OpenBytes(bytes);
    return LoadProject(doc, file, &info) == 1;
}

// What Save writes after the open: the canvas keeps a 0 flag of the file, else its own 1.
std::string Save(CKelmTextDoc& doc, const LoadInfo& info)
{
    return ProjectFileBytes(doc, info.fileFlag == 0 ? 0 : 1, Fields(doc).m_nAddressMode);
}

void Fail(const char* what, size_t at)
{
    std::fprintf(stderr, "round trip: %s (at byte %zu)\n", what, at);
    std::abort();
}

size_t FirstDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = fuzzdir::PrepareSeedDevices();
    if (!ready)
        std::abort();
    LoadInfo info;
    CKelmTextDoc first;
    if (!Load(first, std::string(reinterpret_cast<const char*>(data), size), info))
        return 0;
    const std::string saved = Save(first, info);
    if (saved.empty())
        Fail("an opened project cannot be saved", 0);
    LoadInfo again;
    CKelmTextDoc second;
    if (!Load(second, saved, again))
        Fail("the save does not open", 0);
    const std::string resaved = Save(second, again);
    if (resaved != saved)
        Fail("the second save differs from the first", FirstDifference(saved, resaved));
    return 0;
}
