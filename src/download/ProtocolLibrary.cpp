#include "download/ProtocolLibrary.h"

#include "platform/CLibrary.h"

#include <map>
#include <memory>
#include <mutex>

bool ProtocolEntryPoints::IsComplete() const
{
    return m_pfnReadBit && m_pfnReadRegister && m_pfnWriteSigleBit && m_pfnWriteRegister && m_pfnGetBitStart &&
           m_pfnGetCheckType && m_pfnGetHeadAndTail && m_pfnGetHexCommIns && m_pfnGetReadCoilPos;
}

bool LoadProtocolLibrary(const std::string& path, ProtocolEntryPoints* out)
{
    // Libraries stay loaded: the entry points handed out must never dangle.
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<CLibrary>> loaded;
    std::lock_guard guard(lock);

    auto library = std::make_unique<CLibrary>();
    if (path.empty() || !library->Load(path))
        return false;
    ProtocolEntryPoints found;
    found.m_pfnReadBit = library->Function<PFN_ReadBit>("ReadBit");
    found.m_pfnReadRegister = library->Function<PFN_ReadRegister>("ReadRegister");
    found.m_pfnWriteRegister = library->Function<PFN_WriteRegister>("WriteRegister");
    found.m_pfnWriteSigleBit = library->Function<PFN_WriteSigleBit>("WriteSigleBit");
    found.m_pfnGetBitStart = library->Function<PFN_GetBitStart>("GetBitStart");
    found.m_pfnGetCheckType = library->Function<PFN_GetCheckType>("GetCheckType");
    found.m_pfnGetHeadAndTail = library->Function<PFN_GetHeadAndTail>("GetHeadAndTail");
    found.m_pfnGetHexCommIns = library->Function<PFN_GetHexCommIns>("GetHexCommIns");
    found.m_pfnGetReadCoilPos = library->Function<PFN_GetReadCoilPos>("GetReadCoilPos");
    if (!found.IsComplete())
        return false;
    // Loading the same file again only counts up the loader's reference; one handle per path is kept.
    auto& slot = loaded[path];
    if (!slot)
        slot = std::move(library);
    if (out)
        *out = found;
    return true;
}

namespace {

int Hi(int address) { return address / 256; }
int Lo(int address) { return address % 256; }

} // namespace

ProtocolCommand CProtocolCalls::ReadBit(int station, int address, int count) const
{
    ProtocolCommand c;
    c.result = m_lib.m_pfnReadBit(station, Hi(address), Lo(address), count, c.cmd, &c.r1, &c.r2, &c.r3, &c.r4, c.work);
    return c;
}

ProtocolCommand CProtocolCalls::ReadRegister(int station, int address, int words) const
{
    ProtocolCommand c;
    c.result =
        m_lib.m_pfnReadRegister(station, Hi(address), Lo(address), words, c.cmd, &c.r1, &c.r2, &c.r3, &c.r4, c.work);
    return c;
}

ProtocolCommand CProtocolCalls::WriteSigleBit(int station, int address, int value) const
{
    ProtocolCommand c;
    c.result = m_lib.m_pfnWriteSigleBit(station, Hi(address), Lo(address), value, c.cmd, &c.r1, &c.r2, &c.r3, c.work);
    return c;
}

ProtocolCommand CProtocolCalls::WriteRegister(int station, int address, const unsigned char* value, int words,
                                              int presetR4) const
{
    ProtocolCommand c;
    c.r4 = presetR4;
    c.result = m_lib.m_pfnWriteRegister(station, Hi(address), Lo(address), value, words, c.cmd, &c.r1, &c.r2, &c.r3,
                                        &c.r4, c.work);
    return c;
}

int CProtocolCalls::GetReadCoilPos(int start, int coil, int* bit) const
{
    *bit = 0;
    return m_lib.m_pfnGetReadCoilPos(static_cast<std::uint16_t>(start), coil, bit);
}

void CProtocolCalls::GetCheckType(unsigned char* header8, unsigned char* table512) const
{
    m_lib.m_pfnGetCheckType(header8, table512);
}
