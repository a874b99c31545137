#pragma once
// Bar graph and line chart (kind 4), one class chosen by the line flag.
#include "model/CElement.h"

#include <string>
#include <vector>

class CFile;
class ElementRecordIo;

class CChartElement : public CElement {
public:
    enum Direction { DirUp = 1, DirDown = 2, DirLeft = 3, DirRight = 4 };

    explicit CChartElement(bool bLine);
    ~CChartElement() override;

    void Draw(QRect rcCanvas, QPainter* pDC) override;
    void DrawBar(QPainter* pDC, const QRect& rc, int direction);
    void DrawLine(QPainter* pDC, const QRect& rc);

    bool IsLineChart() const { return m_bLine != 0; }
    void SetHex(bool b) { m_bHex = b ? 1 : 0; }
    bool IsHex() const { return m_bHex != 0; }
    void SetSigned(bool b) { m_bSigned = b ? 1 : 0; }
    bool IsSigned() const { return m_bSigned != 0; }
    // A line chart stores nothing and returns 0; a bar graph stores and returns 1.
    int SetDirection(int direction);
    int GetDirection() const { return m_nDirection; }
    int GetSamples() const { return m_nSamples; }
    int GetInterval() const { return m_nInterval; }
    // 16-bit form: register count 1 on a 16-bit group; anything else is the 32-bit form.
    bool Is16BitForm() const;
    // A polled value (bits 16 or 32); a line chart appends it to its points.
    void AddValue(int value, int bits);
    // Refills m_samples with the editor's zigzag for the current scales and sample count.
    void BuildPreviewPoints();

    void CopyTo(CChartElement* pDst) const;

    // Record after the kind byte; starts with the subtype byte. Returns 1.
    static int WriteRecord(CFile* pFile, CChartElement* pElem, const ElementRecordIo& io);
    // Reads after the subtype byte and registers the element with screen nScreen.
    // Throws CFileException on a cut record (nothing registered then).
    static int ReadRecord(CFile* pFile, CChartElement* pElem, int nScreen, const ElementRecordIo& io);

    int m_bLine = 0;
    int m_bHex = 0;
    int m_bSigned = 0;
    int m_nRegCount = 1;
    int m_nWidth = 16;
    std::string m_strType;
    std::string m_strGroup;
    std::string m_strName;
    std::string m_strAddr = "0";
    int m_nFull = 0xFFFF;
    int m_nZero = 0;
    int m_nValue = 0x5555;
    int m_nDirection = DirUp;
    int m_nSamples = 4;
    int m_nInterval = 2;
    int m_nLineRegCount = 1;
    std::vector<int> m_samples;
};
