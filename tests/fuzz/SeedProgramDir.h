#pragma once
// The program folder of the project fuzz targets: the devices their seeds name, made under
// the temporary directory ($TMPDIR) on first use and removed at exit.
#include "../common/TableFixture.h"
#include "platform/AppDir.h"

#include <QDir>

#include <cstdlib>
#include <string>

namespace fuzzdir {

inline std::string& ProgramRoot()
{
    static std::string root;
    return root;
}

inline void RemoveProgramDir()
{
    if (!ProgramRoot().empty())
        QDir(QString::fromStdString(ProgramRoot())).removeRecursively();
}

// Makes the folder and points the program at it; false when it cannot be made.
inline bool PrepareSeedDevices()
{
    const std::string pattern = QDir::tempPath().toStdString() + "/quarn-fuzz-XXXXXX";
    ProgramRoot() = modelfx::MakeProgramDir(pattern, modelfx::SeedDevices());
    if (ProgramRoot().empty())
        return false;
    std::atexit(RemoveProgramDir);
    SetAppDir(ProgramRoot());
    SetUserDataDir(ProgramRoot() + "user/");  // none: the user's own tables stay out of the run
    return true;
}

}  // namespace fuzzdir
