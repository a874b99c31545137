#include "model/Records.h"

void ScreenRecord::SetDescription(const std::string& text)
{
    if (text.size() <= kMaxDescriptionBytes) {
        description = text;
        return;
    }
    // Walk GBK characters so the cut never leaves a lone lead byte.
    size_t i = 0;
    while (i < kMaxDescriptionBytes) {
        const size_t step = (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) ? 2 : 1;
        if (i + step > kMaxDescriptionBytes)
            break;
        i += step;
    }
    description = text.substr(0, i);
}
