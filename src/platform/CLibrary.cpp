#include "platform/CLibrary.h"

#include <dlfcn.h>

bool CLibrary::Load(const std::string& path)
{
    Free();
    // A path with a slash is taken as it stands: no search of the library path.
    std::string full = path.find('/') == std::string::npos ? "./" + path : path;
    m_handle = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    return m_handle != nullptr;
}

void CLibrary::Free()
{
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
}

void* CLibrary::Symbol(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
