#pragma once
// Dialog 238: the device's preset value-to-text tables. For one element, chosen by type, group
// and name, a list of up to 32 value/text pairs and the notation of the values. The dialog
// works on a copy of the document's table: OK gives it back (and marks the project modified
// when it changed), Cancel drops it. Nothing writes the preset file. Leaving an element whose
// entries and notation are as they were shown leaves its record as it was.
//
// CPresetElementDlg is the element chooser that this dialog and the preset register editor
// share: the group and element-name combos are the binding picker's; the type combo is each
// editor's own, since the two order the store, the fill and the load differently.
#include "model/Records.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CTemplateDialog.h"

#include <vector>

class CComboBox;
class CDynTextList;
class CKelmTextDoc;

class CPresetElementDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTypeId = 1131, kGroupId = 1256, kElementId = 1089;

    int m_nWidth = 0;           // of the chosen type
    std::string m_strGroup;     // the element being chosen (the picker's binding)
    std::string m_strElement;
    QString m_strShownGroup;    // the element whose values the dialog holds
    QString m_strShownElement;
    int m_nShownWidth = -1;     // the width the combos were last built for

    QString CurrentGroup() const;
    QString CurrentElement() const;

    // The key of an element: its address (-1 when absent) and its bit (0 in a group with
    // coil commands and in an absent group).
    int AddressOf(const QString& group, const QString& element) const;
    int BitOf(const QString& group, const QString& element) const;

protected:
    CPresetElementDlg(int templateNumber, CKelmTextDoc* doc, QWidget* parent);

    virtual void StoreRecord(const QString& group, const QString& element) = 0;
    virtual void LoadRecord() = 0;

    // Empties the group and element combos and adds the groups of `width`; the first becomes
    // the current group with its first element. False when the device has no such group.
    bool FillGroupsOfWidth(int width);
    // Makes the current element the shown one: the shown one is stored and the current one
    // loaded, unless it is the shown one already.
    void CommitElement();

    CKelmTextDoc* m_pDoc;
    CAddressPicker* m_picker;
};

class CPresetDTextDlg : public CPresetElementDlg {
    Q_OBJECT
public:
    static constexpr int kRows = 32;
    static constexpr int kMaxTextBytes = 24;

    explicit CPresetDTextDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);
    ~CPresetDTextDlg() override;
    using Entries = std::vector<std::pair<std::string, int>>;  // (text, value)

    std::vector<PreSetDTextRecord> m_records;  // the working copy
    int m_nShownFormat = 1;                    // notation of the list's values: 0 HEX, 1 unsigned, 2 signed
    QString m_strLastText;                     // last accepted text of the cell being edited

    CDynTextList* List() const { return m_list; }

    void LoadRecord() override;
    void StoreRecord(const QString& group, const QString& element) override;

    void OnSelchangeType();
    void OnSelchangeFormat();
    // A press on the list, in its viewport's coordinates.
    void OnLButtonDown(QPoint pt);
    // The cell editor's text after a change: the row for the text column, the row + 255 for the
    // value column.
    void OnCellEdited(const QString& text, int cell);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The text of a stored value in notation `format`, and the value of a text.
    static QString ValueText(int value, int format);
    // The list's value mode of a notation: HEX 3, unsigned 1, signed 2.
    static int ModeOf(int format);
    int FormatSelection() const;
    // Writes the entries of every record of the key into the emptied rows.
    void ShowMatchingRecords(int address, int bit, int format);
    void EndEdit(bool keep);
    // The filled rows as StoreRecord reads them: value and text non-empty, values in the shown notation.
    Entries FilledRows() const;
    // What the list held when it was last filled from the records, for the current element.
    void NoteShown();

    CDynTextList* m_list;
    struct Shown {
        QString group, element;
        Entries entries;
        int format = -1;
    } m_shown;
};
