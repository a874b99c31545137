#include "devices/CommParams.h"

#include "model/CKelmTextDoc.h"

CommParams g_commRs485{19200, -1, 0, 0};
CommParams g_commRs232{19200, -1, 0, 0};

namespace {

void StoreSet(const CommParams& p, int& baud, int& parity, int& dataBits, int& stopBits)
{
    if (IsValidBaud(p.nBaud))
        baud = p.nBaud;
    if (IsValidParity(p.nParity))
        parity = p.nParity;
    if (IsValidDataBits(p.nDataBits))
        dataBits = p.nDataBits;
    if (IsValidStopBits(p.nStopBits))
        stopBits = p.nStopBits;
}

}  // namespace

void LoadCommParams(const CKelmTextDoc& doc)
{
    g_commRs485 = {doc.m_nBaud485, doc.m_nParity485, doc.m_nDataBits485, doc.m_nStopBits485};
    g_commRs232 = {doc.m_nBaud232, doc.m_nParity232, doc.m_nDataBits232, doc.m_nStopBits232};
}

void StoreCommParams(CKelmTextDoc& doc)
{
    StoreSet(g_commRs485, doc.m_nBaud485, doc.m_nParity485, doc.m_nDataBits485, doc.m_nStopBits485);
    StoreSet(g_commRs232, doc.m_nBaud232, doc.m_nParity232, doc.m_nDataBits232, doc.m_nStopBits232);
}
