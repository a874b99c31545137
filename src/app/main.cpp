#include "app/CKelmTextApp.h"
#include "app/QtTranslations.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallQtTranslations();
    CKelmTextApp theApp;
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    theApp.InitInstance(arguments);
    return app.exec();
}
