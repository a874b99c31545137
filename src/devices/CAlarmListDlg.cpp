/*
 * Runs the alarm list dialog on working copies of the document's alarm segments and address table,
 * and writes to the document only from OnOK. Initialise loads the copies and the list; the
 * station, port, group and start handlers then change the shown segment inside the list's own
 * vector. The group name and start position are held both in the list and in the segment, and
 * choosing a new one sets both. Row presses come back from the list as a signal. A changed address
 * table is followed with the edits kept, while a changed device or project loads everything
 * afresh.
 */
#include "devices/CAlarmListDlg.h"

#include "devices/CAlarmListCtrl.h"
#include "model/AlarmBlocks.h"
#include "model/CKelmTextDoc.h"
#include "model/Converters.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

constexpr int kSegment = 1202, kGroup = 1097, kStart = 1214, kStation = 1061, kStationSpin = 1075;
constexpr int kRs232 = 1200, kRs485 = 1018, kRows = 1026;
// Station and start position are kept as decimal text in a segment, hence strings and not numbers.
const std::string kFirst = "0", kStation1 = "1";

}  // namespace

CAlarmListDlg::CAlarmListDlg(CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(147, parent), m_pDoc(doc), m_pList(Subclass(kRows, new CAlarmListCtrl))
{
    // The list keeps a pointer to this member, so later assignments to m_table reach it without
    // another call.
    m_pList->SetAddressTable(&m_table);
    QObject* context = HandlerContext();
    connect(m_pList, &CAlarmListCtrl::pressHandedOn, context, [this](const QPoint& point, bool onCellEdit) {
        RunGuarded([&] { OnLButtonDown(point, onCellEdit); });
    });

    OnSelChange(kSegment, [this] { OnSelchangeSegment(); });
    OnSelChange(kGroup, [this] { OnSelchangeGroup(); });
    OnSelChange(kStart, [this] { OnSelchangeStartItem(); });
    if (auto* start = Item<CComboBox>(kStart)) {
        connect(start, &CComboBox::dropDown, context, [this] { RunGuarded([this] { OnDropdownStartItem(); }); });
        connect(start, &CComboBox::closeUp, context, [this] { RunGuarded([this] { OnCloseupStartItem(); }); });
        connect(start, &QComboBox::highlighted, context, [this, start](int row) {
            if (!IsFilling() && start->IsDroppedDown() && row >= 0)
                m_strTypedStart = start->itemText(row);
        });
        // textEdited reports typing only, not setText, so the text put back in
        // OnEditchangeStartItem does not start the handler again.
        if (QLineEdit* edit = start->lineEdit())
            connect(edit, &QLineEdit::textEdited, context, [this](const QString& text) {
                if (!IsFilling())
                    RunGuarded([&] { OnEditchangeStartItem(text); });
            });
    }
    OnEditChange(kStation, [this] { OnChangeStation(); });
    OnClicked(kRs232, [this] { OnPort(0); });
    OnClicked(kRs485, [this] { OnPort(1); });

    // A working copy of another project or device is never stored.
    CDocumentEvents* events = &m_pDoc->Events();
    for (auto signal : {&CDocumentEvents::projectReset, &CDocumentEvents::projectLoaded})
        connect(events, signal, context, [this] {
            // Nothing is reloaded before the first Initialise or after Finish has begun to close
            // the dialog.
            if (m_bReady && !m_bFinished)
                RunGuarded([this] { Initialise(); });
        });
    connect(events, &CDocumentEvents::addressTableChanged, context, [this](bool deviceChanged) {
        if (!m_bReady || m_bFinished)
            return;
        RunGuarded([this, deviceChanged] {
            // Initialise throws the edits away; FollowTable keeps them and only moves the
            // segments' starts to the new table.
            if (deviceChanged || m_pDoc->Content().m_strDevice != m_strDevice)
                Initialise();
            else
                FollowTable();
        });
    });
}

// The window hides as it goes, and the rows' editor loses the focus: it commits nothing into
// a copy and a table that are gone.
CAlarmListDlg::~CAlarmListDlg()
{
    m_pList->DestroyEditor();
    // m_table is destroyed before the base class part of the dialog, so the list has to let go of
    // its address here.
    m_pList->SetAddressTable(nullptr);
}

void CAlarmListDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kStation, m_strStation);
    // m_nPort is 0 for the first button (kRs232) and 1 for the second (kRs485), the same numbers
    // OnPort receives.
    dx.Radio(kRs232, m_nPort);
}

bool CAlarmListDlg::OnInitDialog()
{
    // The columns have to exist before Initialise, which may open an editor at once, and no editor
    // opens over a column the header lacks.
    m_pList->SetColumns({{LoadStr(kStrAlarmNameColumn), Qt::AlignLeft, CAlarmListCtrl::kNameWidth, false},
                         {LoadStr(kStrAlarmTextColumn), Qt::AlignLeft, CAlarmListCtrl::kTextWidth, true}});
    Initialise();
    return false;
}

// Also runs again while the dialog is open, so it resets every piece of state it relies on and
// does not assume a new dialog.
void CAlarmListDlg::Initialise()
{
    const CKelmTextDoc& doc = *m_pDoc;
    const ProjectContent& c = doc.Content();
    CAlarmListCtrl& list = *m_pList;
    // Goes first, so that no editor is left over rows that are about to be replaced.
    list.DestroyEditor();
    m_bReady = 1;
    m_bTypedStart = 0;
    m_strTypedStart.clear();
    if (CSpinButtonCtrl* spin = Spin(kStationSpin))
        spin->SetRange(1, AlarmList::kMaxStation);
    // The project's default port serves new segments only; further down the shown segment's own
    // port takes its place.
    m_nPort = c.m_nDefaultPort == 1 ? 1 : 0;
    m_table = c.m_addrGroups;
    m_strDevice = c.m_strDevice;

    const std::string firstGroup = FillGroupBox();
    {
        FillingGuard filling(this);
        Combo(kGroup)->setCurrentIndex(Combo(kGroup)->count() == 0 ? -1 : 0);
    }
    ResetStartBox({});

    // The copy shows what OK would store: segments fitted to today's table, and a group the
    // box holds for a segment without alarms (one with alarms keeps its own).
    std::vector<AlarmSegment> segments = c.m_alarmSegments;
    for (AlarmSegment& seg : segments) {
        FitAlarmSegment(seg, m_table);
        // Fewer than two entries means there is at most the input row and no alarm.
        if (seg.entries.size() < 2 && !FindAlarmGroup(m_table, seg.groupName))
            seg.groupName = firstGroup;
    }
    // A stored selection outside the vector falls back to the first segment: with 3 segments, a
    // stored 5 or -1 gives 0.
    const int sel = c.m_nAlarmSegSel >= 0 && size_t(c.m_nAlarmSegSel) < segments.size() ? c.m_nAlarmSegSel : 0;
    const bool fresh = segments.empty();
    // A project without segments gets a set of equal ones, each with a single empty entry as its
    // input row.
    if (fresh) {
        AlarmSegment seg;
        seg.station = kStation1;
        seg.port = std::to_string(m_nPort);
        seg.groupName = firstGroup;
        seg.startIndex = kFirst;
        seg.entries.emplace_back();
        segments.assign(AlarmList::kNewSegments, seg);
    }
    const AlarmSegment& shown = segments[size_t(fresh ? 0 : sel)];
    // Group and start go into the list before StartName is called, which looks the name up through
    // them.
    list.m_strGroup = shown.groupName;
    list.m_strStart = shown.startIndex;
    m_strStation = FromGbk(shown.station);
    m_nPort = shown.port == "1" ? 1 : 0;
    {
        FillingGuard filling(this);
        Combo(kGroup)->setCurrentIndex(Combo(kGroup)->findText(FromGbk(shown.groupName)));
    }
    ResetStartBox(StartName());

    // Taken after the fitting and after new segments were made, so neither counts as a change when
    // OK compares.
    m_initial = segments;
    m_nInitialSel = fresh ? 0 : sel;
    list.m_segments = std::move(segments);
    list.m_nCurSeg = m_nInitialSel;
    list.m_nTopRow = 0;
    list.m_nEditRow = 0;
    QStringList numbers;
    for (size_t i = 1; i <= list.m_segments.size(); ++i)
        numbers << QString::number(i);
    ComboSetStrings(kSegment, numbers);
    {
        FillingGuard filling(this);
        Combo(kSegment)->setCurrentIndex(list.m_nCurSeg);
    }
    list.UpdateScrollBar();
    if (fresh)
        list.OpenEditor(0, true);
    UpdateData(false);
    list.viewport()->update();
}

// Lists the groups whose width is 0 and returns the stored name of the first, or an empty string
// when there is none. It selects nothing; the callers set the index afterwards.
std::string CAlarmListDlg::FillGroupBox()
{
    QStringList groups;
    std::string first;
    for (const AddrGroup& g : m_table)
        if (g.width == 0) {
            if (groups.isEmpty())
                first = g.name;
            groups << FromGbk(g.name);
        }
    ComboSetStrings(kGroup, groups);
    return first;
}

void CAlarmListDlg::FollowTable()
{
    CAlarmListCtrl& list = *m_pList;
    const CAddrGroupTable& table = m_pDoc->Content().m_addrGroups;
    if (m_table == table.Groups())
        return;
    // Each segment notes its start in the table it was bound to, then finds it in the new one.
    for (std::vector<AlarmSegment>* copy : {&list.m_segments, &m_initial})
        for (AlarmSegment& seg : *copy) {
            NoteAlarmStart(seg, m_table);
            FollowAlarmStart(seg, table);
        }
    // Replaced only after the loop, because NoteAlarmStart needs the old table to tell which
    // element each start meant.
    m_table = table;
    FillGroupBox();
    const AlarmSegment* seg = list.CurSegment();
    if (!seg)
        return;
    {
        FillingGuard filling(this);
        const int at = Combo(kGroup)->findText(FromGbk(seg->groupName));
        Combo(kGroup)->setCurrentIndex(at);
    }
    list.m_strGroup = seg->groupName;
    list.m_strStart = seg->startIndex;
    ResetStartBox(StartName());
    // The shown segment may have fewer rows in the new table.
    list.KeepEditRow();
    list.viewport()->update();
}

// --- segments, station, port -----------------------------------------------------------------

void CAlarmListDlg::OnSelchangeSegment()
{
    const int index = Combo(kSegment)->currentIndex();
    if (index < 0 || size_t(index) >= m_pList->m_segments.size())
        return;
    CAlarmListCtrl& list = *m_pList;
    // Must come before m_nCurSeg moves, while the editor still belongs to the segment it was
    // opened on.
    list.DestroyEditor();
    list.m_nCurSeg = index;
    const AlarmSegment& seg = list.m_segments[size_t(index)];
    m_strStation = FromGbk(seg.station);
    const int at = Combo(kGroup)->findText(FromGbk(seg.groupName));
    if (at >= 0) {
        FillingGuard filling(this);
        Combo(kGroup)->setCurrentIndex(at);
        list.m_strGroup = seg.groupName;
    }
    list.m_strStart = seg.startIndex;
    ResetStartBox(StartName());
    m_nPort = seg.port == "1" ? 1 : 0;
    list.m_nTopRow = 0;
    list.m_nEditRow = 0;
    list.UpdateScrollBar();
    UpdateData(false);
    list.viewport()->update();
}

void CAlarmListDlg::OnChangeStation()
{
    if (!m_bReady)
        return;
    // UpdateData(true) overwrites m_strStation, so the last accepted text is saved for the case
    // that the new one is refused.
    const QString before = m_strStation;
    UpdateData(true);
    const std::string text = ToGbk(m_strStation);
    AlarmSegment* seg = m_pList->CurSegment();
    // The typed text itself is stored, once AlarmNumber gives at least 1 for it; otherwise member
    // and control go back to the earlier text.
    if (seg && AlarmNumber(text, AlarmList::kMaxStation) >= 1) {
        seg->station = text;
    } else {
        m_strStation = before;
        UpdateData(false);
    }
}

void CAlarmListDlg::OnPort(int port)
{
    m_nPort = port;
    if (AlarmSegment* seg = m_pList->CurSegment())
        seg->port = std::to_string(port);
}

// --- group and start element -----------------------------------------------------------------

void CAlarmListDlg::OnSelchangeGroup()
{
    QComboBox* box = Combo(kGroup);
    CAlarmListCtrl& list = *m_pList;
    // The row to return to after a refusal; a group the box does not hold gives -1, which becomes
    // row 0.
    const int previous = std::max(0, int(box->findText(FromGbk(list.m_strGroup))));
    const int sel = box->currentIndex();
    AlarmSegment* seg = list.CurSegment();
    if (sel < 0 || !seg)
        return;
    const std::string name = ToGbk(box->itemText(sel));
    if (name == list.m_strGroup) {
        UpdateData(false);
        return;
    }
    const AddrGroup* group = FindAlarmGroup(m_table, name);
    const size_t size = group ? group->items.size() : 0;
    // Every element the rows will be bound to must follow the one before it.
    const size_t bound = std::min(seg->entries.size() - 1, size);
    // A missing group has size 0, so bound is 0 and the pointer is not followed. One alarm alone
    // cannot have a gap.
    if (bound > 1 && !IsAlarmRun(*group, 0, bound)) {
        ShowMessage(kMsgAddressGap, MsgButtons::Ok, MsgIcon::Default, this);
        FillingGuard filling(this);
        box->setCurrentIndex(previous);
        return;
    }
    ResetStartBox(size ? group->items.front().name : std::string());
    // Has to be set before BindEntries, since the list finds its group by this name.
    list.m_strGroup = name;
    seg->groupName = name;
    seg->startIndex = kFirst;
    list.m_strStart = kFirst;
    list.BindEntries(list.m_strStart);
}

// Position of the named element in the shown group, compared in the stored encoding. The first
// match wins when a name occurs twice; -1 when it is absent or there is no group.
int CAlarmListDlg::ElementIndex(const std::string& name) const
{
    const AddrGroup* group = m_pList->Group();
    if (!group)
        return -1;
    for (size_t i = 0; i < group->items.size(); ++i)
        if (group->items[i].name == name)
            return int(i);
    return -1;
}

// Turns the start position into a name: "2" gives the third element's. The result is empty without
// a group or when the position lies outside it.
std::string CAlarmListDlg::StartName() const
{
    const AddrGroup* group = m_pList->Group();
    const int k = AlarmNumber(m_pList->m_strStart, 0x7FFFFFFF);
    return group && k >= 0 && size_t(k) < group->items.size() ? group->items[size_t(k)].name : std::string();
}

// Leaves just the accepted name in the box; the full list of elements is filled in when the box
// drops down.
void CAlarmListDlg::ResetStartBox(const std::string& name)
{
    FillingGuard filling(this);
    ComboSetStrings(kStart, name.empty() ? QStringList() : QStringList{FromGbk(name)});
    Combo(kStart)->setCurrentIndex(name.empty() ? -1 : 0);
}

void CAlarmListDlg::OnDropdownStartItem()
{
    const AddrGroup* group = m_pList->Group();
    QStringList names;
    if (group)
        for (const AddrItem& item : group->items)
            names << FromGbk(item.name);
    FillingGuard filling(this);
    ComboSetStrings(kStart, names);
    const int k = AlarmNumber(m_pList->m_strStart, 0x7FFFFFFF);
    // With the whole group listed, row and element position are the same number, so the start
    // position selects directly.
    Combo(kStart)->setCurrentIndex(k >= 0 && k < names.size() ? k : -1);
}

void CAlarmListDlg::OnSelchangeStartItem()
{
    auto* box = Item<CComboBox>(kStart);
    const int row = box->currentIndex();
    // While the list is open a row is only remembered; the start is chosen once it has closed.
    if (row >= 0 && box->IsDroppedDown()) {
        m_strTypedStart = box->itemText(row);
        return;
    }
    // Without a selected row the remembered text decides. If that names no element either, the
    // current start is used, and ChooseStart then merely puts its name back.
    int k = row >= 0 ? ElementIndex(ToGbk(box->itemText(row))) : ElementIndex(ToGbk(m_strTypedStart));
    if (k < 0)
        k = AlarmNumber(m_pList->m_strStart, 0x7FFFFFFF);
    ChooseStart(k);
}

void CAlarmListDlg::OnEditchangeStartItem(const QString& text)
{
    m_strTypedStart = text;
    const int row = ElementIndex(ToGbk(text));
    // Text that is not yet a complete element name is remembered and does nothing more.
    if (row < 0)
        return;
    auto* box = Item<CComboBox>(kStart);
    QLineEdit* edit = box->lineEdit();
    const int caret = edit ? edit->cursorPosition() : 0;
    if (!box->IsDroppedDown()) {
        // Tells OnCloseupStartItem that typing opened this list, so the typed name has to be
        // settled there.
        m_bTypedStart = 1;
        box->ShowPopupWhileTyping();
    }
    FillingGuard filling(this);
    // row counts through the whole group, so it fits only after the drop-down has filled the box
    // with all elements.
    box->setCurrentIndex(row);
    // Selecting a row may replace the text and move the caret; both are restored so that typing
    // can go on.
    if (edit) {
        if (edit->text() != text)
            edit->setText(text);
        edit->setCursorPosition(caret);
    }
}

void CAlarmListDlg::OnCloseupStartItem()
{
    // A list opened in another way is settled by OnSelchangeStartItem.
    if (!m_bTypedStart)
        return;
    m_bTypedStart = 0;
    const int k = ElementIndex(ToGbk(m_strTypedStart));
    if (k >= 0 && Combo(kStart)->currentIndex() >= 0)
        ChooseStart(k);
    else if (k < 0)
        ResetStartBox(StartName());  // the name last accepted comes back
}

// Moves the shown segment's start to element k, or refuses with a message and restores the
// accepted name. All tests come before the first change, so a refusal leaves the segment as it
// was.
void CAlarmListDlg::ChooseStart(int k)
{
    CAlarmListCtrl& list = *m_pList;
    AlarmSegment* seg = list.CurSegment();
    const AddrGroup* group = list.Group();
    if (!seg || !group || k < 0 || size_t(k) >= group->items.size())
        return;
    // The start element again: nothing changes (and a list closing before its choice is
    // reported does not ask twice).
    if (k == AlarmNumber(list.m_strStart, 0x7FFFFFFF)) {
        ResetStartBox(StartName());
        return;
    }
    const size_t alarms = seg->entries.size() - 1;
    int refusal = 0;
    // The alarms must fit from k to the end of the group. With 10 elements and 4 alarms, k = 6 is
    // accepted (elements 6 to 9) and k = 7 is refused, as 7 + 4 = 11.
    if (group->items.size() < size_t(k) + alarms)
        refusal = kMsgOutsideAddressTable;
    else if (alarms > 1 && !IsAlarmRun(*group, size_t(k), alarms))
        refusal = kMsgAddressGap;
    if (refusal) {
        ShowMessage(refusal, MsgButtons::Ok, MsgIcon::Default, this);
        ResetStartBox(StartName());
        return;
    }
    ResetStartBox(group->items[size_t(k)].name);
    list.m_strStart = std::to_string(k);
    seg->groupName = list.m_strGroup;
    seg->startIndex = list.m_strStart;
    list.BindEntries(list.m_strStart);
}

// --- the click commit of the rows ------------------------------------------------------------

void CAlarmListDlg::OnLButtonDown(const QPoint& point, bool onCellEdit)
{
    CAlarmListCtrl& list = *m_pList;
    if (!list.m_bForwardingClick || Combo(kSegment)->currentIndex() < 0)
        return;
    int col = 0;
    // A press inside the cell editor is the editor's (the caret), on no cell.
    const int r = onCellEdit ? -1 : list.HitTestEx(point, &col);
    if (r != -1) {
        // The row pressed is the one shown there before the trim.
        list.m_nTrimmed = list.TrimTrailingRows();
        const int n = list.RowCount();
        // The press hit a row that the trim has just removed. With top row 10 and r = 5, a segment
        // trimmed from 18 to 15 rows has no row 15 any more.
        if (list.m_nTopRow + r >= n) {
            if (list.m_pCellEdit && list.m_nTrimmed) {
                list.m_nTopRow = std::max(0, list.m_nTopRow - list.m_nTrimmed);
                list.DestroyEditor();
            }
            list.KeepEditRow();
            list.UpdateScrollBar();
        } else {
            // Fixed before the top row may move, so the commit and the editor work on the segment
            // row that was pressed, wherever it is drawn afterwards.
            const int a = list.m_nTopRow + r;
            if (list.m_nTrimmed && a != list.m_nEditRow)
                list.m_nTopRow = std::max(0, list.m_nTopRow - list.m_nTrimmed);
            // On a refusal the edit row and the editor stay as they are, and the pressed row is
            // not taken.
            if (!list.CommitInputRow(CAlarmListCtrl::Commit::Click)) {
                list.m_nTrimmed = 0;
                list.UpdateScrollBar();
                return;
            }
            list.m_nEditRow = a;
            list.DestroyEditor();
            list.UpdateScrollBar();
            // Only the text column can be edited; a press on the name just makes its row the edit
            // row.
            if (col == 1)
                list.OpenEditor(a, true);
        }
    }
    list.m_nTrimmed = 0;
    list.viewport()->update();
}

// --- closing ---------------------------------------------------------------------------------

void CAlarmListDlg::OnOK()
{
    CKelmTextDoc& doc = *m_pDoc;
    const ProjectContent& held = doc.Content();
    // Closes the editor without a commit, so an input row not yet committed is not bound to an
    // element here.
    m_pList->DestroyEditor();
    // The copy as the document's table reads it, as it would be saved.
    const bool sameTable = m_table == held.m_addrGroups.Groups();
    // Works on its own copy of the vector. The start is noted in the dialog's table, followed into
    // the document's if the two differ, and fitted last, since fitting needs the final position.
    const auto asSaved = [&](std::vector<AlarmSegment> segments) {
        for (AlarmSegment& seg : segments) {
            NoteAlarmStart(seg, m_table);
            if (!sameTable)
                FollowAlarmStart(seg, held.m_addrGroups);
            FitAlarmSegment(seg, held.m_addrGroups);
        }
        return segments;
    };
    std::vector<AlarmSegment> segments = asSaved(m_pList->m_segments);
    // Both sides go through the same conversion, so only real edits differ. Showing another
    // segment counts as a change too, because the selection is stored.
    const bool changed = !SameAlarmSegments(segments, asSaved(m_initial)) || m_pList->m_nCurSeg != m_nInitialSel;
    doc.ApplyEdit(CDocumentEvents::Part::Alarms, changed, CKelmTextDoc::ChangeRule::Changed, [&](ProjectContent& c) {
        c.m_alarmSegments = std::move(segments);
        c.m_nAlarmSegSel = m_pList->m_nCurSeg;
        // Comes after the new segments are in place, as the blocks are built from the content.
        BuildAlarmBlocks(c);
    });
    Finish();
}

void CAlarmListDlg::OnCancel()
{
    Finish();
}

void CAlarmListDlg::Finish()
{
    if (m_bFinished)
        return;
    // Set before the editor goes and the window hides, so a second call, or a document signal
    // arriving meanwhile, does nothing.
    m_bFinished = true;
    m_pList->DestroyEditor();
    emit closed();
    hide();
    // Deletion waits for the event loop, so the handlers still running on this dialog can return
    // first.
    deleteLater();
}
