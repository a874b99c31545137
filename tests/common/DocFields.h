#pragma once
// Tests set up and inspect a document's content directly; the program goes through its calls.
#include "model/CKelmTextDoc.h"
#include "model/internal/ProjectAccess.h"

inline ProjectContent& Fields(CKelmTextDoc& doc) { return ProjectAccess::Of(doc); }
inline const ProjectContent& Fields(const CKelmTextDoc& doc) { return doc.Content(); }
inline std::vector<CopyRegGroup>& CopyRegGroupsOf(CKelmTextDoc& doc) { return ProjectAccess::CopyRegGroups(doc); }
