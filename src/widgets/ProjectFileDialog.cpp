#include "widgets/ProjectFileDialog.h"

#include "res/StringTable.h"

#include <QFileDialog>

void PrepareProjectFileDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("bin"));
    dialog.setNameFilter(LoadStr(61354) + QStringLiteral("(*.kdf)"));
    dialog.selectFile(LoadStr(61353));
}
