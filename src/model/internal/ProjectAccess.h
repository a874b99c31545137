#pragma once
// Write access to a document's content for the model's readers and commands, and for tests.
// No room above the model includes it (the floor check refuses any other room's internal/).
#include "model/CKelmTextDoc.h"

struct ProjectAccess {
    static ProjectContent& Of(CKelmTextDoc& doc) { return doc; }
    static int& ScreenPrefixId(CKelmTextDoc& doc) { return doc.m_nScreenPrefixId; }
    static std::vector<CopyRegGroup>& CopyRegGroups(CKelmTextDoc& doc) { return doc.m_copyRegGroups; }
};
