#pragma once
// The About box (template 100), opened by the About command.
#include "widgets/CTemplateDialog.h"

class CAboutDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 100;

    explicit CAboutDlg(QWidget* parent = nullptr);
};
