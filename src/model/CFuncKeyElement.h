#pragma once
// A panel key's function on one screen: screen jump, set coil, set register,
// increment or decrement a register.
#include "model/CElement.h"
#include "model/KeyFunction.h"

#include <cstdint>
#include <functional>
#include <string>

class CFile;
class ElementRecordIo;

class CFuncKeyElement : public CElement {
public:
    static constexpr int kRecordSize = 32;

    CFuncKeyElement();
    ~CFuncKeyElement() override;

    void Draw(QRect rcCanvas, QPainter* pDC) override;
    // Stretches the key's glyph (invisible, else reverse, else normal) into rc.
    void DrawKeyGlyph(QPainter* pDC, int keyCode, const QRect& rc) const;
    // Where Draw puts the pointing hand (empty without hand shape) and the glyph.
    void GlyphRects(const QRect& rcCanvas, QRect* rcHand, QRect* rcKey) const;

    // Reads the record after its kind byte and registers the element. Throws
    // CFileException on a cut record; the element is then not registered.
    virtual int ReadRecord(CFile* pFile, CFuncKeyElement* pElem, int nScreen, const ElementRecordIo& io);
    // Writes pElem's record (the kind byte is written by the caller).
    virtual int WriteRecord(CFile* pFile, CFuncKeyElement* pElem, const ElementRecordIo& io);

    void CopyTo(CFuncKeyElement* pDst) const;

    void SetHandShape(int on);
    int IsHandShape() const;
    void SetInvisible(int on);
    int IsInvisible() const;
    void SetEncrypted(int on);
    int IsEncrypted() const;
    // The kind number of the flag byte (KindOf); outside 0..4 the kind stays unchanged.
    void SetFunctionKind(int kind);
    int GetFunctionKind() const;
    void SetFunction(KeyFunction f) { SetFunctionKind(KindOf(f)); }
    std::optional<KeyFunction> GetFunction() const { return FunctionOfKind(GetFunctionKind()); }
    void SetReverse(int on);
    int IsReverse() const;
    void SetCoilAction(int action) { m_nCoilAction = action; }
    int GetCoilAction() const { return m_nCoilAction; }
    void SetAction(CoilAction a) { m_nCoilAction = RadioOf(a); }
    // None for a number outside the actions (read from a file as it stood).
    std::optional<CoilAction> GetAction() const { return CoilActionOf(m_nCoilAction); }
    void SetKeyCode(int code) { m_nKeyCode = code; }
    int GetKeyCode() const { return m_nKeyCode; }
    void SetDoubleSize(int on) { m_bDoubleSize = on ? 1 : 0; }
    int IsDoubleSize() const { return m_bDoubleSize; }
    void SetFormat(int format) { m_nFormat = format; }
    int GetFormat() const { return m_nFormat; }
    void SetNoJump(int v) { m_bNoJump = v; }
    int GetNoJump() const { return m_bNoJump; }

    // Key codes and the codes the project file uses for them (PanelKeys).
    static int FileCodeOfKey(int keyCode);
    static int KeyOfFileCode(int fileCode);

    std::string m_strGroup;
    std::string m_strType;
    std::string m_strAddr = "0";
    std::string m_strName;
    int m_nFormat = 0;  // 0 HEX, 1 unsigned, 2 signed
    int m_nWidth = 0;
    int m_nAddrByte = 0;
    int m_nRegCount = 1;
    int m_nPwdLevel = 0;
    int m_bDoubleSize = 0;
    std::uint8_t m_flags = 0;  // bit 0 hand, 1 invisible, 2 encrypted, 3..5 kind, 7 reverse
    int m_nCoilAction = 0;
    int m_bNoJump = 0;
    int m_nKeyCode = 4;  // ESC
    int m_nTargetScreen = 1;
    int m_nStep = 1;
    int m_nLimit = 0;
    int m_nValue = 0;

private:
    void SetFlag(std::uint8_t mask, int on);
};
