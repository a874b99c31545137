#pragma once
// A bar-graph or line-chart page bound to charts of a document with a small address table,
// driven as the user drives it. Messages are answered with OK and recorded.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CChartElement.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "common/TableFixture.h"
#include "pages/CBarGraphPropDlg.h"
#include "pages/CLineChartPropDlg.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace chartfx {

constexpr int HEX = 0, UNS = 1, SIG = 2;

// "X" bits, "D" 16-bit registers D0..D63 (D63 has no next register), "N" 16-bit without
// elements, "DL" 32-bit registers DL0, DL2 ...
inline std::vector<AddrGroup> Table()
{
    AddrGroup none;
    none.name = "N";
    none.width = 16;
    return {modelfx::BitGroup("X", 0x10, 8), modelfx::NumberedGroup("D", 16, 1, 64), none,
            modelfx::NumberedGroup("DL", 32, 1, 32, 2)};
}

// What a chart starts with; the defaults are a new chart as the canvas places it, bound to D0.
struct ChartSetup {
    int mode = UNS;
    int width = 16;
    int count = 1;
    long long full = 65535;
    long long zero = 0;
    int x = 0, y = 0, cx = -1, cy = 48;  // cx -1: the tool's width
    std::string group = "D";
    std::string name = "D0";
    int direction = CChartElement::DirUp;
    int samples = 4;

    ChartSetup& Mode(int m) { mode = m; return *this; }
    ChartSetup& Wide32() { width = 32; group = "DL"; name = "DL0"; return *this; }
    ChartSetup& Count(int c) { count = c; return *this; }
    ChartSetup& Scales(long long z, long long f) { zero = z; full = f; return *this; }
    ChartSetup& At(int px, int py) { x = px; y = py; return *this; }
    ChartSetup& Size(int w, int h) { cx = w; cy = h; return *this; }
    ChartSetup& Name(const char* n) { name = n; return *this; }
    ChartSetup& Direction(int d) { direction = d; return *this; }
    ChartSetup& Samples(int s) { samples = s; return *this; }
    ChartSetup& Unbound() { group.clear(); name.clear(); return *this; }
};

template <class Page> class ChartPageTest : public ::testing::Test {
protected:
    static constexpr bool kLine = std::is_same_v<Page, CLineChartPropDlg>;

    ChartPageTest()
    {
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = Table();
        page = std::make_unique<Page>(&doc, nullptr);
        page->Create();
    }

    CChartElement* NewChart(const ChartSetup& s)
    {
        auto* c = new CChartElement(kLine);
        c->m_nWidth = s.width;
        c->m_strType = LoadStrGbk(s.width == 16 ? 61299 : 61300);
        c->m_strGroup = s.group;
        c->m_strName = s.name;
        (kLine ? c->m_nLineRegCount : c->m_nRegCount) = s.count;
        c->SetHex(s.mode == HEX);
        c->SetSigned(s.mode == SIG);
        c->m_nFull = int(std::uint32_t(s.full));
        c->m_nZero = int(std::uint32_t(s.zero));
        c->SetPos(s.x, s.y);
        c->SetSize(s.cx < 0 ? (kLine ? 56 : 16) : s.cx, s.cy);
        c->SetDirection(s.direction);
        c->m_nSamples = s.samples;
        c->BuildPreviewPoints();
        doc.AddElement({ELEM_CHART, c});
        return c;
    }
    // A new chart of the screen, bound; the project counts as saved afterwards.
    CChartElement* Load(const ChartSetup& s = {})
    {
        CChartElement* c = NewChart(s);
        page->Bind(c);
        doc.SetProjModified(false);
        messages.clear();
        return c;
    }

    QLineEdit* Edit(int id) const { return page->Edit(id); }
    QString Text(int id) const { return page->GetDlgItemText(id); }
    // The text typed over the edit's own: the edit reports a change also when it is the same.
    void Type(int id, const QString& text)
    {
        if (Edit(id)->text() == text)
            emit Edit(id)->textChanged(text);
        else
            Edit(id)->setText(text);
    }
    void Click(int id) { page->template Item<QAbstractButton>(id)->click(); }
    void Choose(int id, int row) { testcommon::Choose(page->Combo(id), row); }
    void ChooseText(int id, const QString& text)
    {
        const int row = page->Combo(id)->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        Choose(id, row);
    }
    QStringList Entries(int id) const
    {
        QStringList out;
        for (int i = 0; i < page->Combo(id)->count(); ++i)
            out << page->Combo(id)->itemText(i);
        return out;
    }
    // One press of an up-down: +1 the up arrow.
    void Spin(int id, int direction) { page->Spin(id)->Step(direction); }
    // The edit loses the focus.
    void Leave(int id)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Edit(id), &out);
    }
    bool Modified() const { return doc.IsModified(); }
    // What a save would write now.
    std::string Saved() { return ProjectFileBytes(doc, 0, Fields(doc).m_nAddressMode, false); }

    QStringList messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages << r.text;
        return QMessageBox::Ok;
    }};
    CKelmTextDoc doc;
    std::unique_ptr<Page> page;
};

// The preview points a line chart of these scales and samples shows.
inline std::vector<int> PreviewOf(const CChartElement& c)
{
    CChartElement copy(true);
    c.CopyTo(&copy);
    copy.BuildPreviewPoints();
    return copy.m_samples;
}

}  // namespace chartfx
