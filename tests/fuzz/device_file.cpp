// Feeds arbitrary bytes to the device file reader; it must read or refuse them without a crash,
// a leak or an endless loop, and a table it reads must come back the same when written and read
// again (as far as the format carries it: bits only in bit groups without coil commands).
#include "model/DeviceFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<AddrGroup> Carried(std::vector<AddrGroup> groups)
{
    for (AddrGroup& g : groups)
        if (!(g.width == 0 && g.hasCoilCmds == 0))
            for (AddrItem& item : g.items)
                item.bit = 0;
    return groups;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const DeviceFile::Header header = DeviceFile::ParseHeader(bytes);
    std::vector<AddrGroup> groups;
    if (DeviceFile::ParseAddressSection(bytes, groups) != DeviceFile::ReadResult::Ok)
        return 0;
    const int buffLen = header.commBuffLen.value_or(0), highFront = header.highFront.value_or(0);
    const auto written = DeviceFile::Format(header.dllName, buffLen, highFront, groups);
    if (!written)
        return 0;  // a name the format cannot carry
    std::vector<AddrGroup> again;
    if (DeviceFile::ParseAddressSection(*written, again) != DeviceFile::ReadResult::Ok)
        std::abort();
    if (again != Carried(groups))
        std::abort();
    const DeviceFile::Header back = DeviceFile::ParseHeader(*written);
    if (back.dllName != header.dllName || back.commBuffLen != buffLen || back.highFront != highFront || back.canEdit != 1)
        std::abort();
    return 0;
}
