#pragma once
// A loaded shared library and the lookup of its C exports by name.
#include <string>

class CLibrary {
public:
    CLibrary() = default;
    explicit CLibrary(const std::string& path) { Load(path); }
    ~CLibrary() { Free(); }
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;

    // Loads the library at `path` (a previous one is freed first); false when it cannot be loaded.
    bool Load(const std::string& path);
    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }
    // The address of the export `name`, null when absent.
    void* Symbol(const char* name) const;
    template <typename F> F Function(const char* name) const { return reinterpret_cast<F>(Symbol(name)); }

private:
    void* m_handle = nullptr;
};
