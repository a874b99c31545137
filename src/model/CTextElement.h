#pragma once
// Static text and dynamic text (kind 3), one class chosen by the dynamic flag.
#include "model/CElement.h"

#include <cstdint>
#include <string>
#include <vector>

class CFile;
class ElementRecordIo;

// One value/text pair of a dynamic text. Both fields are GBK bytes.
struct DynTextEntry {
    static constexpr size_t kMaxTextBytes = 24;

    std::string text;   // at most kMaxTextBytes
    std::string value;  // decimal number text; an entry with an empty value is not saved
};

class CTextElement : public CElement {
public:
    static constexpr int kMaxEntries = 32;      // rows of the page's list
    static constexpr int kMaxReadEntries = 50;  // a preset table can fill up to 50
    static constexpr size_t kMaxTextBytes = 24;  // 12 in double size

    // m_flags bits
    static constexpr std::uint8_t kFlagFormatMask = 0x03;  // 0 HEX/BCD, 1 decimal
    static constexpr std::uint8_t kFlagReverse = 0x08;
    static constexpr std::uint8_t kFlagDynamic = 0x10;
    static constexpr std::uint8_t kFlagSigned = 0x20;

    explicit CTextElement(bool bDynamic);
    ~CTextElement() override;

    void Draw(QRect rcCanvas, QPainter* pDC) override;
    void DrawContent(const QRect& rc, QPainter* pDC);

    void SetDynamic(bool b);
    bool IsDynamic() const;
    // TRUE: HEX (format bits 0), FALSE: decimal (format bits 1).
    void SetHex(bool b);
    bool IsHex() const;
    void SetSigned(bool b);
    bool IsSigned() const;
    // Also sets the colours (reverse video).
    void SetReverse(bool b);
    bool IsReverse() const;
    void SetDoubleSize(bool b);
    bool IsDoubleSize() const;
    void SetText(const std::string& text);
    const std::string& GetText() const;

    // Entry texts are kept to the field's 24 bytes, never cut inside a double-byte character.
    void AddEntry(const std::string& text, const std::string& value);
    // Throws std::out_of_range("invalid vector<T> subscript") outside 0..count-1.
    void SetEntry(int i, const std::string& text, const std::string& value);
    // Any index outside the entries gives an empty text and the value "0".
    void GetEntry(int i, DynTextEntry* out) const;
    const std::string& GetEntryText(int i) const;   // throws like SetEntry
    const std::string& GetEntryValue(int i) const;  // throws like SetEntry
    int GetEntryCount() const;
    void SetCurEntry(int i);
    int GetCurEntry() const { return m_nCurEntry; }
    // Picks the entry shown for a polled 16-bit value; -1 when none matches.
    void SelectEntryByValue(int value);
    // Value mode of the dynamic-text list for this text: 2 signed, 3 HEX, else 1.
    int ListValueMode() const;

    // Upper-cased hexadecimal text to int: "" gives 0, a non-hex character -1.
    static int HexTextToInt(const std::string& text);

    void CopyTo(CTextElement* pDst) const;

    // Record after the kind byte; starts with the subtype byte. Returns 1.
    static int WriteRecord(CFile* pFile, CTextElement* pElem, const ElementRecordIo& io);
    // Reads after the subtype byte and registers the element with screen nScreen.
    // Throws CFileException on a cut or inconsistent record (nothing registered then).
    static int ReadRecord(CFile* pFile, CTextElement* pElem, int nScreen, const ElementRecordIo& io);

    int m_nWidth = 16;
    std::string m_strGroup;
    std::string m_strType;
    int m_bDoubleSize = 0;
    std::vector<DynTextEntry> m_entries;
    std::string m_strAddr = "0";
    std::string m_strName;
    int m_nAddrByte = 0;
    std::uint8_t m_flags = 0;
    std::string m_strText;
    int m_nCurEntry = 0;
};
