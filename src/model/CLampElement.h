#pragma once
// An indicator lamp: the state of one bit element as a round or square lamp.
#include "model/CElement.h"

#include <string>

class CFile;
class ElementRecordIo;

class CLampElement : public CElement {
public:
    static constexpr int kRecordSize = 11;

    CLampElement();
    ~CLampElement() override;

    void Draw(QRect rcCanvas, QPainter* pDC) override;
    // Stretches the lamp bitmap of the shape, logic and state into rc.
    void DrawLamp(QPainter* pDC, const QRect& rc) const;
    // Resource number of the bitmap the lamp shows now.
    int LampBitmapId() const;

    // Reads the record after its kind byte and registers the element. Throws
    // CFileException on a cut record; the element is then not registered.
    virtual int ReadRecord(CFile* pFile, CLampElement* pElem, int nScreen, const ElementRecordIo& io);
    virtual int WriteRecord(CFile* pFile, CLampElement* pElem, const ElementRecordIo& io);

    void CopyTo(CLampElement* pDst) const;

    void SetRound(int on) { m_bRound = on ? 1 : 0; }
    int IsRound() const { return m_bRound; }
    void SetPositive(int on) { m_bPositive = on ? 1 : 0; }
    int IsPositive() const { return m_bPositive; }
    void SetDoubleSize(int on) { m_bDoubleSize = on ? 1 : 0; }
    int IsDoubleSize() const { return m_bDoubleSize; }
    void SetState(int state) { m_nState = state; }

    int m_nState = 1;
    int m_nWidth = 0;
    std::string m_strGroup;
    std::string m_strType;
    std::string m_strAddr = "0";
    std::string m_strName;
    int m_nAddrByte = 0;
    int m_bDoubleSize = 0;
    int m_bRound = 1;
    int m_bPositive = 0;
};
