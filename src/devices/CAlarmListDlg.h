#pragma once
// Dialog 147, the alarm list: a modeless window over the segments of the project's alarm list.
// A segment names a station, a port, a bit group and a start element, and holds one alarm text
// per element of the run of consecutive elements from there. The rows (CAlarmListCtrl) keep a
// working copy of every segment; OK writes it into the document and builds the alarm blocks.
// The working copy lives until OK or Cancel. When the project changes under it (New, Open,
// another device) the dialog starts again from the document, so that its OK never writes
// segments of another project; an edit of the address table keeps it, each segment following
// its start element. OK stores the copy only when it would save differently.
#include "model/CAddrGroupTable.h"
#include "model/Records.h"
#include "widgets/CTemplateDialog.h"

#include <QString>

#include <string>
#include <vector>

class CAlarmListCtrl;
class CKelmTextDoc;

class CAlarmListDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CAlarmListDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);
    ~CAlarmListDlg() override;

    CAlarmListCtrl* RowList() const { return m_pList; }

    QString m_strStation = QStringLiteral("1");
    int m_nPort = 0;
    QString m_strTypedStart;
    int m_bTypedStart = 0;
    int m_bReady = 0;

signals:
    // OK, Cancel or the close box: another alarm list may open. The window is then destroyed
    // and the object deletes itself.
    void closed();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The working copy from the document and the controls that show it.
    void Initialise();
    void OnSelchangeSegment();
    void OnSelchangeGroup();
    void OnDropdownStartItem();
    void OnSelchangeStartItem();
    void OnCloseupStartItem();
    void OnEditchangeStartItem(const QString& text);
    void OnChangeStation();
    void OnPort(int port);
    void OnLButtonDown(const QPoint& point, bool onCellEdit);

    // Tests and applies element `k` of the list's group as the start element.
    void ChooseStart(int k);
    // The start box with the one entry `name` (none for an empty name), selected.
    void ResetStartBox(const std::string& name);
    // Index of the element named `name` in the list's group, -1 when none.
    int ElementIndex(const std::string& name) const;
    // Name of the shown segment's start element, empty when it has none.
    std::string StartName() const;
    void Finish();
    // The document's table was edited: the working copy follows it.
    void FollowTable();
    // Fills the group box with the table's bit groups; the first of them, "" when none.
    std::string FillGroupBox();

    CKelmTextDoc* m_pDoc;
    CAlarmListCtrl* m_pList;
    bool m_bFinished = false;
    // The table the working copy is bound to, the device it belongs to, and the copy as it was
    // built, which OK compares with.
    CAddrGroupTable m_table;
    std::string m_strDevice;
    std::vector<AlarmSegment> m_initial;
    int m_nInitialSel = 0;
};
