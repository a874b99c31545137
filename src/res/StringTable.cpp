/*
 * Looks up the program's texts by number in a map built on first use; an unknown number gives a
 * null QString, and HasStr tells whether an entry exists.
 */
#include "res/StringTable.h"

#include "platform/TextCodec.h"

#include <unordered_map>

namespace {
const std::unordered_map<int, const char*>& Table()
{
    static const std::unordered_map<int, const char*> table = {
        {61227, "Quarn组态软件"},
    };
    return table;
}
} // namespace

bool HasStr(int id) { return Table().count(id) != 0; }

QString LoadStr(int id)
{
    auto it = Table().find(id);
    // The literals are decoded as UTF-8, so the source has to be compiled with that encoding.
    return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

std::string LoadStrGbk(int id) { return ToGbk(LoadStr(id)); }
