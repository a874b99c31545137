#include "app/QtTranslations.h"

#include "platform/SystemLanguage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace {

// Texts of Qt's widgets that Debian's catalog leaves in English.
class CQtTextsSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !sourceText)
            return QString();
        for (const Entry& e : kEntries) {
            if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
                return QString::fromUtf8(e.text);
        }
        return QString();
    }

private:
    struct Entry {
        const char* context;
        const char* source;
        const char* text;
    };
    // The kind column of the file dialog.
    static constexpr Entry kEntries[] = {
        {"QAbstractFileIconProvider", "Drive", "驱动器"},
        {"QAbstractFileIconProvider", "Folder", "文件夹"},
        {"QAbstractFileIconProvider", "File", "文件"},
        {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
        {"QAbstractFileIconProvider", "Unknown", "未知"},
        {"QFileDialog", "Computer", "计算机"},
    };
};

}  // namespace

QByteArray ProgramLocaleName()
{
    return GetSystemDefaultLangID() == kLangChineseTraditional ? QByteArrayLiteral("zh_TW") : QByteArrayLiteral("zh_CN");
}

void UseProgramLocale()
{
    const QByteArray name = ProgramLocaleName();
    // Qt 6.4 writes zh_TW's short time pattern ("Bh:mm") with a literal "B": Hong Kong's
    // Traditional Chinese formats stand in for the file dialog's dates.
    const QByteArray formats = name == "zh_TW" ? QByteArrayLiteral("zh_HK.UTF-8") : name + ".UTF-8";
    const bool hadAll = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray all = qgetenv("LC_ALL");
    qputenv("LC_ALL", formats);
    (void)QLocale::system();  // read now, with the program's language in place
    if (hadAll)
        qputenv("LC_ALL", all);
    else
        qunsetenv("LC_ALL");
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
}

QTranslator* InstallQtTranslations()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* catalog = new QTranslator(QCoreApplication::instance());
    // "qt_" gathers the module catalogs; "qtbase_" alone holds the widgets' texts.
    for (const char* name : {"qt_zh_CN", "qtbase_zh_CN"}) {
        if (catalog->load(QLatin1String(name), dir))
            break;
    }
    QCoreApplication::installTranslator(catalog);
    // Installed last, asked first; it answers only for the texts it holds.
    QCoreApplication::installTranslator(new CQtTextsSupplement(catalog));
    return catalog;
}
