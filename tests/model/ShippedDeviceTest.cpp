#include "ModelFixture.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"

#include <gtest/gtest.h>

// The Modbus RTU device shipped in data/Device: coils M0..M255, holding registers
// D0..D255 and the same registers read as 32-bit pairs DL0, DL2 .. DL254.
// Set QUARN_WRITE_DEVICE=1 to write the file anew into the source tree.
namespace {

using modelfx::NumberedGroup;
using modelfx::RecordingUi;

std::vector<AddrGroup> ModbusTable()
{
    return {NumberedGroup("M", 0, 1, 256), NumberedGroup("D", 16, 1, 256), NumberedGroup("DL", 32, 1, 128, 2)};
}

}  // namespace

TEST(ShippedDevice, ModbusRtuFileIsWhatTheWriterWrites)
{
    const auto text = DeviceFile::Format("ModBus Slave.dll", 256, 1, ModbusTable());
    ASSERT_TRUE(text);
    const QString source = QStringLiteral(QUARN_SOURCE_DIR "/data/Device/Modbus RTUCommunication.add");
    if (qEnvironmentVariableIsSet("QUARN_WRITE_DEVICE")) {
        ASSERT_NO_FATAL_FAILURE(modelfx::PutFile(source.toStdString(), *text));
    }
    EXPECT_EQ(modelfx::ReadFileBytes(source.toStdString()), *text);
}

TEST(ShippedDevice, BesideTheProgramAndReadable)
{
    RecordingUi ui;
    CKelmTextDoc doc;
    doc.SetUi(&ui);
    const std::string path = QUARN_BIN_DIR "/Device/Modbus RTUCommunication.add";
    ASSERT_TRUE(doc.LoadDeviceFile(path));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(doc.m_strDllName, "ModBus Slave.dll");
    EXPECT_EQ(doc.m_nCommBuffLen, 256);
    EXPECT_EQ(doc.m_nHighFront, 1);
    EXPECT_TRUE(doc.m_addrGroups == ModbusTable());
    EXPECT_EQ(doc.GetElementAddress("M", "M255"), 255);
    EXPECT_EQ(doc.GetElementAddress("DL", "DL254"), 254);
}
