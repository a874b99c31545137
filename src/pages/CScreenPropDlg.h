#pragma once
// The screen page (template 140), shown when no element is selected: the current screen's
// description, up-key and down-key targets and port. Its owners write the fields (through
// ShowScreen); its handlers write the record back.
#include "pages/CPropertyDlg.h"

struct ScreenRecord;

class CScreenPropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    static constexpr int kMaxDescriptionBytes = 20;

    CScreenPropDlg(CKelmTextDoc* doc, QWidget* parent);

    // The fields show `screen` ("画面号:" and its number, description, targets, port).
    void ShowScreen(const ScreenRecord& screen);

    int m_bInitDone = 0;
    QString m_strLabel;
    QString m_strDescription;
    int m_nDownScreen = 1;
    int m_nUpScreen = 1;
    int m_nPort = -1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnChangeDescription();
    // The up-key (1053) or down-key (1054) target, each read on its own.
    void OnChangeTarget(int id, int& field);
    void OnPort();
    // The record whose label equals m_strLabel, null when none.
    const ScreenRecord* LabelledRecord() const;
};
