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
    CommParams rs485{doc.m_nBaud485, doc.m_nParity485, doc.m_nDataBits485, doc.m_nStopBits485};
    CommParams rs232{doc.m_nBaud232, doc.m_nParity232, doc.m_nDataBits232, doc.m_nStopBits232};
    const auto same = [](const CommParams& a, const CommParams& b) {
        return a.nBaud == b.nBaud && a.nParity == b.nParity && a.nDataBits == b.nDataBits && a.nStopBits == b.nStopBits;
    };
    const CommParams was485 = rs485, was232 = rs232;
    StoreSet(g_commRs485, rs485.nBaud, rs485.nParity, rs485.nDataBits, rs485.nStopBits);
    StoreSet(g_commRs232, rs232.nBaud, rs232.nParity, rs232.nDataBits, rs232.nStopBits);
    // Marks nothing itself: the device command compares what the file holds around the dialog.
    doc.ApplyEdit(CDocumentEvents::Part::SerialSettings, !same(rs485, was485) || !same(rs232, was232),
                  CKelmTextDoc::ChangeRule::Unmarked, [&] {
                      StoreSet(rs485, doc.m_nBaud485, doc.m_nParity485, doc.m_nDataBits485, doc.m_nStopBits485);
                      StoreSet(rs232, doc.m_nBaud232, doc.m_nParity232, doc.m_nDataBits232, doc.m_nStopBits232);
                  });
}
