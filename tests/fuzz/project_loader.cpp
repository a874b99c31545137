// Feeds arbitrary bytes to the project loader; it must refuse or read them without a
// crash, a leak or an endless loop. The devices of the seeds lie in a program folder
// made under the temporary directory ($TMPDIR) and removed at exit.
#include "../model/TableFixture.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectLoader.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string& ProgramRoot()
{
    static std::string root;
    return root;
}

void RemoveProgramDir()
{
    if (!ProgramRoot().empty())
        QDir(QString::fromStdString(ProgramRoot())).removeRecursively();
}

bool PrepareProgramDir()
{
    const std::string pattern = QDir::tempPath().toStdString() + "/quarn-fuzz-XXXXXX";
    ProgramRoot() = modelfx::MakeProgramDir(pattern, modelfx::SeedDevices());
    if (ProgramRoot().empty())
        return false;
    std::atexit(RemoveProgramDir);
    SetAppDir(ProgramRoot());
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
