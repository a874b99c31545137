#include "download/CharTable.h"

#include <algorithm>
#include <cstring>

CCharTable::CCharTable(char* slots, int* count) : m_slots(slots), m_count(count) {}

void CCharTable::Clear()
{
    std::memset(m_slots, 0, kBytes);
    *m_count = 0;
    m_index.clear();
}

int CCharTable::Lookup(std::uint8_t first, std::uint8_t second) const
{
    if (m_index.empty()) {
        // Every slot is searched, used or not, as the table is defined.
        m_index.assign(65536, 0);
        for (int i = kSlots - 1; i >= 0; --i)
            m_index[size_t(First(i)) * 256 + Second(i)] = std::uint16_t(i + 1);
    }
    return int(m_index[size_t(first) * 256 + second]) - 1;
}

int CCharTable::FindFontChar(const unsigned char* pair) const
{
    if (pair[0] <= 0x80)
        return -2;
    return Lookup(pair[0], pair[1]);
}

bool CCharTable::CodeText(const std::string& text, std::vector<std::uint8_t>* coded)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t t = text.size();
    for (size_t p = 0; p < t; ++p) {
        if (bytes[p] < 0x80) {
            coded->push_back(bytes[p]);
            continue;
        }
        if (p + 1 >= t)
            break;  // a lone lead byte: no character follows
        if (*m_count >= kMaxChars)
            return false;
        int k = FindFontChar(bytes + p);
        if (k < 0) {
            k = *m_count;
            m_slots[2 * k] = char(bytes[p]);
            m_slots[2 * k + 1] = char(bytes[p + 1]);
            ++*m_count;
            if (!m_index.empty()) {
                std::uint16_t& entry = m_index[size_t(bytes[p]) * 256 + bytes[p + 1]];
                // Only a pair of no slot yet (or of an empty slot further on) becomes this one.
                if (entry == 0 || entry > k + 1)
                    entry = std::uint16_t(k + 1);
            }
        }
        coded->push_back(std::uint8_t(0x80 + k / 256));
        coded->push_back(std::uint8_t(k % 256));
        ++p;
    }
    return true;
}
