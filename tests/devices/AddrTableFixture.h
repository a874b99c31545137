#pragma once
// The address-table editor over a device "T" of the program folder, driven in-process: cells
// clicked and typed into, menu commands triggered, dialogs opened by it answered, questions
// answered from a list (Yes when it runs out).
#include "DevicesFixture.h"
#include "common/DocFields.h"

#include "devices/CAddrTableDlg.h"
#include "common/TableFixture.h"
#include "widgets/CCommandActions.h"
#include "widgets/CGridListCtrl.h"
#include "common/ModalWatch.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace devtest {

using testcommon::WhenShown;

class AddrTableFixture : public DevicesFixture {
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        m_answers = std::make_unique<ScopedMessageHook>([this](const MessageRequest& r) {
            messages << r.text;
            if (r.buttons != MsgButtons::YesNo)
                return QMessageBox::Ok;
            if (answers.empty())
                return QMessageBox::Yes;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        });
        Fields(doc).m_strDevice = "T";
        Fields(doc).m_strDllName = "ModBus Slave.dll";
        Fields(doc).m_nCommBuffLen = 30;
        Fields(doc).m_nHighFront = 0;
        Fields(doc).m_nCanEdit = 1;
    }
    void TearDown() override
    {
        m_answers.reset();
        DevicesFixture::TearDown();
    }

    std::unique_ptr<CAddrTableDlg> Open()
    {
        auto dlg = std::make_unique<CAddrTableDlg>(&doc);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    static CGridListCtrl* Grid(CAddrTableDlg& d) { return d.m_wndGrid; }
    static QPoint Cell(CAddrTableDlg& d, int row, int col)
    {
        CGridListCtrl* g = Grid(d);
        g->EnsureVisible(row);
        return g->visualRect(g->model()->index(row, col)).center();
    }
    static void Click(CAddrTableDlg& d, int row, int col, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(Grid(d)->viewport(), Qt::LeftButton, mods, Cell(d, row, col));
    }
    // Clicks the cell and types `text` over its whole text; the editor, or null.
    static CGridCellEdit* Type(CAddrTableDlg& d, int row, int col, const QString& text)
    {
        Click(d, row, col);
        CGridCellEdit* e = Grid(d)->Editor();
        if (e && e->m_nRow == row && e->m_nCol == col) {
            e->selectAll();
            QTest::keyClicks(e, text);
        }
        return e;
    }
    static QStringList Column(CAddrTableDlg& d, int col)
    {
        QStringList out;
        for (int r = 0; r < Grid(d)->GetItemCount(); ++r)
            out << Grid(d)->GetItemText(r, col);
        return out;
    }
    static void Trigger(CAddrTableDlg& d, int id)
    {
        d.Commands()->UpdateAll();
        QAction* a = d.Commands()->Action(id);
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    static bool Enabled(CAddrTableDlg& d, int id)
    {
        d.Commands()->UpdateAll();
        return d.Commands()->Action(id)->isEnabled();
    }
    QByteArray DeviceBytes(const QString& device = "T") const
    {
        QFile f(UserDevicePath(device + "Communication.add"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The table a file of this device reads back as.
    std::vector<AddrGroup> ReadBack(const QString& device = "T") const
    {
        CKelmTextDoc back;
        EXPECT_TRUE(back.LoadDeviceFile(UserDevicePath(device + "Communication.add").toStdString()));
        return Fields(back).m_addrGroups.Groups();
    }
    static std::string Header()
    {
        return "\xB0\xE6\xB1\xBE\xBA\xC5:1;\r\nDLLNAME:ModBus Slave.dll;\r\nCANEDIT:1;\r\nCOMMBUFFLTH:30;\r\nHIGHFRONT:0;\r\n[ADDRESS]\r\n";
    }

    // Mouse events straight to the grid, with the left button held from the press on.
    static void Mouse(CGridListCtrl* g, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(g->viewport()->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(g->viewport(), &e);
    }

    CKelmTextDoc doc;
    std::deque<QMessageBox::StandardButton> answers;
    QObject watch;

private:
    std::unique_ptr<ScopedMessageHook> m_answers;
    testcommon::ModalGuard m_modalGuard;  // a modal window nothing answers fails the test
};

}  // namespace devtest
