#include "common/ModelFixture.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"

#include <gtest/gtest.h>

// The Modbus RTU device shipped in data/Device (its bytes are checked against the writer
// with the golden files).
namespace {

using modelfx::ModbusRtuTable;
using modelfx::RecordingUi;

}  // namespace

TEST(ShippedDevice, BesideTheProgramAndReadable)
{
    RecordingUi ui;
    CKelmTextDoc doc;
    doc.SetUi(&ui);
    const std::string path = QUARN_BIN_DIR "/Device/Modbus RTUCommunication.add";
    ASSERT_TRUE(doc.LoadDeviceFile(path));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Fields(doc).m_strDllName, "ModBus Slave.dll");
    EXPECT_EQ(Fields(doc).m_nCommBuffLen, 256);
    EXPECT_EQ(Fields(doc).m_nHighFront, 1);
    EXPECT_TRUE(Fields(doc).m_addrGroups == ModbusRtuTable());
    EXPECT_EQ(doc.GetElementAddress("M", "M255"), 255);
    EXPECT_EQ(doc.GetElementAddress("DL", "DL254"), 254);
}
