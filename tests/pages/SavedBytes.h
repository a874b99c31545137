#pragma once
// What a save of the document would write now, taken without changing the document.
#include "model/CKelmTextDoc.h"
#include "common/DocFields.h"
#include "model/ProjectFile.h"

#include <string>

namespace pagefx {

inline std::string SavedBytes(CKelmTextDoc& doc)
{
    return ProjectFileBytes(doc, 0, Fields(doc).m_nAddressMode, false);
}

}  // namespace pagefx
