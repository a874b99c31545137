/*
 * Runs the modal serial-parameter dialog against the global working sets g_commRs485 and
 * g_commRs232. A test assigns a global, lets RunAndOk queue its clicks on the dialog's own event
 * loop, and then reads m_params for what OK stored. Nothing here restores the globals, so a test
 * has to assign the set it relies on before its first run.
 */
#include "devices/CCommParamDlg.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace commtest {
namespace {

// Ids of the leading radio of the four groups, in the order baud, parity, data bits, stop bits.
// GetRadioIndex takes such an id and gives the checked position within the group, or -1 when no
// radio is checked.
constexpr int kGroups[] = {1112, 1044, 1113, 1114};

// Runs the dialog modally; `act` runs inside the dialog's loop and then OK is pressed.
int RunAndOk(CCommParamDlg& dlg, const std::function<void()>& act = {})
{
    // Queued before DoModal because DoModal returns only when the dialog closes. The reference
    // captures stay valid, since this frame is still waiting while the timer fires.
    QTimer::singleShot(0, &dlg, [&] {
        if (act)
            act();
        dlg.Button(IDOK)->click();
    });
    return dlg.DoModal();
}

std::array<int, 4> Radios(const CCommParamDlg& dlg)
{
    std::array<int, 4> r{};
    for (size_t i = 0; i < 4; ++i)
        r[i] = dlg.GetRadioIndex(kGroups[i]);
    return r;
}

TEST(CommParamDlg, ShowsTheWorkingSetNormalised)
{
    // Values outside the offered ones fall to the last radio: parity -1 and 5 both become 2, data
    // bits 0 and 6 become 8, stop bits 0 and 3 become 2.
    struct Case {
        CommParams set;
        std::array<int, 4> radios;  // baud, parity, data bits, stop bits
        CommParams result;
    } cases[] = {
        {{4800, 0, 7, 1}, {0, 0, 0, 0}, {4800, 0, 7, 1}},
        {{115200, 1, 8, 2}, {5, 1, 1, 1}, {115200, 1, 8, 2}},
        {{19200, -1, 0, 0}, {2, 2, 1, 1}, {19200, 2, 8, 2}},  // the working set at program start
        {{38400, 5, 6, 3}, {3, 2, 1, 1}, {38400, 2, 8, 2}},
        {{1200, 2, 7, 1}, {-1, 2, 0, 0}, {0, 2, 7, 1}},       // no radio for 1200: a fresh object returns 0
    };
    for (const Case& c : cases) {
        g_commRs485 = c.set;
        // A new object per case: m_params survives a run, and a baud left from an earlier case
        // would take the place of the 0 expected for 1200.
        CCommParamDlg dlg;
        std::array<int, 4> shown{};
        ASSERT_EQ(RunAndOk(dlg, [&] { shown = Radios(dlg); }), IDOK);
        EXPECT_EQ(shown, c.radios) << c.set.nBaud;
        EXPECT_EQ(dlg.m_params.nBaud, c.result.nBaud);
        EXPECT_EQ(dlg.m_params.nParity, c.result.nParity);
        EXPECT_EQ(dlg.m_params.nDataBits, c.result.nDataBits);
        EXPECT_EQ(dlg.m_params.nStopBits, c.result.nStopBits);
    }
}

TEST(CommParamDlg, ReusedObjectShowsEachSetAndKeepsAnUnofferedBaud)
{
    g_commRs485 = {57600, 1, 7, 1};
    g_commRs232 = {9600, 2, 8, 2};
    CCommParamDlg dlg;
    // m_nSet 1 picks the RS485 set and 0 the RS232 set, so 57600 shows as index 4 first and 9600
    // as index 1 afterwards.
    dlg.m_nSet = 1;
    std::array<int, 4> shown{};
    ASSERT_EQ(RunAndOk(dlg, [&] { shown = Radios(dlg); }), IDOK);
    EXPECT_EQ(shown, (std::array<int, 4>{4, 1, 0, 0}));

    dlg.m_nSet = 0;
    ASSERT_EQ(RunAndOk(dlg, [&] { shown = Radios(dlg); }), IDOK);
    EXPECT_EQ(shown, (std::array<int, 4>{1, 2, 1, 1}));
    EXPECT_EQ(dlg.m_params.nBaud, 9600);

    // A baud rate no radio offers: the previous run's choice stays.
    g_commRs232.nBaud = 2400;
    ASSERT_EQ(RunAndOk(dlg, [&] { shown = Radios(dlg); }), IDOK);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(dlg.m_params.nBaud, 9600);
}

TEST(CommParamDlg, EveryRadioStoresItsValue)
{
    const std::pair<int, int> bauds[] = {{1112, 4800}, {1018, 9600}, {1019, 19200}, {1020, 38400}, {1021, 57600}, {1022, 115200}};
    g_commRs485 = {19200, 0, 8, 1};
    CCommParamDlg dlg;
    for (const auto& [id, baud] : bauds) {
        // The init capture is needed because a lambda cannot capture a structured binding before
        // C++20.
        ASSERT_EQ(RunAndOk(dlg, [&, id = id] { dlg.Radio(id)->click(); }), IDOK);
        EXPECT_EQ(dlg.m_params.nBaud, baud);
    }
    // The pointer to member lets one loop check parity, data bits and stop bits. Parity 0 and stop
    // bits 1 are already in the working set, so those clicks confirm a radio that is checked.
    const std::tuple<int, int CommParams::*, int> others[] = {
        {1045, &CommParams::nParity, 1},  {1111, &CommParams::nParity, 2},  {1044, &CommParams::nParity, 0},
        {1113, &CommParams::nDataBits, 7}, {1026, &CommParams::nDataBits, 8},
        {1028, &CommParams::nStopBits, 2}, {1114, &CommParams::nStopBits, 1},
    };
    for (const auto& [id, field, value] : others) {
        // Each run starts from the working set, so each click is checked alone.
        ASSERT_EQ(RunAndOk(dlg, [&, id = id] { dlg.Radio(id)->click(); }), IDOK);
        EXPECT_EQ(dlg.m_params.*field, value) << id;
    }
}

}  // namespace
}  // namespace commtest
