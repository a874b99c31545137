/*
 * Builds the failure reports in layers: Prefixed and Element both start from Message, which sets
 * the string number and its text. An id of 0 would read as success, since Failed() tests that
 * number.
 */
#include "download/DownloadFailure.h"

#include "platform/TextCodec.h"
#include "res/StringTable.h"

DownloadFailure DownloadFailure::Message(int id)
{
    DownloadFailure f;
    f.message = id;
    f.text = LoadStr(id);
    return f;
}

DownloadFailure DownloadFailure::Prefixed(const std::string& gbkPrefix, int id)
{
    DownloadFailure f = Message(id);
    f.text = FromGbk(gbkPrefix) + f.text;
    return f;
}

DownloadFailure DownloadFailure::Element(int id, int screen, int element, int kind, bool selectFirst)
{
    DownloadFailure f = Message(id);
    f.screenIndex = screen;
    f.elementIndex = element;
    f.pageKind = kind;
    f.selectFirst = selectFirst;
    return f;
}
