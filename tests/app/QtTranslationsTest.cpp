#include "app/QtTranslations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Qt's standard buttons and its file dialog speak Simplified Chinese once the catalog is in.
TEST(QtTranslations, StandardButtonsAndFileDialogSpeakChinese)
{
    const QDir dir(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!dir.exists(QStringLiteral("qtbase_zh_CN.qm")))
        GTEST_SKIP() << "no qtbase_zh_CN.qm in " << dir.path().toStdString();

    QTranslator* translator = InstallQtTranslations();
    ASSERT_TRUE(translator);
    struct Texts {
        QString yes, no, ok, cancel, fileName;
    } seen;
    {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        seen.yes = box.button(QMessageBox::Yes)->text();
        seen.no = box.button(QMessageBox::No)->text();
        seen.ok = box.button(QMessageBox::Ok)->text();
        seen.cancel = box.button(QMessageBox::Cancel)->text();
        // The roles stay what they were.
        EXPECT_EQ(box.standardButton(box.button(QMessageBox::Yes)), QMessageBox::Yes);
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        ASSERT_TRUE(label);
        seen.fileName = label->text();
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;

    EXPECT_TRUE(seen.yes.contains(QString::fromUtf8("是"))) << seen.yes.toStdString();
    EXPECT_TRUE(seen.no.contains(QString::fromUtf8("否"))) << seen.no.toStdString();
    EXPECT_TRUE(seen.ok.contains(QString::fromUtf8("确定"))) << seen.ok.toStdString();
    EXPECT_TRUE(seen.cancel.contains(QString::fromUtf8("取消"))) << seen.cancel.toStdString();
    EXPECT_TRUE(seen.fileName.contains(QString::fromUtf8("文件名"))) << seen.fileName.toStdString();

    // Without the catalog the texts are Qt's English ones again.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

}  // namespace
