// Tables the program writes live in the user's data folder; the shipped ones stay defaults.
#include "AddrTableFixture.h"
#include "common/DocFields.h"

#include "devices/CDeviceNameDlg.h"
#include "devices/CDeviceSelectDlg.h"
#include "devices/DeviceNameCheck.h"
#include "model/DeviceFile.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QDirIterator>
#include <QPushButton>

#include <map>

namespace devtest {
namespace {

// Every file below `folder` with its bytes.
std::map<QString, QByteArray> Contents(const QString& folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        out[f.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
    return out;
}

// The folder and its subfolders without write permission for the scope.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& root) : m_root(root)
    {
        for (const QString& d : Dirs())
            QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    ~ReadOnlyFolder()
    {
        for (const QString& d : Dirs())
            QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QStringList Dirs() const
    {
        QStringList dirs{m_root};
        QDirIterator it(m_root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            dirs << it.next();
        return dirs;
    }
    QString m_root;
};

// The user's folder as the environment names it ($XDG_DATA_HOME/quarn/) for the scope.
class UserFolderFromEnvironment {
public:
    explicit UserFolderFromEnvironment(const QString& xdg)
        : m_had(qEnvironmentVariableIsSet("XDG_DATA_HOME")), m_old(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
        m_override = SetUserDataDir("");
    }
    ~UserFolderFromEnvironment()
    {
        SetUserDataDir(m_override);
        if (m_had)
            qputenv("XDG_DATA_HOME", m_old);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    bool m_had;
    QByteArray m_old;
    std::string m_override;
};

bool IsBelow(const QString& path, const QString& folder)
{
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    return !p.isEmpty() && !f.isEmpty() && p.startsWith(f + "/");
}

class UserTables : public AddrTableFixture {
protected:
    // The device dialog's OK on `device` in a new document; the groups it loaded.
    std::vector<AddrGroup> ChooseDevice(const QString& device, CKelmTextDoc& into)
    {
        g_nDeviceChoice = -1;
        CDeviceSelectDlg dlg(&into);
        dlg.show();
        const int i = dlg.Combo(1116)->findText(device);
        EXPECT_GE(i, 0) << device.toStdString();
        dlg.Combo(1116)->setCurrentIndex(i);
        dlg.Button(IDOK)->click();
        EXPECT_EQ(dlg.result(), IDOK) << messages.join("|").toStdString();
        return Fields(into).m_addrGroups.Groups();
    }
    static QStringList Entries(CKelmTextDoc& doc)
    {
        g_nDeviceChoice = -1;
        CDeviceSelectDlg dlg(&doc);
        dlg.show();
        QStringList out;
        for (int i = 0; i < dlg.Combo(1116)->count(); ++i)
            out << dlg.Combo(1116)->itemText(i);
        return out;
    }
};

TEST_F(UserTables, TheEditorWritesIntoTheUsersFolderAlsoWhenTheProgramsFolderIsReadOnly)
{
    WriteFile("Device/TCommunication.add", QByteArray::fromStdString(Header() + "LIST:D;16;1;1;\r\nD0=0;\r\nEND:\r\n"));
    ASSERT_TRUE(doc.LoadDeviceFile(DeviceFile::DevicePath("T")));
    const auto shipped = Contents(Root());
    {
        ReadOnlyFolder installed(Root());
        auto dlg = Open();
        Type(*dlg, 0, 1, "Z");
        dlg->Button(IDOK)->click();  // ends the edit
        dlg->Button(IDOK)->click();
        EXPECT_EQ(dlg->result(), IDOK);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    }
    // The program's folder is as it was shipped; the table is the user's now.
    EXPECT_EQ(Contents(Root()), shipped);
    EXPECT_EQ(DeviceBytes().toStdString(), Header() + "LIST:D;16;1;1;\r\nZ=0;\r\nEND:\r\n");
    EXPECT_EQ(DeviceFile::DevicePath("T"), UserDevicePath("TCommunication.add").toStdString());

    // Save As and a new device's file go there too.
    WhenShown<CDeviceNameDlg>(&watch, [](CDeviceNameDlg* d) {
        d->Edit(1000)->setText("Copy");
        d->Button(IDOK)->click();
    });
    {
        ReadOnlyFolder installed(Root());
        auto dlg = Open();
        Trigger(*dlg, 32827);
    }
    EXPECT_TRUE(DeviceBytes("Copy").contains("Z=0;"));
    EXPECT_EQ(Contents(Root()), shipped);
}

TEST_F(UserTables, ATableWrittenThroughTheEditorSurvivesTheShippedFolderBeingRestored)
{
    // The user's folder as the environment names it, outside every build and source tree.
    QTemporaryDir xdg;
    const UserFolderFromEnvironment env(xdg.path());

    const QString shippedFile = QStringLiteral(QUARN_SOURCE_DIR "/data/Device/") + kShippedDevice;
    Fields(doc).m_strDevice = "Modbus RTU";
    ASSERT_TRUE(doc.LoadDeviceFile(DeviceFile::DevicePath("Modbus RTU")));
    {
        auto dlg = Open();
        Type(*dlg, 0, 1, "Mine");
        dlg->Button(IDOK)->click();  // ends the edit
        dlg->Button(IDOK)->click();
        EXPECT_EQ(dlg->result(), IDOK);
    }
    const QString written = xdg.path() + "/quarn/Device/" + kShippedDevice;
    EXPECT_TRUE(QFile::exists(written));
    for (const QString tree : {QStringLiteral(QUARN_BIN_DIR), QStringLiteral(QUARN_SOURCE_DIR), Root()})
        EXPECT_FALSE(IsBelow(written, tree)) << tree.toStdString();

    // What configuring again does: the shipped tables copied over the program's Device/.
    ASSERT_TRUE(QDir(Root() + "/Device").removeRecursively());
    ASSERT_TRUE(QDir(Root()).mkdir("Device"));
    for (const QString& f : QDir(QUARN_SOURCE_DIR "/data/Device").entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Device/") + f, Root() + "/Device/" + f));
    QFile shipped(shippedFile);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ASSERT_EQ(Contents(Root() + "/Device").begin()->second, shipped.readAll());

    CKelmTextDoc later;
    const auto groups = ChooseDevice("Modbus RTU", later);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups[0].items[0].name, "Mine");
    EXPECT_EQ(Entries(later), QStringList({"Modbus RTU"}));
}

TEST_F(UserTables, TheDeviceListShowsBothFoldersOnceAndTheUsersTableAndPresetsWin)
{
    const auto put = [](const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto table = [](const char* group) {
        return QByteArray::fromStdString(Header() + "LIST:" + group + ";16;1;1;\r\nX0=10;\r\nEND:\r\n");
    };
    // One register preset at `address`.
    const auto preset = [](char address) { return QByteArray("\x00\x01\x00\x01" "D" "\x00", 6) + address + QByteArray("\x01\x01\x04\x01", 4); };
    put(DevicePath("BothCommunication.add"), table("Shipped"));
    put(UserDevicePath("BothCommunication.add"), table("Users"));
    put(UserDevicePath("mineCommunication.add"), table("Mine"));
    put(Root() + "/PreSetReg/BothPreSetReg.psd", preset(5));
    put(UserRoot() + "PreSetReg/BothPreSetReg.psd", preset(7));
    put(Root() + "/PreSetReg/minePreSetReg.psd", preset(9));

    CKelmTextDoc chosen;
    EXPECT_EQ(Entries(chosen), QStringList({"Both", "mine", "Modbus RTU"}));
    auto groups = ChooseDevice("Both", chosen);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Users");
    ASSERT_EQ(Fields(chosen).m_presetRegs.size(), 1u);
    EXPECT_EQ(Fields(chosen).m_presetRegs[0].address, 7);

    // A user's table without presets of its own takes the shipped presets of its name.
    groups = ChooseDevice("mine", chosen);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Mine");
    ASSERT_EQ(Fields(chosen).m_presetRegs.size(), 1u);
    EXPECT_EQ(Fields(chosen).m_presetRegs[0].address, 9);

    // A name the user's folder holds is taken for a new device.
    CKelmTextDoc fresh;
    EXPECT_EQ(CheckNewDeviceName(fresh, "mine"), kMsgDeviceExists);
}

}  // namespace
}  // namespace devtest
