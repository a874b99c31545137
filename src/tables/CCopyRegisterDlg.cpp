/*
 * Edits the document's register-copy groups on a working copy, m_groups, which is read when the
 * dialog opens and handed back at OK; Cancel drops it. The group-number combo chooses the record,
 * and LoadGroup brings it into the controls and the grid. From then on the handlers write each
 * accepted change straight into the record: source controls into the group, target controls into
 * the target of the selected row and its grid cells. Two address pickers handle the element names
 * and share one result string, which signal handlers copy into the record. A number without a
 * record gets one when its first target is added.
 */
#include "tables/CCopyRegisterDlg.h"

#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "tables/CCopyRegTargetDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"
#include "widgets/CGridListCtrl.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"
#include "widgets/PickerStrategies.h"

namespace {

constexpr int kGroupNo = 1241, kNew = 1001, kDelete = 1002;
constexpr int kSrcStation = 1233, kSrcStationSpin = 1234, kSrcRs485 = 1200, kSrcCom1 = 1018;
constexpr int kCount = 1124, kCountSpin = 1125, kSrcGroup = 1247, kSrcElement = 1235;
constexpr int kTgtStation = 1237, kTgtStationSpin = 1238, kTgtRs485 = 1201, kTgtCom1 = 1019;
constexpr int kRowCount = 1244, kTgtGroup = 1246, kTgtElement = 1022, kList = 1026;

// OnLButtonDown turns this text back into a port number, so the two must change together.
QString PortText(int port) { return port == 1 ? QStringLiteral("COM1") : QStringLiteral("RS485"); }

// Helps decide whether the document counts as changed. A field added to the target must be
// compared here as well, or an edit of it alone would go unnoticed.
bool SameTargets(const CopyRegTarget& a, const CopyRegTarget& b)
{
    return a.station == b.station && a.port == b.port && a.startElement == b.startElement && a.groupName == b.groupName;
}

bool SameGroups(const std::vector<CopyRegGroup>& a, const std::vector<CopyRegGroup>& b)
{
    // Given both end iterators, std::equal also compares the lengths, so an added or removed group
    // or target makes the lists differ. Order counts too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CopyRegGroup& x, const CopyRegGroup& y) {
        return x.groupNo == y.groupNo && x.station == y.station && x.startElement == y.startElement && x.count == y.count
            && x.groupName == y.groupName && x.port == y.port
            && std::equal(x.targets.begin(), x.targets.end(), y.targets.begin(), y.targets.end(), SameTargets);
    });
}

}  // namespace

// Largest register count for a device. It bounds the spin and also the typed value: with "RZ510" a
// typed 5 is refused, because the limit is 4.
int CCopyRegisterDlg::CountLimit(const std::string& device)
{
    if (device == "WK07" || device == "RY510")
        return 16;
    if (device == "RZ510")
        return 4;
    return 10;
}

// The source picker gets 0 in place of a group control, because OnSelchangeSourceGroup handles
// that combo here. The target picker is given its group combo, and this class only listens to the
// picker's signals for it.
CCopyRegisterDlg::CCopyRegisterDlg(CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(231, parent), m_targetList(Subclass(kList, new CGridListCtrl)), m_pDoc(doc),
      m_srcPicker(new CAddressPicker(this, doc, {0, 0, kSrcElement}, CopyRegisterPicker::Source(), m_typeAhead)),
      m_tgtPicker(new CAddressPicker(this, doc, {0, kTgtGroup, kTgtElement}, CopyRegisterPicker::Target(), m_typeAhead))
{
    // Both pickers deliver the element name in m_strLastValid, so a handler must copy it into its
    // record at once; the next choice in either combo replaces it.
    m_srcPicker->Bind({nullptr, nullptr, &m_strSrcGroup, &m_strLastValid});
    m_tgtPicker->Bind({nullptr, nullptr, &m_strTgtGroup, &m_strLastValid});
    // A source name chosen is the record's start element; a target's every step shows in its row.
    QObject* context = HandlerContext();
    connect(m_srcPicker, &CAddressPicker::nameTaken, context, [this] {
        if (CopyRegGroup* group = CurrentGroup())
            group->startElement = m_strLastValid;
    });
    connect(m_tgtPicker, &CAddressPicker::groupDone, context, [this] { WriteTargetGroup(); });
    // One choice can pass through more than one of these steps. WriteTargetName just stores the
    // current name again, so repeated calls do no harm.
    for (auto step : {&CAddressPicker::nameSelChange, &CAddressPicker::nameHighlighted, &CAddressPicker::nameCloseUp})
        connect(m_tgtPicker, step, context, [this] { WriteTargetName(); });

    // The target dialog is run through this function object, so it can be replaced without
    // touching OnNew.
    m_runTargetDialog = [](CCopyRegTargetDlg& dlg) { return dlg.DoModal(); };
    std::vector<GridColumn> columns;
    const int widths[] = {44, 56, 116, 130, 90, 100};
    // The six headings must have consecutive string numbers starting at kStrCopyNumberColumn, in
    // the order in which RefillList fills the columns.
    for (int c = 0; c < 6; ++c)
        columns.push_back({LoadStr(kStrCopyNumberColumn + c), Qt::AlignLeft, widths[c], false});
    m_targetList->SetColumns(columns);
    connect(m_targetList, &CGridListCtrl::cellPressed, HandlerContext(), [this](int row, int, Qt::KeyboardModifiers) {
        RunGuarded([this, row] { OnLButtonDown(row); });
    });

    OnSelChange(kGroupNo, [this] { OnSelchangeGroupNo(); });
    OnEditChange(kSrcStation, [this] { OnChangeSourceStation(); });
    OnClicked(kSrcRs485, [this] { OnSourcePort(0); });
    OnClicked(kSrcCom1, [this] { OnSourcePort(1); });
    OnEditChange(kCount, [this] { OnChangeCount(); });
    OnSelChange(kSrcGroup, [this] { OnSelchangeSourceGroup(); });
    OnEditChange(kTgtStation, [this] { OnChangeTargetStation(); });
    OnClicked(kTgtRs485, [this] { OnTargetPort(0); });
    OnClicked(kTgtCom1, [this] { OnTargetPort(1); });
}


// Moves the numbers and ports between controls and fields without range limits. The limits are
// applied by ReadNumber in the edit handlers.
void CCopyRegisterDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kSrcStation, m_nSrcStation);
    dx.Radio(kSrcRs485, m_nSrcPort);
    dx.Int(kCount, m_nCount);
    dx.Int(kTgtStation, m_nTgtStation);
    dx.Radio(kTgtRs485, m_nTgtPort);
    dx.Int(kRowCount, m_nRowCount);
}

// The order matters: the groups must be loaded and the group number set before LoadGroup, which
// looks up the record by that number. m_bInitialised is set last, so that the edit handlers ignore
// changes made while the controls are being filled.
bool CCopyRegisterDlg::OnInitDialog()
{
    m_groups = m_pDoc->CopyRegGroups();
    ClearSelection();
    if (CSpinButtonCtrl* s = Spin(kSrcStationSpin))
        s->SetRange(1, 255);
    if (CSpinButtonCtrl* s = Spin(kTgtStationSpin))
        s->SetRange(1, 255);
    if (CSpinButtonCtrl* s = Spin(kCountSpin))
        s->SetRange(1, CountLimit(m_pDoc->Content().m_strDevice));
    {
        FillingGuard filling(this);
        Combo(kGroupNo)->setCurrentIndex(0);
    }
    EnableTargetControls(false);
    LoadGroup();
    m_bInitialised = 1;
    return true;
}

void CCopyRegisterDlg::OnOK()
{
    ClearSelection();
    // The handlers have already put the edits into m_groups, so no exchange is needed here. The
    // list is handed over even when nothing changed; the second argument is true only if it
    // differs from what the document holds.
    m_pDoc->SetCopyRegGroups(m_groups, !SameGroups(m_groups, m_pDoc->CopyRegGroups()));
    EndDialog(IDOK);
}

void CCopyRegisterDlg::OnCancel()
{
    ClearSelection();
    EndDialog(IDCANCEL);
}

void CCopyRegisterDlg::OnCommand(int id)
{
    if (id == kNew)
        OnNew();
    else if (id == kDelete)
        OnDelete();
}

// Copies the shown group names into the strings the pickers are bound to. Call it after code has
// changed a group combo, or a picker would go on with the previous group's name. An empty
// selection gives an empty string. Combos hold Unicode while the records hold GBK, hence the
// conversion.
void CCopyRegisterDlg::NotePairedGroups()
{
    for (auto [id, group] : {std::pair{kSrcGroup, &m_strSrcGroup}, std::pair{kTgtGroup, &m_strTgtGroup}}) {
        QComboBox* combo = Combo(id);
        *group = combo->currentIndex() < 0 ? std::string() : ToGbk(combo->currentText());
    }
}

// Finds the record by its group number, which is the combo's index and not a position in m_groups.
// With records 0 and 3 stored, index 3 finds the second one and index 1 gives null. The pointer
// refers into the vector, so it must not be kept across the push_back in OnNew.
CopyRegGroup* CCopyRegisterDlg::CurrentGroup()
{
    const int number = Combo(kGroupNo)->currentIndex();
    if (number < 0)
        return nullptr;
    for (CopyRegGroup& g : m_groups)
        if (g.groupNo == number)
            return &g;
    return nullptr;
}

int CCopyRegisterDlg::SelectedRow() const
{
    const std::vector<int>& rows = m_targetList->SelRows();
    return rows.empty() ? -1 : rows.front();
}

// Null when the number has no record, no row is selected or the row lies beyond the targets. The
// target handlers then change the dialog's field but no record.
CopyRegTarget* CCopyRegisterDlg::SelectedTarget()
{
    CopyRegGroup* group = CurrentGroup();
    const int row = SelectedRow();
    if (!group || row < 0 || size_t(row) >= group->targets.size())
        return nullptr;
    return &group->targets[size_t(row)];
}

void CCopyRegisterDlg::FillElements(int comboId, const QString& group)
{
    ComboSetStrings(comboId, GroupElementNames(*m_pDoc, group));
}

void CCopyRegisterDlg::RefillList()
{
    // New rows are built column by column, six lists with one text per target. The selection is
    // saved first and set again afterwards, so a refill after an edit keeps the user's row.
    // Without a record the lists stay empty and so does the grid.
    const std::vector<int> selection = m_targetList->SelRows();
    std::vector<std::vector<QString>> columns(6);
    if (const CopyRegGroup* group = CurrentGroup()) {
        for (size_t i = 0; i < group->targets.size(); ++i) {
            const CopyRegTarget& t = group->targets[i];
            columns[0].push_back(QString::number(i + 1));
            columns[1].push_back(QString::number(t.station));
            columns[2].push_back(FromGbk(t.groupName));
            columns[3].push_back(FromGbk(t.startElement));
            // The count belongs to the group, so each row shows the same number.
            columns[4].push_back(QString::number(group->count));
            columns[5].push_back(PortText(t.port));
        }
    }
    m_targetList->SetRows(std::move(columns));
    m_targetList->SetSelRows(selection);
}

void CCopyRegisterDlg::EnableTargetControls(bool enable)
{
    for (int id : {kTgtStation, kTgtRs485, kTgtCom1, kTgtStationSpin, kTgtGroup, kTgtElement})
        EnableDlgItem(id, enable);
    // The row count only shows the group's count.
    if (!enable)
        EnableDlgItem(kRowCount, false);
}

void CCopyRegisterDlg::ClearSelection()
{
    m_targetList->ClearSelRows();
    m_targetList->viewport()->update();
}

// Accepts a number within low to high into `field`. Otherwise the field keeps its value and the
// control is set back to it: typing 300 for a station that was 12 shows 12 again and returns
// false, so the caller leaves the record alone.
bool CCopyRegisterDlg::ReadNumber(int id, int& field, int low, int high)
{
    bool ok = false;
    const int value = GetDlgItemInt(id, &ok);
    if (ok && value >= low && value <= high) {
        field = value;
        return true;
    }
    FillingGuard filling(this);
    SetDlgItemInt(id, field);
    return false;
}

// Shows the record of the chosen number, or defaults when there is none: station 1, RS485, count 1
// and the first 16-bit group with its first element. The target combos start at the first group in
// both cases, since a row's own values are shown when that row is pressed.
void CCopyRegisterDlg::LoadGroup()
{
    const QStringList groups = GroupNamesOfWidth(*m_pDoc, 16);
    const QString first = groups.isEmpty() ? QString() : groups.front();
    FillingGuard filling(this);
    ComboSetStrings(kSrcGroup, groups);
    ComboSetStrings(kTgtGroup, groups);
    FillElements(kTgtElement, first);
    Combo(kTgtGroup)->setCurrentIndex(groups.isEmpty() ? -1 : 0);
    Combo(kTgtElement)->setCurrentIndex(Combo(kTgtElement)->count() ? 0 : -1);

    if (const CopyRegGroup* group = CurrentGroup()) {
        // findText gives -1 for a name that is no longer in the list, which leaves the combo
        // without a selection; the record keeps its name.
        Combo(kSrcGroup)->setCurrentIndex(Combo(kSrcGroup)->findText(FromGbk(group->groupName)));
        FillElements(kSrcElement, FromGbk(group->groupName));
        Combo(kSrcElement)->setCurrentIndex(Combo(kSrcElement)->findText(FromGbk(group->startElement)));
        m_nSrcStation = group->station;
        m_nSrcPort = group->port;
        m_nTgtPort = 0;
        m_nCount = m_nRowCount = group->count;
        RefillList();
    } else {
        m_nSrcStation = m_nTgtStation = 1;
        m_nSrcPort = m_nTgtPort = 0;
        m_nCount = m_nRowCount = 1;
        UpdateData(false);
        Combo(kSrcGroup)->setCurrentIndex(groups.isEmpty() ? -1 : 0);
        FillElements(kSrcElement, first);
        Combo(kSrcElement)->setCurrentIndex(Combo(kSrcElement)->count() ? 0 : -1);
        m_targetList->DeleteAllItems();
        ClearSelection();
    }
    // Has to come after the last change to the group combos, whose names it copies.
    NotePairedGroups();
    UpdateData(false);
}

void CCopyRegisterDlg::OnSelchangeGroupNo()
{
    // Must precede LoadGroup: RefillList restores the selected rows, so a row selected in the old
    // group would otherwise be marked in the new one.
    ClearSelection();
    EnableTargetControls(false);
    LoadGroup();
}

// Asks for a target and appends it to the current record. If the number has no record yet, one is
// created from the source controls with this target as its first. Cancelling, an empty name or
// group, an empty source combo or a full record leaves m_groups unchanged.
void CCopyRegisterDlg::OnNew()
{
    // Brings the source station, port and count up to date, because a new record is filled from
    // these fields below.
    UpdateData(true);
    CCopyRegTargetDlg dlg(m_pDoc, this);
    if (m_runTargetDialog(dlg) != IDOK)
        return;
    if (dlg.m_strStartElement.empty() || dlg.m_strGroup.empty()) {
        ShowMessage(kStrEmptyName);
        return;
    }
    CopyRegTarget target;
    target.station = dlg.m_nStation;
    target.port = dlg.m_nPort;
    target.startElement = dlg.m_strStartElement;
    target.groupName = dlg.m_strGroup;

    QComboBox* srcGroup = Combo(kSrcGroup);
    QComboBox* srcElement = Combo(kSrcElement);
    if (srcGroup->count() == 0 || srcElement->count() == 0) {
        ShowMessage(kStrEmptyName);
        return;
    }
    if (CopyRegGroup* group = CurrentGroup()) {
        if (group->targets.size() >= size_t(kMaxTargets)) {
            ShowMessage(kStrGroupsFull);
            return;
        }
        group->targets.push_back(target);
    } else {
        CopyRegGroup candidate;
        candidate.groupNo = Combo(kGroupNo)->currentIndex();
        candidate.station = m_nSrcStation;
        candidate.port = m_nSrcPort;
        candidate.count = m_nCount;
        candidate.groupName = ToGbk(srcGroup->currentText());
        // Takes the text of the selected item. In an editable combo currentText would be whatever
        // is typed, perhaps an unfinished name.
        candidate.startElement = srcElement->currentIndex() < 0 ? std::string() : ToGbk(srcElement->itemText(srcElement->currentIndex()));
        candidate.targets = {target};
        m_groups.push_back(std::move(candidate));
    }
    RefillList();
}

// Removes the target of the selected row. Of three targets, deleting row 1 leaves two, and row 1
// stays selected on the one that moved up; deleting row 2 leaves no such row, so the selection is
// cleared and the target controls are disabled. The record itself stays, even without targets.
void CCopyRegisterDlg::OnDelete()
{
    if (Combo(kGroupNo)->currentIndex() < 0)
        return;
    const int row = SelectedRow();
    if (row >= 0) {
        CopyRegGroup* group = CurrentGroup();
        if (group && size_t(row) < group->targets.size())
            group->targets.erase(group->targets.begin() + row);
        // With a successor moved up into its place the row stays selected.
        if (!group || size_t(row) >= group->targets.size()) {
            ClearSelection();
            EnableTargetControls(false);
        }
    }
    // The refill also renumbers the first column after a deletion.
    RefillList();
}

// Selects the pressed row and loads its values into the target controls, which are disabled until
// then. The selection comes first, because SelectedTarget uses it to direct later edits to this
// row. A press outside the rows changes nothing.
void CCopyRegisterDlg::OnLButtonDown(int row)
{
    if (row < 0 || row >= m_targetList->GetItemCount())
        return;
    m_targetList->SetSelRows({row});
    m_targetList->viewport()->update();
    EnableTargetControls(true);
    // The values come from the row's texts.
    const QString group = m_targetList->GetItemText(row, 2);
    const QString element = m_targetList->GetItemText(row, 3);
    m_nTgtStation = m_targetList->GetItemText(row, 1).toInt();
    {
        FillingGuard filling(this);
        if (const int at = Combo(kTgtGroup)->findText(group); at >= 0)
            Combo(kTgtGroup)->setCurrentIndex(at);
        FillElements(kTgtElement, group);
        const int at = Combo(kTgtElement)->findText(element);
        Combo(kTgtElement)->setCurrentIndex(at);
        // Records the row's element as the typed name only if the list holds it, so that
        // type-ahead starts from a valid entry.
        if (at >= 0)
            m_typeAhead.typed = element;
    }
    m_nCount = m_nRowCount = m_targetList->GetItemText(row, 4).toInt();
    m_nTgtPort = m_targetList->GetItemText(row, 5) == QStringLiteral("RS485") ? 0 : 1;
    NotePairedGroups();
    UpdateData(false);
}

// A valid station goes straight into the record. Without a record it stays in the field, where
// OnNew finds it when creating one.
void CCopyRegisterDlg::OnChangeSourceStation()
{
    if (!m_bInitialised)
        return;
    if (ReadNumber(kSrcStation, m_nSrcStation, 1, 255))
        if (CopyRegGroup* group = CurrentGroup())
            group->station = m_nSrcStation;
}

void CCopyRegisterDlg::OnSourcePort(int port)
{
    m_nSrcPort = port;
    if (CopyRegGroup* group = CurrentGroup())
        group->port = port;
    UpdateData(false);
}

// The count applies to the whole group, so a change refills all rows and is repeated in the
// row-count field. A refused value has already been set back by ReadNumber.
void CCopyRegisterDlg::OnChangeCount()
{
    if (!m_bInitialised)
        return;
    if (ReadNumber(kCount, m_nCount, 1, CountLimit(m_pDoc->Content().m_strDevice))) {
        m_nRowCount = m_nCount;
        if (CopyRegGroup* group = CurrentGroup()) {
            group->count = m_nCount;
            RefillList();
        }
    }
    UpdateData(false);
}

void CCopyRegisterDlg::OnSelchangeSourceGroup()
{
    QComboBox* groupCombo = Combo(kSrcGroup);
    if (groupCombo->currentIndex() < 0)
        return;
    const QString name = groupCombo->currentText();
    CopyRegGroup* group = CurrentGroup();
    const QStringList elements = GroupElementNames(*m_pDoc, name);
    FillingGuard filling(this);
    // A record keeps a start element: a group without elements is not taken for it.
    if (group && elements.isEmpty()) {
        // Returns the combo to the record's own group; the paired names are then copied again to
        // match it.
        groupCombo->setCurrentIndex(groupCombo->findText(FromGbk(group->groupName)));
        NotePairedGroups();
        return;
    }
    ComboSetStrings(kSrcElement, elements);
    // The old start element belongs to the previous group, so the first element of the new group
    // takes its place, both in the combo and in the record.
    Combo(kSrcElement)->setCurrentIndex(elements.isEmpty() ? -1 : 0);
    if (group) {
        group->groupName = ToGbk(name);
        group->startElement = elements.isEmpty() ? std::string() : ToGbk(elements.front());
    }
    NotePairedGroups();
}

void CCopyRegisterDlg::OnChangeTargetStation()
{
    if (!m_bInitialised)
        return;
    if (!ReadNumber(kTgtStation, m_nTgtStation, 1, 255))
        return;
    if (CopyRegTarget* target = SelectedTarget()) {
        target->station = m_nTgtStation;
        // One cell has changed, so it is written directly instead of refilling the grid.
        m_targetList->SetItemText(SelectedRow(), 1, QString::number(m_nTgtStation));
    }
}

void CCopyRegisterDlg::OnTargetPort(int port)
{
    m_nTgtPort = port;
    if (CopyRegTarget* target = SelectedTarget()) {
        target->port = port;
        m_targetList->SetItemText(SelectedRow(), 5, PortText(port));
    }
    UpdateData(false);
}

// With a group selected, the picker does the work and its groupDone signal leads to
// WriteTargetGroup. Without a selection the record is written directly, with an empty group name.
void CCopyRegisterDlg::OnSelchangeTargetGroup()
{
    if (Combo(kTgtGroup)->currentIndex() >= 0)
        m_tgtPicker->OnSelchangeGroup();
    else
        WriteTargetGroup();
}

// Stores the group and the element together, since an element name has meaning only within its
// group. Both grid cells must follow, because OnLButtonDown reads a row's values back from its
// texts.
void CCopyRegisterDlg::WriteTargetGroup()
{
    if (CopyRegTarget* target = SelectedTarget()) {
        QComboBox* groupCombo = Combo(kTgtGroup);
        const int row = SelectedRow();
        target->startElement = m_strLastValid;
        target->groupName = ToGbk(groupCombo->currentIndex() < 0 ? QString() : groupCombo->currentText());
        m_targetList->SetItemText(row, 3, FromGbk(m_strLastValid));
        m_targetList->SetItemText(row, 2, FromGbk(target->groupName));
    }
}

// Stores the picker's committed name, not the combo's text, so a half-typed entry does not reach
// the record.
void CCopyRegisterDlg::WriteTargetName()
{
    if (CopyRegTarget* t = SelectedTarget()) {
        t->startElement = m_strLastValid;
        m_targetList->SetItemText(SelectedRow(), 3, FromGbk(m_strLastValid));
    }
}

void CCopyRegisterDlg::OnSelchangeElement(bool target) { Picker(target).OnSelchangeElementName(); }
