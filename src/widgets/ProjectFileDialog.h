#pragma once
// The settings Open and Save As share for their project file dialog.
class QFileDialog;

// Qt's own widget dialog, default extension "bin", the project filter and the default name.
void PrepareProjectFileDialog(QFileDialog& dialog);
