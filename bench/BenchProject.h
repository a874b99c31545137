#pragma once
// Generated projects of register elements for the benchmarks, a program folder holding their
// devices, and the memory counters.
#include "common/ProjectBuilder.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "model/CRegisterElement.h"
#include "common/TableFixture.h"
#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace benchfx {

// "M": `coils` coils, when there are any; "D": `registers` 16-bit registers.
inline std::vector<AddrGroup> RegisterTable(int registers, int coils = 256)
{
    std::vector<AddrGroup> table;
    if (coils > 0)
        table.push_back(modelfx::NumberedGroup("M", 0, 1, coils));
    table.push_back(modelfx::NumberedGroup("D", 16, 1, registers));
    return table;
}

// A temporary program folder (Device/, PreSetDText/, PreSetReg/) made the program's folder,
// and an empty one the user's data folder, for its lifetime; removed with it.
class ProgramFolder {
public:
    ProgramFolder() : m_dir(QStringLiteral("/tmp/quarn-bench-XXXXXX"))
    {
        m_root = m_dir.path().toStdString() + "/";
        for (const char* sub : {"Device", "PreSetDText", "PreSetReg"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        m_saved = AppDir();
        SetAppDir(m_root);
        m_savedUser = SetUserDataDir(m_dir.path().toStdString() + "/user/");
    }
    ~ProgramFolder()
    {
        SetAppDir(m_saved);
        SetUserDataDir(m_savedUser);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    bool AddDevice(const std::string& name, const std::vector<AddrGroup>& table)
    {
        return modelfx::WriteDeviceFile(m_root, name, table);
    }
    const std::string& Root() const { return m_root; }

private:
    QTemporaryDir m_dir;
    std::string m_root;
    std::string m_saved;
    std::string m_savedUser;
};

// `screens` screens of `perScreen` 16-bit registers on the device `device` of `table`, whose
// group "D" has `registers` items. Element n is bound to D(n * 257 mod registers): scattered over the
// table, so that lookups do not profit from order; on a small table registers repeat.
inline std::unique_ptr<CKelmTextDoc> MakeRegisterProject(const std::string& device, const std::vector<AddrGroup>& table,
                                                         int registers, int screens, int perScreen)
{
    auto doc = std::make_unique<CKelmTextDoc>();
    Fields(*doc).m_strDevice = device;
    Fields(*doc).m_addrGroups = table;
    const std::string type = ToGbk(QStringLiteral("16位字元件"));
    long long n = 0;
    std::vector<ScreenRecord> records;
    for (int s = 0; s < screens; ++s) {
        ScreenRecord& rec = records.emplace_back();
        rec.number = s + 1;
        rec.description = s > 0 ? "screen " + std::to_string(s + 1) : doc->GetScreens().front().description;
        for (int e = 0; e < perScreen; ++e, ++n) {
            auto* reg = new CRegisterElement;
            reg->m_strType = type;
            reg->m_strGroup = "D";
            reg->m_strName = "D" + std::to_string(n * 257 % registers);
            reg->SetPos((e % 24) * 8, (e / 24) % 4 * 16);
            reg->SetSize(40, 16);
            rec.elements.push_back({ELEM_REGISTER, reg});
        }
    }
    ProjectBuilder(*doc).Records(records);
    return doc;
}

// The process's peak resident size so far (getrusage), in MB.
inline double MaxRssMb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// Restarts the kernel's peak-RSS mark (VmHWM), so that PeakRssMb() covers only what follows.
inline bool ResetPeakRss()
{
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// VmHWM of /proc/self/status in MB, or -1.
inline double PeakRssMb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    double mb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            mb = std::atof(line + 6) / 1024.0;
    std::fclose(f);
    return mb;
}

inline void ReportMaxRss(benchmark::State& state)
{
    state.counters["maxRSS_MB"] = MaxRssMb();
}

}  // namespace benchfx
