#include "app/QtTranslations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

#include "common/EventWait.h"

namespace {

// A child run of this program takes the program's locale before its application object is
// made, as main() does.
const bool g_localeChild = [] {
    if (!qEnvironmentVariableIsSet("QUARN_LOCALE_CHILD"))
        return false;
    UseProgramLocale();
    return true;
}();

// The cells of the file dialog's detail view for each entry of `folder`, keyed by name, once
// the folder is read and every entry's kind is known.
std::map<QString, QStringList> DetailRows(const QString& folder)
{
    QFileDialog dialog(nullptr, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_TRUE(view);
    std::map<QString, QStringList> rows;
    if (!view)
        return rows;
    const auto read = [&] {
        rows.clear();
        const QModelIndex root = view->rootIndex();
        QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(root); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(root); ++c)
                cells << m->index(r, c, root).data().toString();
            if (cells.value(2).isEmpty())
                return false;
            rows[cells.first()] = cells;
        }
        return rows.size() >= 2;
    };
    if (!testcommon::ProcessEventsUntil(read))
        ADD_FAILURE() << "the file dialog did not list " << folder.toStdString();
    return rows;
}

// A folder with a sub-folder and a file of a few bytes. Its name has no type known to any
// database: a test before may have taught this process's type cache the projects' own.
constexpr const char* kFileName = "a.unknownkind";
struct Folder {
    Folder()
    {
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        QFile f(dir.filePath(QLatin1String(kFileName)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x01\x00\x02\xff\xfe\x00", 6);
    }
    QTemporaryDir dir;
};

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

// The kinds of the file dialog's entries are Chinese: what Debian's catalog lacks comes from
// our own texts, the kind of a file of no known type from the program's locale.
TEST(QtTranslations, FileDialogKindsSpeakChinese)
{
    QTranslator* translator = InstallQtTranslations();
    QLocale::setDefault(QLocale(QString::fromLatin1(ProgramLocaleName())));
    Folder folder;
    const auto rows = DetailRows(folder.dir.path());
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(QLocale::c());

    ASSERT_EQ(rows.count(QStringLiteral("sub")), 1u);
    EXPECT_EQ(rows.at(QStringLiteral("sub")).value(2), QString::fromUtf8("文件夹"));
    ASSERT_EQ(rows.count(QLatin1String(kFileName)), 1u);
    EXPECT_EQ(rows.at(QLatin1String(kFileName)).value(2), QString::fromUtf8("未知"));
}

TEST(QtTranslations, ProgramLocaleFollowsTheSystemLanguage)
{
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "zh_HK.UTF-8");
    EXPECT_EQ(ProgramLocaleName(), "zh_TW");
    qputenv("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(ProgramLocaleName(), "zh_CN");
    qputenv("LC_ALL", saved);
}

// Dates and sizes in the file dialog follow the program's locale whatever the environment's.
TEST(QtTranslations, FileDialogDatesAndSizesInTheProgramLocale)
{
    if (!g_localeChild) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUARN_LOCALE_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=QtTranslations.FileDialogDatesAndSizesInTheProgramLocale")});
        if (!child.waitForFinished(int(testcommon::kWaitDeadline.count()))) {
            child.kill();
            child.waitForFinished();
            FAIL() << "the child run did not end";
        }
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    // The child: the environment still names English, the program's locale is Simplified Chinese.
    EXPECT_EQ(qgetenv("LC_ALL"), "en_US.UTF-8");
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    Folder folder;
    const auto rows = DetailRows(folder.dir.path());
    ASSERT_EQ(rows.count(QLatin1String(kFileName)), 1u);
    const QStringList& file = rows.at(QLatin1String(kFileName));
    const QDateTime modified = QFileInfo(folder.dir.filePath(QLatin1String(kFileName))).lastModified();
    EXPECT_EQ(file.value(3), QLocale(QStringLiteral("zh_CN")).toString(modified, QLocale::ShortFormat));
    EXPECT_TRUE(file.value(3).startsWith(QString::number(modified.date().year()) + QLatin1Char('/'))) << file.value(3).toStdString();
    EXPECT_EQ(file.value(1), QString::fromUtf8("6 字节"));
}

}  // namespace
