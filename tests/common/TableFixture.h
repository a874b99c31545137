#pragma once
// Address tables for tests, benchmarks and fuzz targets, and a program folder holding a
// device made of one. Needs only the model: no test framework, no widgets.
#include "model/DeviceFile.h"
#include "model/Records.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace modelfx {

// `count` items <name><a> at the addresses a = 0, step, 2 * step ...; a 32-bit group
// steps its registers by `step`.
inline AddrGroup NumberedGroup(const std::string& name, int width, int hasCoilCmds, int count, int step = 1)
{
    AddrGroup g;
    g.name = name;
    g.width = width;
    g.hasCoilCmds = hasCoilCmds;
    if (width == 32)
        g.addrStep32 = step;
    for (int i = 0; i < count; ++i)
        g.items.push_back({name + std::to_string(i * step), i * step, 0});
    return g;
}

// Bits <name>0 .. <name><count - 1> of one address, without coil commands.
inline AddrGroup BitGroup(const std::string& name, int address, int count)
{
    AddrGroup g;
    g.name = name;
    for (int i = 0; i < count; ++i)
        g.items.push_back({name + std::to_string(i), address, i});
    return g;
}

// "X": bits without coil commands (bit numbers at one address), "M": coils, "D": 16-bit
// registers, "DL": 32-bit registers.
inline std::vector<AddrGroup> FixtureTable()
{
    return {BitGroup("X", 0x10, 8), NumberedGroup("M", 0, 1, 64), NumberedGroup("D", 16, 1, 64), NumberedGroup("DL", 32, 1, 32, 2)};
}

// The shipped device "Modbus RTU" (data/Device): coils M0..M255, holding registers
// D0..D255 and the same registers read as 32-bit pairs DL0, DL2 .. DL254.
inline std::vector<AddrGroup> ModbusRtuTable()
{
    return {NumberedGroup("M", 0, 1, 256), NumberedGroup("D", 16, 1, 256), NumberedGroup("DL", 32, 1, 128, 2)};
}

// The device "Small" of the golden projects (tests/data/golden/SmallCommunication.add):
// bits of words, coils, 16-bit and 32-bit registers and a group without elements.
inline std::vector<AddrGroup> SmallDeviceTable()
{
    return {
        {{{"X0", 0x10, 0}, {"X1", 0x10, 1}, {"X2", 0x10, 2}, {"X1F", 0x11, 15}}, "X", 0, 0, 1},
        {{{"Y0", 0, 0}, {"Y1", 1, 0}, {"Y26", 0x1A, 0}}, "Y", 1, 0, 1},
        {{{"D0", 0, 0}, {"D1", 1, 0}, {"D100", 0x64, 0}, {"D300", 300, 0}}, "D", 0, 16, 1},
        {{{"DL0", 0, 0}, {"DL2", 2, 0}, {"DL4", 4, 0}}, "DL", 0, 32, 2},
        {{}, "E", 1, 16, 1},
    };
}

// Writes <root>Device/<device>Communication.add for `table`.
inline bool WriteDeviceFile(const std::string& root, const std::string& device, const std::vector<AddrGroup>& table)
{
    const auto text = DeviceFile::Format("ModBus Slave.dll", 256, 1, table);
    if (!text)
        return false;
    FILE* f = std::fopen((root + "Device/" + device + "Communication.add").c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(text->data(), 1, text->size(), f) == text->size();
    return std::fclose(f) == 0 && written;
}

struct DeviceTable {
    std::string name;
    std::vector<AddrGroup> table;
};

// The devices the golden projects, and with them the loader's fuzz seeds, name.
inline std::vector<DeviceTable> SeedDevices()
{
    return {{"Small", SmallDeviceTable()}, {"Modbus RTU", ModbusRtuTable()}};
}

// A new folder from the mkdtemp() pattern `pattern` with the given devices; its path with
// a trailing '/', or "" when it cannot be made.
inline std::string MakeProgramDir(const std::string& pattern, const std::vector<DeviceTable>& devices)
{
    std::string dir = pattern;
    if (!mkdtemp(dir.data()))
        return {};
    const std::string root = dir + "/";
    mkdir((root + "Device").c_str(), 0700);
    for (const DeviceTable& d : devices)
        if (!WriteDeviceFile(root, d.name, d.table))
            return {};
    return root;
}

inline std::string MakeProgramDir(const std::string& pattern, const std::string& device, const std::vector<AddrGroup>& table)
{
    return MakeProgramDir(pattern, {{device, table}});
}

// A preset dynamic-text record of `group`'s element at `address` and `bit` with (value, text)
// entries.
inline PreSetDTextRecord PresetDTextOf(const std::string& group, int address, int bit, int format,
                                       const std::vector<std::pair<int, std::string>>& entries)
{
    PreSetDTextRecord r;
    r.groupName = group;
    r.address = address;
    r.bit = bit;
    r.valueFormat = format;
    r.count = int(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        r.values[i] = entries[i].first;
        r.texts[i] = entries[i].second;
    }
    return r;
}

// A preset register record of `group`'s element at `address`.
inline PreSetRegRecord PresetRegOf(int kind, const std::string& group, int address, int count, int format, int digits = 0,
                                   int decimals = 0)
{
    PreSetRegRecord r;
    r.kind = kind;
    r.groupName = group;
    r.address = address;
    r.registerCount = count;
    r.valueFormat = format;
    r.digits = digits;
    r.decimals = decimals;
    return r;
}

}  // namespace modelfx
