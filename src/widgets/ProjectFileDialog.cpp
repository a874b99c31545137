#include "widgets/ProjectFileDialog.h"

#include "res/StringTable.h"

#include <QFileDialog>
#include <QFileSystemModel>

void PrepareProjectFileDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("bin"));
    dialog.setNameFilter(LoadStr(kStrProjectFiles) + QStringLiteral("(*.kdf)"));
    // A name typed without extension is saved as ".bin": the list shows those projects too,
    // under the filter's text as it stands. The dialog takes its patterns from that text
    // each time the filter is chosen, so the list's own patterns are set after it.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        const auto listBoth = [model] { model->setNameFilters({QStringLiteral("*.kdf"), QStringLiteral("*.bin")}); };
        listBoth();
        QObject::connect(&dialog, &QFileDialog::filterSelected, model, listBoth);
    }
    dialog.selectFile(LoadStr(kStrUntitled));
}
