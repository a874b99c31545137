#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtTranslations()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt_" gathers the module catalogs; "qtbase_" alone holds the widgets' texts.
    for (const char* name : {"qt_zh_CN", "qtbase_zh_CN"}) {
        if (translator->load(QLatin1String(name), dir) && QCoreApplication::installTranslator(translator))
            return translator;
    }
    delete translator;
    return nullptr;
}
