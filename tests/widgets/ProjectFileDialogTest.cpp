#include "res/StringTable.h"
#include "widgets/ProjectFileDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProjectFileDialogTest : public ::testing::TestWithParam<QFileDialog::AcceptMode> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"a.kdf", "b.bin", "c.txt", "d.kdf.old"}) {
            QFile f(m_dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // The names the dialog's list shows, once the folder is read, in order and joined by spaces.
    static std::string Listed(QFileDialog& dialog)
    {
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        EXPECT_TRUE(list);
        QStringList names;
        if (!list)
            return {};
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }, 2000));
        const QModelIndex root = list->rootIndex();
        for (int i = 0; i < list->model()->rowCount(root); ++i)
            names << list->model()->index(i, 0, root).data().toString();
        names.sort();
        return names.join(' ').toStdString();
    }
    QTemporaryDir m_dir;
};

// A project saved under a name without extension is "<name>.bin": it is listed beside the
// ".kdf" ones, under the filter's text as it stands, and can be picked.
TEST_P(ProjectFileDialogTest, ListsBinProjectsUnderTheKdfFilter)
{
    QFileDialog dialog;
    dialog.setAcceptMode(GetParam());
    dialog.setFileMode(GetParam() == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(m_dir.path());
    PrepareProjectFileDialog(dialog);
    dialog.show();

    const QString filter = LoadStr(61354) + QStringLiteral("(*.kdf)");
    EXPECT_EQ(dialog.nameFilters(), QStringList{filter});
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentText(), filter);
    EXPECT_EQ(Listed(dialog), "a.kdf b.bin");

    // Choosing the filter again, as the user can, keeps both kinds listed.
    emit combo->activated(0);
    emit combo->textActivated(filter);
    EXPECT_EQ(Listed(dialog), "a.kdf b.bin");

    // The view the dialog shows (list or detail) is the one clicked.
    QAbstractItemView* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!list->isVisible())
        list = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(list && list->isVisible());
    const QModelIndex root = list->rootIndex();
    QModelIndex bin;
    for (int i = 0; i < list->model()->rowCount(root); ++i)
        if (list->model()->index(i, 0, root).data().toString() == "b.bin")
            bin = list->model()->index(i, 0, root);
    ASSERT_TRUE(bin.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(bin).center());
    // Accepting another name would put up a modal warning: stop here instead.
    ASSERT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "b.bin");
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(QDir::cleanPath(dialog.selectedFiles().first()), QDir::cleanPath(m_dir.filePath("b.bin")));
}

INSTANTIATE_TEST_SUITE_P(OpenAndSaveAs, ProjectFileDialogTest,
                         ::testing::Values(QFileDialog::AcceptOpen, QFileDialog::AcceptSave));

}  // namespace
