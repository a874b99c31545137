// Feeds arbitrary bytes to both preset readers, as a value-text table and as a register
// table; each must refuse them or read them within their bounds. A register table read is
// then applied to a register as its limits and formats, and polled values shown through it,
// so that the limits a device file brings cannot overflow the scaling.
#include "model/CRegisterElement.h"
#include "model/PresetFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::vector<PreSetDTextRecord> texts;
    if (PresetFiles::ParseDText(bytes, texts)) {
        for (const PreSetDTextRecord& r : texts)
            if (r.count < 0 || r.count > PreSetDTextRecord::kMaxEntries)
                std::abort();
    } else if (!texts.empty()) {
        std::abort();
    }

    std::vector<PreSetRegRecord> regs;
    if (!PresetFiles::ParseReg(bytes, regs)) {
        if (!regs.empty())
            std::abort();
        return 0;
    }
    for (const PreSetRegRecord& r : regs) {
        if (r.kind < 0 || r.kind > 2)
            std::abort();
        CRegisterElement reg;
        reg.m_nRegCount = std::clamp(r.registerCount, 1, 2);
        reg.m_nWidth = reg.m_nRegCount == 2 ? 32 : 16;
        reg.m_nDigits = std::clamp(r.digits, 1, 10);
        reg.m_nDecimals = std::clamp(r.decimals, 0, reg.m_nDigits);
        reg.SetHex(r.valueFormat == 0);
        reg.SetSigned(r.valueFormat == 2);
        reg.SetScaled(r.kind != 0);
        reg.m_nRawMax = r.rawMax;
        reg.m_nRawMin = r.rawMin;
        reg.m_nEngMax = r.engMax;
        reg.m_nEngMin = r.engMin;
        const int bits = reg.m_nWidth;
        for (const int v : {0, 1, -1, 0x7FFF, 0x8000, 0xFFFF, r.rawMin, r.rawMax, INT32_MIN, INT32_MAX}) {
            reg.SetRawValue(v, bits);
            if (reg.GetText().size() > size_t(reg.m_nDigits) + 3)  // sign, "0." and the digits
                std::abort();
        }
    }
    return 0;
}
