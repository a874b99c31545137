#include "DevicesFixture.h"
#include "common/DocFields.h"

#include "devices/CDeviceSelectDlg.h"
#include "platform/TextCodec.h"

#include <QComboBox>
#include <QPushButton>

namespace devtest {
namespace {

class DeviceNamesTest : public DevicesFixture {
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        g_nDeviceChoice = -1;
    }
};

// Device files whose names hold a trail byte equal to "|" or "\" (東, 纜, 淺) or two dots
// are listed, and choosing one loads its table and its presets.
TEST_F(DeviceNamesTest, ListedDevicesWithSuchNamesLoad)
{
    for (const char* utf8 : {"東", "纜", "淺", "v1..2", ".."}) {
        SCOPED_TRACE(utf8);
        const QString name = QString::fromUtf8(utf8);
        ASSERT_TRUE(QFile::copy(DevicePath(kShippedDevice), DevicePath(name + "Communication.add")));
        WriteFile("PreSetReg/" + name + "PreSetReg.psd", QByteArray("\x00\x01\x00\x01" "D" "\x00\x05\x01\x01\x04\x01", 11));

        messages.clear();
        CKelmTextDoc doc;
        CDeviceSelectDlg dlg(&doc);
        dlg.show();
        QComboBox* combo = dlg.Combo(1116);
        const int i = combo->findText(name);
        ASSERT_GE(i, 0);
        combo->setCurrentIndex(i);
        dlg.Button(IDOK)->click();

        EXPECT_EQ(dlg.result(), IDOK);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_EQ(Fields(doc).m_strDevice, ToGbk(name));
        EXPECT_EQ(Fields(doc).m_addrGroups.size(), 3u);
        ASSERT_EQ(Fields(doc).m_presetRegs.size(), 1u);
        EXPECT_EQ(Fields(doc).m_presetRegs[0].address, 5);
    }
}

}  // namespace
}  // namespace devtest
