/*
 * Copies the RS485 and RS232 settings between the document and two global working sets. Loading
 * copies every field unchecked. Storing passes each value through its range test, works out on
 * copies whether anything would change, and then hands the edit to the document. LoadCommParams
 * must run before a store: the starting baud of 19200 is valid and would otherwise replace the
 * document's.
 */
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
    const ProjectContent& held = doc.Content();
    g_commRs485 = {held.m_nBaud485, held.m_nParity485, held.m_nDataBits485, held.m_nStopBits485};
    g_commRs232 = {held.m_nBaud232, held.m_nParity232, held.m_nDataBits232, held.m_nStopBits232};
}

void StoreCommParams(CKelmTextDoc& doc)
{
    const ProjectContent& held = doc.Content();
    CommParams rs485{held.m_nBaud485, held.m_nParity485, held.m_nDataBits485, held.m_nStopBits485};
    CommParams rs232{held.m_nBaud232, held.m_nParity232, held.m_nDataBits232, held.m_nStopBits232};
    const auto same = [](const CommParams& a, const CommParams& b) {
        return a.nBaud == b.nBaud && a.nParity == b.nParity && a.nDataBits == b.nDataBits && a.nStopBits == b.nStopBits;
    };
    const CommParams was485 = rs485, was232 = rs232;
    // The trial merge on copies decides whether there is an edit: a working baud of 300 leaves the
    // held baud in rs485, so same() sees no difference there.
    StoreSet(g_commRs485, rs485.nBaud, rs485.nParity, rs485.nDataBits, rs485.nStopBits);
    StoreSet(g_commRs232, rs232.nBaud, rs232.nParity, rs232.nDataBits, rs232.nStopBits);
    // Marks nothing itself: the device command compares what the file holds around the dialog.
    doc.ApplyEdit(CDocumentEvents::Part::SerialSettings, !same(rs485, was485) || !same(rs232, was232),
                  CKelmTextDoc::ChangeRule::Unmarked, [&](ProjectContent& c) {
                      StoreSet(rs485, c.m_nBaud485, c.m_nParity485, c.m_nDataBits485, c.m_nStopBits485);
                      StoreSet(rs232, c.m_nBaud232, c.m_nParity232, c.m_nDataBits232, c.m_nStopBits232);
                  });
}
