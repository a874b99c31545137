/*
 * Passes its template number to CTemplateDialog and adds nothing else.
 */
#include "app/CAboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CTemplateDialog(kTemplate, parent) {}
