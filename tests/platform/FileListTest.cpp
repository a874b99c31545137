/*
 * Checks which names ListFiles returns for a folder and in what order. Each test builds its own
 * temporary folder, fills it with small files, subfolders and symbolic links, and compares the
 * whole list, so an extra entry fails as well as a missing one.
 */
#include <gtest/gtest.h>

#include "platform/FileList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(FileList, ListsFilesWithSuffixSortedLeavingOutFoldersAndOutsideLinks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString dir = root.filePath("Device");
    ASSERT_TRUE(QDir().mkpath(dir));
    // A folder whose name ends in the suffix must still be left out.
    ASSERT_TRUE(QDir().mkpath(dir + "/SubCommunication.add"));
    Touch(dir + "/ModBusCommunication.add");
    Touch(dir + "/aPLCCommunication.add");
    Touch(dir + QString::fromUtf8("/三菱Communication.add"));
    Touch(dir + "/ZetaCommunication.add");
    Touch(dir + "/notes.txt");
    Touch(dir + "/.hiddenCommunication.add");
    Touch(root.filePath("OutsideCommunication.add"));
    ASSERT_TRUE(QFile::link(root.filePath("OutsideCommunication.add"), dir + "/LinkOutCommunication.add"));
    ASSERT_TRUE(QFile::link(dir + "/ZetaCommunication.add", dir + "/LinkInCommunication.add"));
    ASSERT_TRUE(QFile::link(dir + "/gone", dir + "/BrokenCommunication.add"));

    // Latin letters sort without regard to case: by plain character codes aPLC would come after
    // Zeta.
    const QStringList expected = {".hiddenCommunication.add", "aPLCCommunication.add", "LinkInCommunication.add",
                                  "ModBusCommunication.add", "ZetaCommunication.add",
                                  QString::fromUtf8("三菱Communication.add")};
    EXPECT_EQ(ListFiles(dir, "Communication.add"), expected);

    QStringList all = expected;
    // Index 4 puts notes.txt between ModBus and Zeta, where the same order places it.
    all.insert(4, "notes.txt");
    EXPECT_EQ(ListFiles(dir), all);
}

TEST(FileList, SuffixCaseAndMissingFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Touch(root.filePath("ModBus Slave.dll"));
    Touch(root.filePath("OLD.DLL"));
    Touch(root.filePath("x.dll.bak"));
    // Matching is case-sensitive by default, and x.dll.bak fails because the suffix must end the
    // name.
    EXPECT_EQ(ListFiles(root.path(), ".dll"), QStringList{"ModBus Slave.dll"});
    EXPECT_EQ(ListFiles(root.path(), ".dll", Qt::CaseInsensitive), (QStringList{"ModBus Slave.dll", "OLD.DLL"}));
    EXPECT_TRUE(ListFiles(root.filePath("absent")).isEmpty());
    EXPECT_TRUE(ListFiles(QString()).isEmpty());
}
