// The address-table editor with a group of 65536 elements: creating them as one batch,
// listing them in the grid, selecting them all and deleting them, and saving the table.
#include "devices/AddressTableEdit.h"
#include "common/DocFields.h"
#include "devices/CAddrTableDlg.h"
#include "model/CKelmTextDoc.h"
#include "platform/AppDir.h"
#include "widgets/CGridListCtrl.h"
#include "widgets/MessageBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kElements = 65536;

AddrGroup Registers()
{
    AddrGroup g;
    g.name = "D";
    g.width = 16;
    g.hasCoilCmds = 1;
    return g;
}

AddressTableEdit::NewElements Batch()
{
    AddressTableEdit::NewElements r;
    r.name = "D";
    r.address = "0";
    r.startNumber = "0";
    r.radix = 1;
    r.count = kElements;
    r.step = 1;
    return r;
}

AddrGroup BigGroup()
{
    AddrGroup g = Registers();
    AddressTableEdit::CreateElements(g, Batch(), [](const std::string&) { return true; });
    return g;
}

std::unique_ptr<CKelmTextDoc> BigDocument()
{
    auto doc = std::make_unique<CKelmTextDoc>();
    Fields(*doc).m_strDevice = "Big";
    Fields(*doc).m_strDllName = "ModBus Slave.dll";
    Fields(*doc).m_nCanEdit = 1;
    Fields(*doc).m_addrGroups = std::vector<AddrGroup>{BigGroup()};
    return doc;
}

void Settle(QWidget* w)
{
    w->repaint();
    QCoreApplication::processEvents();
}

void BM_CreateBatch(benchmark::State& state)
{
    for (auto _ : state) {
        AddrGroup g = Registers();
        AddressTableEdit::CreateElements(g, Batch(), [](const std::string&) { return true; });
        benchmark::DoNotOptimize(g.items.data());
        if (g.items.size() != size_t(kElements))
            state.SkipWithError("batch incomplete");
    }
}

// Opening the editor: the table copied, the grid filled once and painted.
void BM_OpenAndList(benchmark::State& state)
{
    auto doc = BigDocument();
    for (auto _ : state) {
        CAddrTableDlg dlg(doc.get());
        dlg.show();
        Settle(&dlg);
        if (dlg.m_wndGrid->GetItemCount() != kElements + CAddrTableDlg::kBlankRows)
            state.SkipWithError("rows missing");
        state.PauseTiming();
        dlg.hide();
        state.ResumeTiming();
    }
}

// A click on the first row, a Shift-click on the last, painted.
void BM_SelectAll(benchmark::State& state)
{
    auto doc = BigDocument();
    CAddrTableDlg dlg(doc.get());
    dlg.show();
    Settle(&dlg);
    CGridListCtrl* g = dlg.m_wndGrid;
    for (auto _ : state) {
        g->ClickSelect(0, {});
        g->ClickSelect(kElements - 1, Qt::ShiftModifier);
        g->EnsureVisible(kElements - 1);
        Settle(g);
        if (g->SelRows().size() != size_t(kElements))
            state.SkipWithError("selection incomplete");
    }
}

// Delete on a selection of every element (or of every other one): one erase pass, one refill.
void BM_Delete(benchmark::State& state)
{
    const int stride = int(state.range(0));
    ScopedMessageHook yes([](const MessageRequest&) { return QMessageBox::Yes; });
    auto doc = BigDocument();
    std::vector<int> rows;
    for (int r = 0; r < kElements; r += stride)
        rows.push_back(r);
    for (auto _ : state) {
        state.PauseTiming();
        CAddrTableDlg dlg(doc.get());
        dlg.show();
        Settle(&dlg);
        dlg.m_wndGrid->SetSelRows(rows);
        state.ResumeTiming();
        dlg.OnDeleteItem();
        Settle(dlg.m_wndGrid);
        if (dlg.m_groups[0].items.size() != size_t(kElements) - rows.size())
            state.SkipWithError("deleted the wrong number");
        state.PauseTiming();
        dlg.hide();
        state.ResumeTiming();
    }
}

// Save of a modified table: the grid read back, the table stored, the device file written.
// Each round first renames the first element (the editor writes only a table that changed).
void BM_Save(benchmark::State& state)
{
    ScopedMessageHook yes([](const MessageRequest&) { return QMessageBox::Yes; });
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Device");
    const std::string saved = AppDir();
    SetAppDir(dir.path().toStdString() + "/");
    const std::string savedUser = SetUserDataDir(dir.path().toStdString() + "/user/");
    auto doc = BigDocument();
    CAddrTableDlg dlg(doc.get());
    dlg.show();
    Settle(&dlg);
    dlg.m_bModified = 1;
    const QString path = dir.path() + "/user/Device/BigCommunication.add";
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dlg.m_wndGrid->SetItemText(0, 1, ++round % 2 ? QStringLiteral("E0") : QStringLiteral("D0"));
        QFile::remove(path);
        state.ResumeTiming();
        dlg.OnSave();
        state.PauseTiming();
        if (!QFile::exists(path))
            state.SkipWithError("not written");
        state.ResumeTiming();
    }
    SetAppDir(saved);
    SetUserDataDir(savedUser);
}

}  // namespace

BENCHMARK(BM_CreateBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->ArgName("stride")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
