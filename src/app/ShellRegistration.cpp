#include "app/ShellRegistration.h"

#include "platform/CFile.h"
#include "res/StringTable.h"
#include "res/ToolIcons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kName = "quarn";
constexpr int kUpdateMs = 10000;
// Larger files of the desktop's are not read: they count as lacking what is looked for.
constexpr qint64 kMaxReadBytes = 16 << 20;

// The bytes of the regular file at `path`; empty for any other kind of file, which could block
// the read, and for one larger than these files grow.
QByteArray ReadRegularFile(const QString& path)
{
    CFile file;
    if (!file.OpenRead(QFile::encodeName(path).toStdString(), size_t(kMaxReadBytes)))
        return QByteArray();
    return QByteArray(file.Data().data(), qsizetype(file.Data().size()));
}

// One argument of an Exec line: quoted, with the characters the quoting reserves escaped,
// "%" as "%%", then with the escapes of a desktop entry's string values. Empty for a control
// character, which no entry can hold.
QString QuotedArgument(const QString& arg)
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

// The Exec line's command for `executable`, empty when no entry can start it with its own path.
// Desktops check that the program exists before they undo "%%", so a path with "%" cannot be the
// command itself: env starts it, and env would take a path with "=" for a variable.
QString ExecCommand(const QString& executable)
{
    const QString quoted = QuotedArgument(executable);
    if (quoted.isEmpty() || !executable.startsWith(QLatin1Char('/')))
        return QString();
    if (!executable.contains(QLatin1Char('%')))
        return quoted;
    if (executable.contains(QLatin1Char('=')))
        return QString();
    return QStringLiteral("env ") + quoted;
}

// `executable` names a program file as it stands: a path that came from bytes that are not
// UTF-8 was decoded with replacements and names another file, or none.
bool NamesProgram(const QString& executable)
{
    const QByteArray name = QFile::encodeName(executable);
    struct stat st {};
    return !name.isEmpty() && QFile::decodeName(name) == executable && ::stat(name.constData(), &st) == 0 &&
           S_ISREG(st.st_mode) && ::access(name.constData(), X_OK) == 0;
}

// The applications' cache lists the entry for the project type.
bool CacheListsEntry(const QString& dataHome)
{
    const QByteArray cache = ReadRegularFile(dataHome + QStringLiteral("/applications/mimeinfo.cache"));
    const QByteArray key = QByteArray(kProjectMimeType) + '=';
    const QByteArray id = QByteArray(kName) + ".desktop";
    for (const QByteArray& line : cache.split('\n')) {
        if (line.startsWith(key) && line.mid(key.size()).trimmed().split(';').contains(id))
            return true;
    }
    return false;
}

// The type database holds the projects' pattern.
bool DatabaseKnowsType(const QString& dataHome)
{
    return ReadRegularFile(dataHome + QStringLiteral("/mime/globs2")).contains(QByteArray(":") + kProjectMimeType + ":*.kdf");
}

// Runs the desktop's `tool` over `folder`, when it is installed.
void RunTool(const char* tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {folder});
    if (!process.waitForFinished(kUpdateMs))
        process.kill();
    process.waitForFinished();
}

// Writes `bytes` to `path` unless the file already holds them; the folder is made first.
bool WriteIfDifferent(const QString& path, const QByteArray& bytes, QStringList* written)
{
    if (ReadRegularFile(path) == bytes)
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
    const QString exec = ExecCommand(executable);
    const QString icon = QuotedArgument(iconPath);  // only to refuse control characters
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
    // A program that no entry can start leaves every file as it was.
    const QByteArray entry = NamesProgram(executable) ? DesktopEntryText(executable, icon) : QByteArray();
    if (entry.isEmpty()) {
        if (ok)
            *ok = false;
        return written;
    }
    bool all = WriteIfDifferent(icon, IconFileBytes(), &written);
    all = WriteIfDifferent(MimePackagePath(dataHome), MimePackageText(), &written) && all;
    all = WriteIfDifferent(DesktopEntryPath(dataHome), entry, &written) && all;
    // The desktop finds the type and the program for it in caches built from these files: each
    // is built again when its files changed or it lacks them.
    if (written.contains(MimePackagePath(dataHome)) || !DatabaseKnowsType(dataHome))
        RunTool("update-mime-database", dataHome + QStringLiteral("/mime"));
    if (written.contains(DesktopEntryPath(dataHome)) || !CacheListsEntry(dataHome))
        RunTool("update-desktop-database", dataHome + QStringLiteral("/applications"));
    if (ok)
        *ok = all;
    return written;
}
