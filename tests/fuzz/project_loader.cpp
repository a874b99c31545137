// Feeds arbitrary bytes to the project loader; it must refuse or read them without a
// crash, a leak or an endless loop. The device "Dev" of a small table lies in a
// temporary program folder.
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"
#include "model/ProjectLoader.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

std::vector<AddrGroup> SmallTable()
{
    std::vector<AddrGroup> g(4);
    g[0].name = "X";
    g[0].width = 0;
    g[1].name = "M";
    g[1].width = 0;
    g[1].hasCoilCmds = 1;
    g[2].name = "D";
    g[2].width = 16;
    g[3].name = "DL";
    g[3].width = 32;
    g[3].addrStep32 = 2;
    for (int i = 0; i < 8; ++i) {
        g[0].items.push_back({"X" + std::to_string(i), 0x10, i});
        g[1].items.push_back({"M" + std::to_string(i), i, 0});
        g[2].items.push_back({"D" + std::to_string(i), i, 0});
        g[3].items.push_back({"DL" + std::to_string(2 * i), 2 * i, 0});
    }
    return g;
}

bool PrepareProgramDir()
{
    char dir[] = "/tmp/quarn-fuzz-XXXXXX";
    if (!mkdtemp(dir))
        return false;
    const std::string root = std::string(dir) + "/";
    mkdir((root + "Device").c_str(), 0700);
    const auto text = DeviceFile::Format("ModBus Slave.dll", 256, 1, SmallTable());
    FILE* f = std::fopen((root + "Device/DevCommunication.add").c_str(), "wb");
    if (!f || !text)
        return false;
    std::fwrite(text->data(), 1, text->size(), f);
    std::fclose(f);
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
