#include "app/CKelmTextApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CKelmTextApp theApp;
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    theApp.InitInstance(arguments);
    return app.exec();
}
