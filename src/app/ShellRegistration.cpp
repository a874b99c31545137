#include "app/ShellRegistration.h"

#include "res/StringTable.h"
#include "res/ToolIcons.h"

#include <QBuffer>
#include <QDir>
#include "platform/CFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <string_view>

namespace {

constexpr const char* kName = "quarn";
constexpr int kUpdateMs = 10000;

// One argument of an Exec line: quoted, with the characters the quoting reserves escaped,
// then with the escapes of a desktop entry's string values. Empty for a control character.
QString ExecArgument(const QString& arg)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// Writes `bytes` to `path` unless the file already holds them; the folder is made first.
bool WriteIfDifferent(const QString& path, const QByteArray& bytes, QStringList* written)
{
    CFile current;
    if (current.OpenRead(QFile::encodeName(path).toStdString(), size_t(bytes.size())) &&
        current.Data() == std::string_view(bytes.constData(), size_t(bytes.size())))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    written->append(path);
    return true;
}

}  // namespace

QString XdgDataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString DesktopEntryPath(const QString& dataHome)
{
    return dataHome + QStringLiteral("/applications/") + QLatin1String(kName) + QStringLiteral(".desktop");
}

QString IconPath(const QString& dataHome)
{
    const QImage icon = AppIcon();
    return dataHome + QStringLiteral("/icons/hicolor/%1x%2/apps/").arg(icon.width()).arg(icon.height()) + QLatin1String(kName) +
           QStringLiteral(".png");
}

QString MimePackagePath(const QString& dataHome)
{
    return dataHome + QStringLiteral("/mime/packages/") + QLatin1String(kName) + QStringLiteral(".xml");
}

QByteArray DesktopEntryText(const QString& executable, const QString& iconPath)
{
    const QString exec = ExecArgument(executable);
    const QString icon = ExecArgument(iconPath);  // only to refuse control characters
    if (exec.isEmpty() || icon.isEmpty())
        return QByteArray();
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Quarn\n");
    text += QStringLiteral("Comment=") + LoadStr(kStrAppTitle) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + QString(iconPath).replace(QLatin1Char('\\'), QStringLiteral("\\\\")) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + exec + QStringLiteral(" %f\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("MimeType=") + QLatin1String(kProjectMimeType) + QStringLiteral(";\n");
    text += QStringLiteral("Categories=Development;\n");
    return text.toUtf8();
}

QByteArray MimePackageText()
{
    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    text += QStringLiteral("  <mime-type type=\"") + QLatin1String(kProjectMimeType) + QStringLiteral("\">\n");
    text += QStringLiteral("    <comment>Quarn Document</comment>\n");
    text += QStringLiteral("    <comment xml:lang=\"zh_CN\">") + LoadStr(kStrProjectFiles) + QStringLiteral("</comment>\n");
    text += QStringLiteral("    <glob pattern=\"*.kdf\"/>\n");
    text += QStringLiteral("  </mime-type>\n");
    text += QStringLiteral("</mime-info>\n");
    return text.toUtf8();
}

QByteArray IconFileBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AppIcon().save(&buffer, "PNG");
    return bytes;
}

QStringList RegisterShellFileTypes(const QString& dataHome, const QString& executable, bool* ok)
{
    QStringList written;
    const QString icon = IconPath(dataHome);
    const QByteArray entry = DesktopEntryText(executable, icon);
    bool all = !entry.isEmpty();
    all = WriteIfDifferent(icon, IconFileBytes(), &written) && all;
    all = WriteIfDifferent(MimePackagePath(dataHome), MimePackageText(), &written) && all;
    if (!entry.isEmpty())
        all = WriteIfDifferent(DesktopEntryPath(dataHome), entry, &written) && all;
    // The desktop learns the project type from the database built from the packages; it is
    // built once, when the package changed.
    if (written.contains(MimePackagePath(dataHome))) {
        const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (!update.isEmpty()) {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(update, {dataHome + QStringLiteral("/mime")});
            if (!process.waitForFinished(kUpdateMs))
                process.kill();
            process.waitForFinished();
        }
    }
    if (ok)
        *ok = all;
    return written;
}
