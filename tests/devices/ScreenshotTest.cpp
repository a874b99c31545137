/*
 * Opens the device dialogs on a prepared document, grabs each as a picture and compares its size
 * with fixed pixel numbers. When QUARN_SHOTS names a folder, the same pictures are also saved
 * there as PNG files. Document fields are set before the dialog that shows them is constructed.
 */
#include "DevicesFixture.h"
#include "common/DocFields.h"

#include "devices/CAddrTableDlg.h"
#include "devices/CDeviceInfoDlg.h"
#include "devices/CDeviceNameDlg.h"
#include "devices/CDeviceSelectDlg.h"
#include "devices/CNewAddrGroupDlg.h"
#include "devices/CNewAddrItemDlg.h"
#include "common/TableFixture.h"
#include "widgets/CGridListCtrl.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QTabBar>

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>

namespace devtest {
namespace {

// Pictures of 154 and 225 with the shipped device, written to the folder named by QUARN_SHOTS
// when it is set; without it only their size is checked.
TEST_F(DevicesFixture, ScreenshotsOfTheDeviceDialogs)
{
    // One byte under a library's name: the file can be found in Protocol/ but not loaded.
    // m_strDllName below refers to it.
    WriteFile("Protocol/ModBus Slave.dll", "x");
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    CKelmTextDoc doc;
    Fields(doc).m_strDevice = "Modbus RTU";
    Fields(doc).m_nDefaultPort = 1;
    CDeviceSelectDlg select(&doc);
    select.show();
    // The device name is the shipped file's name without "Communication.add".
    EXPECT_EQ(select.Combo(1116)->currentText(), "Modbus RTU");
    const QPixmap shot154 = select.grab();
    // grab() measures in device pixels, so these numbers hold for a display scale of 1.
    EXPECT_EQ(shot154.size(), QSize(400, 300));

    Fields(doc).m_strDllName = "ModBus Slave.dll";
    CDeviceInfoDlg info(&doc);
    info.show();
    // Only for the picture; no check depends on this text.
    info.Edit(1220)->setText(QString::fromUtf8("新设备"));
    const QPixmap shot225 = info.grab();
    EXPECT_EQ(shot225.size(), QSize(400, 252));
    if (!folder.isEmpty()) {
        shot154.save(QDir(folder).filePath("dialog-154-device.png"));
        shot225.save(QDir(folder).filePath("dialog-225-device.png"));
    }
}

// Pictures of 142 (with its menu bar above the template's client area), 165, 172 and 212.
TEST_F(DevicesFixture, ScreenshotsOfTheAddressTableDialogs)
{
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    CKelmTextDoc doc;
    Fields(doc).m_strDevice = "Modbus RTU";
    Fields(doc).m_nCanEdit = 1;
    // Three groups give the three tabs counted below.
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x10, 20), modelfx::NumberedGroup("M", 0, 1, 5),
                                              modelfx::NumberedGroup("D", 16, 1, 300)};
    CAddrTableDlg table(&doc);
    table.show();
    table.m_wndGrid->SetSelRows({2, 3});
    // The menu bar's height depends on style and font, so it is measured and added to the fixed
    // 394 pixels.
    const int menu = table.m_wndMenu->height();
    EXPECT_GT(menu, 0);
    const QPixmap shot142 = table.grab();
    EXPECT_EQ(shot142.size(), QSize(430, 394 + menu));
    EXPECT_EQ(table.m_wndTab->count(), 3);

    // The new-element dialog takes its groups from this working list and not from the document's
    // own fields, so they are copied over.
    doc.DeviceDialogs().editAddrGroups = Fields(doc).m_addrGroups;
    CNewAddrItemDlg item(&doc);
    item.show();
    // Batch mode, so that the picture shows the start number field enabled.
    item.Check(1014)->click();
    const QPixmap shot165 = item.grab();
    EXPECT_EQ(shot165.size(), QSize(340, 402));
    CNewAddrGroupDlg group(&doc);
    group.show();
    const QPixmap shot172 = group.grab();
    EXPECT_EQ(shot172.size(), QSize(344, 278));
    CDeviceNameDlg name(&doc);
    name.show();
    const QPixmap shot212 = name.grab();
    EXPECT_EQ(shot212.size(), QSize(216, 94));
    if (!folder.isEmpty()) {
        shot142.save(QDir(folder).filePath("dialog-142-address-table.png"));
        shot165.save(QDir(folder).filePath("dialog-165-new-element.png"));
        shot172.save(QDir(folder).filePath("dialog-172-new-group.png"));
        shot212.save(QDir(folder).filePath("dialog-212-device-name.png"));
    }
}

}  // namespace
}  // namespace devtest
