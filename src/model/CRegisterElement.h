#pragma once
// A register: the value of one or two PLC registers as a number of fixed digit
// count, settable on the panel when its settable flag is on.
#include "model/CElement.h"

#include <cstdint>
#include <string>

class CFile;
class ElementRecordIo;

class CRegisterElement : public CElement {
public:
    // Longest display text a record may carry.
    static constexpr size_t kMaxTextBytes = 99;

    CRegisterElement();
    ~CRegisterElement() override;

    void Draw(QRect rcCanvas, QPainter* pDC) override;
    // Draws m_strText into rc in cells of charWidth pixels.
    void DrawValueText(QPainter* pDC, const QRect& rc, int charWidth) const;

    virtual int WriteRecord(CFile* pFile, CRegisterElement* pElem, const ElementRecordIo& io);
    // Reads the record after its kind byte and registers the element. Throws
    // CFileException on a cut record; the element is then not registered.
    virtual int ReadRecord(CFile* pFile, CRegisterElement* pElem, int nScreen, const ElementRecordIo& io);

    void CopyTo(CRegisterElement* pDst) const;

    void SetDigits(int n) { m_nDigits = n; }
    void SetDecimals(int n) { m_nDecimals = n; }
    void SetHex(int on) { SetFlag(0x01, on); }
    int IsHex() const { return (m_flags & 0x01) ? 1 : 0; }
    void SetSigned(int on) { SetFlag(0x02, on); }
    int IsSigned() const { return (m_flags & 0x02) ? 1 : 0; }
    int IsHexOrSigned() const { return (m_flags & 0x03) ? 1 : 0; }
    void SetScaled(int on) { SetFlag(0x04, on); }
    int IsScaled() const { return (m_flags & 0x04) ? 1 : 0; }
    void SetSettable(int on) { SetFlag(0x08, on); }
    int IsSettable() const { return (m_flags & 0x08) ? 1 : 0; }
    void SetEncrypted(int on) { SetFlag(0x10, on); }
    int IsEncrypted() const { return (m_flags & 0x10) ? 1 : 0; }
    void SetRangeCheck(int on) { SetFlag(0x20, on); }
    int IsRangeCheck() const { return (m_flags & 0x20) ? 1 : 0; }
    void SetReverse(int on);
    int IsReverse() const { return (m_flags & 0x80) ? 1 : 0; }
    void SetDoubleSize(int on) { m_bDoubleSize = on ? 1 : 0; }
    int IsDoubleSize() const { return m_bDoubleSize; }
    void SetAlign(int align) { m_nAlign = align; }
    int GetAlign() const { return m_nAlign; }
    void SetText(const std::string& text) { m_strText = text; }
    const std::string& GetText() const { return m_strText; }

    // Keypad of the panel simulator; positions count from the right end.
    void CursorLeft();
    void CursorRight();
    void EnterDigit(char ch);
    void ClearDigits();
    void IncrementDigit();
    void DecrementDigit();
    void ToggleSign();

    // A polled value (16 or 32 bits) as the panel would show it.
    void SetRawValue(int value, int bits);

    int m_nCursor = 0;
    int m_bEditing = 0;
    int m_nDigits = 5;
    int m_nDecimals = 0;
    int m_nRegCount = 1;
    int m_nWidth = 16;
    std::string m_strGroup;
    std::string m_strType;
    std::string m_strAddr = "0";
    std::string m_strName;
    int m_nRawMax = 0xFFFF;
    int m_nRawMin = 0;
    int m_nEngMin = 0;
    int m_nEngMax = 0xFFFF;
    int m_nAlign = 0;  // 0 right, 1 left indentation
    int m_nPwdLevel = 0;
    int m_bDoubleSize = 0;
    std::string m_strText = "12345";
    // bit 0 HEX, 1 signed, 2 scaled, 3 settable, 4 encrypted, 5 range check, 7 reverse
    std::uint8_t m_flags = 0;

private:
    void SetFlag(std::uint8_t mask, int on);
    // Index into m_strText of the cursor position, or -1 when outside the text.
    int CursorIndex() const;
    void StepDigit(int delta);
};
