#pragma once
// The table of double-byte characters the image's texts refer to: 1500 slots of two bytes,
// filled in the order the download first meets each character, at most 1200 used. A text in
// the image names a character by the bytes 0x80 + index / 256 and index mod 256.
#include <cstdint>
#include <string>
#include <vector>

class CCharTable {
public:
    static constexpr int kSlots = 1500;
    static constexpr int kBytes = 2 * kSlots;
    static constexpr int kMaxChars = 1200;

    // Works on the caller's storage (kBytes bytes and the count of used slots).
    CCharTable(char* slots, int* count);

    // Zeroes every slot and the count.
    void Clear();
    int Count() const { return *m_count; }
    // The two bytes of slot `index`.
    std::uint8_t First(int index) const { return std::uint8_t(m_slots[2 * index]); }
    std::uint8_t Second(int index) const { return std::uint8_t(m_slots[2 * index + 1]); }

    // -2 when pair[0] is 0x80 or less; else the first slot holding the same two bytes, -1 for none.
    int FindFontChar(const unsigned char* pair) const;

    // Codes `text` for the image: bytes below 0x80 are copied, a double-byte character becomes
    // its slot (taking a new one when it is not in the table). A lead byte with nothing after
    // it is dropped. False (61402) when a double-byte character comes while 1200 are in use.
    bool CodeText(const std::string& text, std::vector<std::uint8_t>* coded);

private:
    // Slot of the pair, or -1; kept in step with the slots this object fills.
    int Lookup(std::uint8_t first, std::uint8_t second) const;

    char* m_slots;
    int* m_count;
    // Per pair (first * 256 + second), 1 + its first slot; built on first use from the slots.
    mutable std::vector<std::uint16_t> m_index;
};
