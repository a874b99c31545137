#include "platform/AppDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

// Every test program runs with a Qt application so that widgets, fonts and
// codecs behave as in the editor.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Tables the user saved are not the tests': each run reads and writes a folder of its own.
    QTemporaryDir userData;
    if (userData.isValid())
        SetUserDataDir(userData.path().toStdString() + "/");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
