#pragma once
// The picture's page (template 139): its position, and its size shown only.
#include "pages/CPropertyDlg.h"



class CPicturePropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    CPicturePropDlg(CKelmTextDoc* doc, QWidget* parent);

    void LoadFromElement() override;
    void RefreshPosition() override;
    void RefreshSize();

    int m_nX = 0, m_nY = 0, m_nCx = 0, m_nCy = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnChangePosition(bool horizontal);
};
