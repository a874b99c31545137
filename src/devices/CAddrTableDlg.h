#pragma once
// Dialog 142 "地址表" with menu 169: the element groups of the project's device, one tab each,
// and the shown group's elements in a grid edited in place. It works on a copy of the
// document's table; OK, Save and Save As store the copy in the document and write the device
// file.
#include "model/Records.h"
#include "widgets/CTemplateDialog.h"

#include <string>
#include <vector>

class CCommandActions;
class CGridListCtrl;
class CKelmTextDoc;
class QMenuBar;
class QTabBar;

class CAddrTableDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // `doc` is the active document (not null); its table is copied now.
    explicit CAddrTableDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);
    ~CAddrTableDlg() override;

    // Rows of blank input after a group's elements.
    static constexpr int kBlankRows = 10;

    int m_bModified = 0;
    std::vector<AddrGroup> m_groups;  // the working table
    CGridListCtrl* m_wndGrid = nullptr;
    QTabBar* m_wndTab = nullptr;
    QMenuBar* m_wndMenu = nullptr;
    CCommandActions* Commands() const { return m_commands; }

    // Menu 169.
    void OnNewItem();
    void OnNewGroup();
    void OnDeleteGroup();
    void OnDeleteItem();
    void OnSave();
    void OnSaveAs();
    // A key-down on the grid or the dialog: Delete deletes the selected elements.
    void OnKeyDown(int key);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool Editable() const;
    void OnLButtonDown(int row, int col, Qt::KeyboardModifiers modifiers);
    void OnTabChanged(int index);
    void OnCellEdited(int row, int col, const QString& text);
    bool CellFilter(int col, QString& text) const;
    // Rows of group t (its elements and the blank rows) into the grid.
    void ShowGroup(int t);
    void RebuildTabs(int select);
    // Reads the grid's named rows into the shown group; a named row with an empty address is
    // address 0. Shows the group again when rows were dropped, so that rows and elements match.
    void CommitGrid();
    // The working table into the document, and the pages follow it.
    void StoreTable();
    bool WriteTable(const std::string& path);
    void SyncMirror();
    void UpdateMenu();

    // Whether the working table differs from what the device file holds as far as this dialog
    // knows (the table it opened with, or the one its Save wrote): only then is it written.
    bool Unwritten() const { return m_bModified && m_groups != m_written; }

    CKelmTextDoc* m_pDoc;
    std::vector<AddrGroup> m_written;
    CCommandActions* m_commands = nullptr;
    int m_nShownTab = -1;     // the group the grid shows
    bool m_bCoilCmds = true;  // of the shown group: the address filter
    bool m_bFillingTabs = false;
};
