#include "DevicesFixture.h"

#include "devices/CDeviceSelectDlg.h"

#include <QComboBox>
#include <QPushButton>

namespace devreview {
namespace {

class DeviceSelectReview : public devtest::DevicesFixture {
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        g_nDeviceChoice = -1;
    }
};

// The address mode is set before the device file is opened, so an OK that fails on the
// file leaves it set, and Cancel does not take it back.
TEST_F(DeviceSelectReview, FailedOkHasAlreadySetTheAddressMode)
{
    WriteFile("Device/NoDllCommunication.add", "CANEDIT:1;\r\n[ADDRESS]\r\n");
    WriteFile("Device/NoSectionCommunication.add", "DLLNAME:x.dll;\r\n");
    WriteFile("Device/BadAddrCommunication.add", "DLLNAME:x.dll;\r\n[ADDRESS]\r\nLIST:X;16;1;1;\r\nX0=zz;\r\nEND:\r\n");
    for (const QString device : {"NoDll", "NoSection", "BadAddr"}) {
        messages.clear();
        CKelmTextDoc doc;
        doc.m_nAddressMode = 0;
        CDeviceSelectDlg dlg(&doc, nullptr);
        dlg.show();
        QComboBox* combo = dlg.Combo(1116);
        combo->setCurrentIndex(combo->findText(device));
        dlg.Button(IDOK)->click();
        EXPECT_TRUE(dlg.isVisible()) << device.toStdString();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last(), Str(61250));
        EXPECT_EQ(doc.m_nAddressMode, 1) << device.toStdString();
        dlg.Button(IDCANCEL)->click();
        EXPECT_EQ(doc.m_nAddressMode, 1);
    }
}

// A device file that cannot be opened at all: the mode is set all the same.
TEST_F(DeviceSelectReview, UnreadableDeviceFileStillSetsTheAddressMode)
{
    QFile::remove(DevicePath(devtest::kShippedDevice));
    CKelmTextDoc doc;
    doc.m_nAddressMode = 0;
    CDeviceSelectDlg dlg(&doc, nullptr);
    dlg.show();
    dlg.Button(IDOK)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages, QStringList({Str(61250)}));
    EXPECT_EQ(doc.m_nAddressMode, 1);
}

}  // namespace
}  // namespace devreview
