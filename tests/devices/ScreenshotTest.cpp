#include "DevicesFixture.h"

#include "devices/CDeviceInfoDlg.h"
#include "devices/CDeviceSelectDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>

namespace devtest {
namespace {

// Pictures of 154 and 225 with the shipped device, written to the folder named by QUARN_SHOTS
// when it is set; without it only their size is checked.
TEST_F(DevicesFixture, ScreenshotsOfTheDeviceDialogs)
{
    WriteFile("Protocol/ModBus Slave.dll", "x");
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    CKelmTextDoc doc;
    doc.m_strDevice = "Modbus RTU";
    doc.m_nDefaultPort = 1;
    CDeviceSelectDlg select(&doc);
    select.show();
    EXPECT_EQ(select.Combo(1116)->currentText(), "Modbus RTU");
    const QPixmap shot154 = select.grab();
    EXPECT_EQ(shot154.size(), QSize(400, 300));

    doc.m_strDllName = "ModBus Slave.dll";
    CDeviceInfoDlg info(&doc);
    info.show();
    info.Edit(1220)->setText(QString::fromUtf8("新设备"));
    const QPixmap shot225 = info.grab();
    EXPECT_EQ(shot225.size(), QSize(400, 252));
    if (!folder.isEmpty()) {
        shot154.save(QDir(folder).filePath("dialog-154-device.png"));
        shot225.save(QDir(folder).filePath("dialog-225-device.png"));
    }
}

}  // namespace
}  // namespace devtest
