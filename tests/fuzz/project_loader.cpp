// Feeds arbitrary bytes to the project loader; it must refuse or read them without a
// crash, a leak or an endless loop. The device "Dev" of a small table lies in a
// temporary program folder.
#include "../model/TableFixture.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectLoader.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using modelfx::BitGroup;
using modelfx::NumberedGroup;

std::vector<AddrGroup> SmallTable()
{
    return {BitGroup("X", 0x10, 8), NumberedGroup("M", 0, 1, 8), NumberedGroup("D", 16, 0, 8), NumberedGroup("DL", 32, 0, 8, 2)};
}

bool PrepareProgramDir()
{
    const std::string root = modelfx::MakeProgramDir("/tmp/quarn-fuzz-XXXXXX", "Dev", SmallTable());
    if (root.empty())
        return false;
    SetAppDir(root);
    return true;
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
    LoadProject(doc, file);
    return 0;
}
