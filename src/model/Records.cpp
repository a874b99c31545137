/*
 * Cuts a screen's description to its byte limit before storing it.
 */
#include "model/Records.h"

#include "model/Converters.h"

void ScreenRecord::SetDescription(const std::string& text)
{
    description = CutGbk(text, kMaxDescriptionBytes);
}
