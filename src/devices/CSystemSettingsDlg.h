#pragma once
// Dialog 151: the panel's start screen, screen saver, project password, communication time-out
// and the screen-interaction control through a 16-bit element of the address table. OK stores
// every field into the document as one edit; the view marks after IDOK.
#include "widgets/CAddressPicker.h"
#include "widgets/CTemplateDialog.h"

#include <string>

class CKelmTextDoc;
struct AddrGroup;

class CSystemSettingsDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kMaxPassword = 99999999;

    explicit CSystemSettingsDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    int m_nStation = 1;
    int m_nStartScreen = 1;
    int m_nSaverTime = 0;
    int m_nSaverAction = -1;
    int m_nSaverScreen = 1;
    int m_bAutoChange = 0;
    int m_bReportScreen = 0;
    std::string m_strGroup;    // GBK
    std::string m_strElement;  // GBK
    BoundAddress m_boundAt;    // which element of that name; stored at OK with the element
    int m_nPort = -1;
    int m_nPassword = 0;
    int m_nTimeout = 300;
    QString m_strAutoLabel;
    QString m_strReportLabel;
    TypeAhead m_typeAhead;
    int m_bInitDone = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnSaverAction(int action);
    void OnSelchangeSaverTime();
    void OnAutoChange();
    void OnReportScreen();
    void OnChangeNumber(int id, int& field, bool silent, long long low, long long high);

    const AddrGroup* SelectedGroup() const;
    // Row of `name` in `group`, -1 when none.
    static int RowOf(const AddrGroup* group, const QString& name);
    // Row of the control element in `group`: of the elements of its name, the one kept.
    int ElementRow(const AddrGroup* group) const;
    // Row of the name the element box shows.
    int ShownRow(const AddrGroup* group) const;
    QString Label(const AddrGroup* group, int row) const;
    // The labels after the control element changed.
    void RebuildLabels();
    // The labels after a group change to `group`, which has elements: its first is the element.
    void LabelsOfFirstElement(const AddrGroup* group);
    void EnableShared();
    void EnableSaverControls();

    // What the controls show. A field that shows at OK what it showed at opening stores the
    // document's own value, so that OK without an edit changes nothing (the dialog fills in a
    // default group, element or port where the document has none that fits).
    struct Shown {
        QString station, startScreen, saverScreen;
        std::string group, element;
        int boundAddress, boundBit;
        int saverAction, autoChange, reportScreen, clear, encrypt, port, saverTime, password, timeout;
        bool operator==(const Shown&) const = default;
    };
    Shown ShownNow() const;

    CKelmTextDoc* m_pDoc;
    CAddressPicker* m_picker = nullptr;
    Shown m_shownAtOpen{};
};
