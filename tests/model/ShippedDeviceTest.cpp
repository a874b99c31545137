#include "TestUi.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"

#include <QFile>
#include <gtest/gtest.h>

// The Modbus RTU device shipped in data/Device: coils M0..M255, holding registers
// D0..D255 and the same registers read as 32-bit pairs DL0, DL2 .. DL254.
// Set QUARN_WRITE_DEVICE=1 to write the file anew into the source tree.
namespace {

std::vector<AddrGroup> ModbusTable()
{
    std::vector<AddrGroup> groups(3);
    groups[0].name = "M";
    groups[0].width = 0;
    groups[0].hasCoilCmds = 1;
    groups[1].name = "D";
    groups[1].width = 16;
    groups[1].hasCoilCmds = 1;
    groups[2].name = "DL";
    groups[2].width = 32;
    groups[2].hasCoilCmds = 1;
    groups[2].addrStep32 = 2;
    for (int i = 0; i < 256; ++i) {
        groups[0].items.push_back({"M" + std::to_string(i), i, 0});
        groups[1].items.push_back({"D" + std::to_string(i), i, 0});
        if (i % 2 == 0)
            groups[2].items.push_back({"DL" + std::to_string(i), i, 0});
    }
    return groups;
}

std::string ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

}  // namespace

TEST(ShippedDevice, ModbusRtuFileIsWhatTheWriterWrites)
{
    const auto text = DeviceFile::Format("ModBus Slave.dll", 256, 1, ModbusTable());
    ASSERT_TRUE(text);
    const QString source = QStringLiteral(QUARN_SOURCE_DIR "/data/Device/Modbus RTUCommunication.add");
    if (qEnvironmentVariableIsSet("QUARN_WRITE_DEVICE")) {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text->data(), qint64(text->size()));
    }
    EXPECT_EQ(ReadAll(source), *text);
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
