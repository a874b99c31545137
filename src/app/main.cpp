#include "app/CKelmTextApp.h"
#include "app/QtTranslations.h"
#include "app/ShellOpen.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    UseProgramLocale();
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    // A project opened from the desktop while an editor runs is opened in that editor.
    const QString file = CKelmTextApp::CommandLineFile(arguments);
    if (!file.isEmpty() && SendOpenRequest(ShellOpenSocketPath(), QFileInfo(file).absoluteFilePath()))
        return 0;
    InstallQtTranslations();
    CKelmTextApp theApp;
    theApp.InitInstance(arguments);
    return app.exec();
}
