#pragma once
// The settings Open and Save As share for their project file dialog.
class QFileDialog;

// Qt's own widget dialog, default extension "bin", the project filter and the default name.
// The filter reads "(*.kdf)" and lists both ".kdf" and ".bin" files.
void PrepareProjectFileDialog(QFileDialog& dialog);
