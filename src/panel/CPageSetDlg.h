#pragma once
// Dialog 143 "PAGE SET": the first and last page of the page download, kept by the main window.
#include "widgets/CTemplateDialog.h"

class CPageSetDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // Copies the range from `startPage` and `endPage`; OK writes it back.
    CPageSetDlg(int& startPage, int& endPage, QWidget* parent = nullptr);

    int m_nStartPage = 0;  // 1057, 0..255
    int m_nEndPage = 0;    // 1058, 0..255

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // The end page before the start page: an invalid end page is reported first.
    void DoDataExchange(CDataExchange& dx) override;

private:
    int& m_rStartPage;
    int& m_rEndPage;
};
