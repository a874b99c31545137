#pragma once
// The function key's page (template 133).
#include "pages/CPropertyDlg.h"

class CFuncKeyPropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    CFuncKeyPropDlg(CKelmTextDoc* doc, QWidget* parent) : CPropertyDlg(133, doc, parent) {}
};
