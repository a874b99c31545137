/*
 * Two classes: the chooser tracks which element is current, and the editor built on it shows and
 * edits that element's value/text pairs. The picker writes its choice into m_strGroup and
 * m_strElement, while m_strShownGroup and m_strShownElement name the element whose rows are on
 * display; when the two part, StoreRecord puts the rows into m_records under the shown names and
 * LoadRecord fills the list for the current ones. m_shown remembers the list as last filled, so
 * that StoreRecord can tell an edit from a mere look. OK stores the last element and hands
 * m_records to the document.
 */
#include "tables/CPresetDTextDlg.h"

#include "model/CKelmTextDoc.h"
#include "pages/CDynTextList.h"
#include "model/ValueText.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CComboBox.h"
#include "widgets/PickerStrategies.h"

#include <algorithm>

namespace {

constexpr int kFormat = 1257, kList = 1026;

// Entries at and beyond the count are not meaningful.
bool SameRecords(const std::vector<PreSetDTextRecord>& a, const std::vector<PreSetDTextRecord>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PreSetDTextRecord& x, const PreSetDTextRecord& y) {
        if (x.groupName != y.groupName || x.address != y.address || x.bit != y.bit || x.count != y.count
            || x.valueFormat != y.valueFormat)
            return false;
        // The count may come straight from the file, so it is held to the arrays' size before it
        // serves as a length.
        const size_t n = size_t(std::clamp(x.count, 0, PreSetDTextRecord::kMaxEntries));
        return std::equal(x.texts.begin(), x.texts.begin() + n, y.texts.begin())
            && std::equal(x.values.begin(), x.values.begin() + n, y.values.begin());
    });
}

// A notation read from a record: the file may hold any byte there.
int ClampedFormat(int format) { return std::clamp(format, 0, 2); }

// The decimal text of a value typed in notation `format`, as the list keeps its last value;
// nothing typed yet ("" or a lone "-") stays empty.
QString DecimalOf(const QString& text, int format)
{
    if (text.isEmpty() || text == QStringLiteral("-"))
        return QString();
    // In HEX "FF" gives "255"; a later rejected input can then be replaced in whatever notation is
    // current.
    return QString::number(NumberOfText(text, ValueFormatOf(format)));
}

}  // namespace

// --- the element chooser ---------------------------------------------------------------------

namespace {


}  // namespace

CPresetElementDlg::CPresetElementDlg(int templateNumber, CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(templateNumber, parent), m_pDoc(doc), m_picker(new CAddressPicker(this, doc, {0, kGroupId, kElementId}, PagePicker::Preset()))
{
    m_picker->Bind({nullptr, nullptr, &m_strGroup, &m_strElement});
    // Another group: the shown element is stored and the group's first element loaded.
    QObject* context = HandlerContext();
    connect(m_picker, &CAddressPicker::groupDone, context, [this] {
        if (CurrentGroup() == m_strShownGroup)
            return;
        // Store first: the values on display still belong to the old names, and LoadRecord
        // replaces them.
        StoreRecord(m_strShownGroup, m_strShownElement);
        m_strShownGroup = CurrentGroup();
        m_strShownElement = CurrentElement();
        LoadRecord();
    });
    // A name is stored and loaded once the list has closed, not while it is looked at.
    connect(m_picker, &CAddressPicker::nameSelChange, context, [this] {
        // With the list closed, as when the arrow keys step through it, a change counts at once.
        if (auto* box = Item<CComboBox>(kElementId); box && !box->IsDroppedDown())
            CommitElement();
    });
    connect(m_picker, &CAddressPicker::nameCloseUp, context, [this] {
        if (m_picker->TypeAheadState().open)
            CommitElement();
    });
}

QString CPresetElementDlg::CurrentGroup() const { return FromGbk(m_strGroup); }
QString CPresetElementDlg::CurrentElement() const { return FromGbk(m_strElement); }

int CPresetElementDlg::AddressOf(const QString& group, const QString& element) const
{
    return m_pDoc->GetElementAddress(ToGbk(group), ToGbk(element));
}

int CPresetElementDlg::BitOf(const QString& group, const QString& element) const
{
    const std::string g = ToGbk(group);
    return m_pDoc->GetGroupCoilFlag(g) == 0 ? m_pDoc->GetElementBit(g, ToGbk(element)) : 0;
}

bool CPresetElementDlg::FillGroupsOfWidth(int width)
{
    return m_picker->ChooseGroupsOfWidth(width, false);
}

void CPresetElementDlg::CommitElement()
{
    const QString name = CurrentElement();
    // Only the name is compared; a change of group goes through groupDone above.
    if (name == m_strShownElement)
        return;
    StoreRecord(m_strShownGroup, m_strShownElement);
    LoadRecord();
    m_strShownElement = name;
}

// --- the value-to-text editor ------------------------------------------------------------------

CPresetDTextDlg::CPresetDTextDlg(CKelmTextDoc* doc, QWidget* parent)
    : CPresetElementDlg(238, doc, parent), m_list(Subclass(kList, new CDynTextList(this)))
{
    m_list->m_bPage = 0;
    OnSelChange(kTypeId, [this] { OnSelchangeType(); });
    OnSelChange(kFormat, [this] { OnSelchangeFormat(); });
    connect(m_list, &CDynTextList::leftButtonDown, HandlerContext(), [this](QPoint pt) { RunGuarded([this, pt] { OnLButtonDown(pt); }); });
    connect(m_list, &CDynTextList::dynTextCellChanged, HandlerContext(), [this](const QString& text, int cell) {
        RunGuarded([&] { OnCellEdited(text, cell); });
    });
}

CPresetDTextDlg::~CPresetDTextDlg()
{
    // OnOK and OnCancel end an open cell editor themselves; this covers a dialog destroyed while
    // one is still open.
    if (m_list->m_pEdit)
        m_list->m_pEdit->Detach();
}

bool CPresetDTextDlg::OnInitDialog()
{
    // The copy has to exist before OnSelchangeType below, which loads the first element from it.
    m_records = m_pDoc->Content().m_presetDTexts;
    m_list->SetUpColumns();
    m_list->ResetRows();
    ComboSetStrings(kTypeId, {LoadStr(kStrBitType), LoadStr(kStrWord16Type)});
    // The first type the device has groups of.
    const int type = GroupNamesOfWidth(*m_pDoc, 0).isEmpty() && !GroupNamesOfWidth(*m_pDoc, 16).isEmpty() ? 1 : 0;
    {
        // The guard keeps this from running the type handler, which is called once by hand below.
        // m_nShownWidth is still -1 there, so the first call goes on to build the combos.
        FillingGuard filling(this);
        Combo(kTypeId)->setCurrentIndex(type);
    }
    OnSelchangeType();
    return true;
}

void CPresetDTextDlg::EndEdit(bool keep)
{
    CDynTextCellEdit* edit = m_list->m_pEdit;
    if (!edit)
        return;
    // An edit to be dropped is unhooked from the list before it ends; one to be kept ends while
    // still attached, so its text can reach the cell.
    if (!keep) {
        m_list->m_pEdit = nullptr;
        edit->Detach();
    }
    edit->End();
}

void CPresetDTextDlg::OnOK()
{
    // FilledRows reads the cells, so the open editor has to end before StoreRecord.
    EndEdit(true);
    StoreRecord(m_strShownGroup, m_strShownElement);
    m_pDoc->ApplyEdit(CDocumentEvents::Part::PresetTexts, !SameRecords(m_records, m_pDoc->Content().m_presetDTexts),
                      CKelmTextDoc::ChangeRule::Changed, [this](ProjectContent& c) { c.m_presetDTexts = m_records; });
    EndDialog(IDOK);
}

void CPresetDTextDlg::OnCancel()
{
    EndEdit(false);
    EndDialog(IDCANCEL);
}

QString CPresetDTextDlg::ValueText(int value, int format)
{
    // The low 16 bits decide: 65535 reads as "FFFF", "65535" or "-1" by notation.
    return TextOfStored(value & 0xFFFF, ValueFormatOf(format), false);
}

int CPresetDTextDlg::ModeOf(int format)
{
    return format == 0 ? 3 : format == 2 ? 2 : 1;
}

int CPresetDTextDlg::FormatSelection() const { return ClampedFormat(Combo(kFormat)->currentIndex()); }

// With `format` below 0 the record's own notation is used and passed on to the combo and the list;
// otherwise the rows appear in `format` and the combo is left alone. When several records share
// the key, a later one overwrites the rows it has entries for.
void CPresetDTextDlg::ShowMatchingRecords(int address, int bit, int format)
{
    const std::string& group = m_strGroup;
    for (const PreSetDTextRecord& rec : m_records) {
        if (rec.groupName != group || rec.address != address || rec.bit != bit)
            continue;
        // A record may hold more entries than the list has rows: the rest stay in the record.
        const int shown = std::clamp(rec.count, 0, kRows);
        const int fmt = format >= 0 ? format : ClampedFormat(rec.valueFormat);
        for (int i = 0; i < shown; ++i) {
            m_list->SetCellText(i, 1, ValueText(rec.values[size_t(i)], fmt));
            m_list->SetCellText(i, 2, FromGbk(rec.texts[size_t(i)]));
        }
        if (format < 0) {
            m_list->m_nValueMode = ModeOf(fmt);
            FillingGuard filling(this);
            Combo(kFormat)->setCurrentIndex(fmt);
        }
    }
}

void CPresetDTextDlg::LoadRecord()
{
    EndEdit(true);
    const int address = AddressOf(CurrentGroup(), CurrentElement());
    const int bit = BitOf(CurrentGroup(), CurrentElement());
    m_list->ResetRows();
    {
        FillingGuard filling(this);
        // Unsigned is the start for an element without a record; a matching record replaces it.
        Combo(kFormat)->setCurrentIndex(1);
    }
    m_list->m_nValueMode = ModeOf(1);
    ShowMatchingRecords(address, bit, -1);
    m_nShownFormat = FormatSelection();
    // A bit element's first value is fixed. The row yields no entry until it has a text.
    if (m_nWidth == 0)
        m_list->SetCellText(0, 1, QStringLiteral("0"));
    m_list->viewport()->update();
    // Last, so that what the load itself put into the list does not count as an edit.
    NoteShown();
}

CPresetDTextDlg::Entries CPresetDTextDlg::FilledRows() const
{
    // Values are kept as the 16-bit register contents the file holds, whatever the notation.
    Entries entries;
    for (int r = 0; r < kRows; ++r) {
        const QString value = m_list->CellText(r, 1);
        const QString text = m_list->CellText(r, 2);
        // Half-filled rows are skipped and the rest close up: with rows 0 and 2 filled, row 2
        // becomes entry 1. The notation is m_nShownFormat and not the combo's, since
        // OnSelchangeFormat gets here with the combo already changed.
        if (!value.isEmpty() && !text.isEmpty())
            entries.emplace_back(ToGbk(text), StoredOfText(value, ValueFormatOf(m_nShownFormat)) & 0xFFFF);
    }
    return entries;
}

void CPresetDTextDlg::NoteShown()
{
    m_shown = {CurrentGroup(), CurrentElement(), FilledRows(), FormatSelection()};
}

void CPresetDTextDlg::StoreRecord(const QString& group, const QString& element)
{
    if (group.isEmpty() || element.isEmpty())
        return;
    const int format = FormatSelection();
    Entries entries = FilledRows();
    // Shown and left as it was: the record stays as the file gave it (a notation beyond the
    // combo's, values beyond 16 bits, a bit element's first value).
    if (group == m_shown.group && element == m_shown.element && format == m_shown.format && entries == m_shown.entries)
        return;
    const std::string name = ToGbk(group);
    const int address = AddressOf(group, element);
    const int bit = BitOf(group, element);
    auto found = std::find_if(m_records.begin(), m_records.end(), [&](const PreSetDTextRecord& r) {
        return r.address == address && r.groupName == name && r.bit == bit;
    });
    // A record with 33 entries has one the list cannot show; with 30 rows filled, 31 entries are
    // stored. Such a tail also keeps the record alive when every row has been emptied.
    if (found != m_records.end()) {
        // Entries beyond the list's rows were not shown: they follow the rows stored.
        for (int i = kRows; i < std::min(found->count, PreSetDTextRecord::kMaxEntries); ++i)
            entries.emplace_back(found->texts[size_t(i)], found->values[size_t(i)]);
        if (entries.empty()) {
            m_records.erase(found);
            return;
        }
    } else {
        if (entries.empty())
            return;
        PreSetDTextRecord rec;
        rec.groupName = name;
        rec.address = address;
        rec.bit = bit;
        m_records.push_back(rec);
        // push_back may move the records, so the iterator is taken anew.
        found = m_records.end() - 1;
    }
    PreSetDTextRecord& rec = *found;
    rec.count = int(std::min(entries.size(), size_t(PreSetDTextRecord::kMaxEntries)));
    rec.valueFormat = format;
    for (int i = 0; i < rec.count; ++i) {
        rec.texts[size_t(i)] = entries[size_t(i)].first;
        rec.values[size_t(i)] = entries[size_t(i)].second;
    }
}

void CPresetDTextDlg::OnSelchangeType()
{
    const bool bit = Combo(kTypeId)->currentText() == LoadStr(kStrBitType);
    m_nWidth = bit ? 0 : 16;
    m_list->m_bBitElement = bit ? 1 : 0;
    m_list->viewport()->update();
    if (m_nWidth == m_nShownWidth)
        return;
    // The fill changes the current names. The rows still hold the shown element until LoadRecord,
    // and StoreRecord takes its names as arguments, so storing after the fill still hits the right
    // record.
    FillGroupsOfWidth(m_nWidth);
    StoreRecord(m_strShownGroup, m_strShownElement);
    LoadRecord();
    m_strShownGroup = CurrentGroup();
    m_strShownElement = CurrentElement();
    m_nShownWidth = m_nWidth;
}

void CPresetDTextDlg::OnSelchangeFormat()
{
    const int format = FormatSelection();
    m_list->m_nValueMode = ModeOf(format);
    // The rows are read in the notation they show; the record takes the new one.
    EndEdit(true);
    // A row "FF" with a text, read as HEX, is stored as 255 and shown again as "255" once unsigned
    // is chosen. Rows without a text or a value are not stored and so vanish with the reset.
    // m_nShownFormat changes after all this; set earlier, it would make FilledRows read "FF" in
    // the new notation.
    StoreRecord(CurrentGroup(), CurrentElement());
    m_list->ResetRows();
    ShowMatchingRecords(AddressOf(CurrentGroup(), CurrentElement()), BitOf(CurrentGroup(), CurrentElement()), format);
    if (m_nWidth == 0)
        m_list->SetCellText(0, 1, QStringLiteral("0"));
    m_list->viewport()->update();
    m_nShownFormat = format;
    NoteShown();
}

void CPresetDTextDlg::OnLButtonDown(QPoint pt)
{
    if (!m_list->m_bForwardingClick)
        return;
    m_list->m_bPage = 0;
    int column = 0;
    const int row = m_list->HitTestEx(pt, &column);
    if (row < 0)
        return;
    const bool bit = m_nWidth == 0;
    // A bit has two values, so only the texts of rows 0 and 1 can be edited.
    if (bit && (row > 1 || column != 2))
        return;
    if (column == 1) {
        const QString value = m_list->CellText(row, 1);
        m_list->m_strLastValue = DecimalOf(value, m_nShownFormat);
    }
    if (column == 2) {
        if (m_list->CellText(row, 1).isEmpty()) {
            if (!bit)
                return;  // a text needs a value first
            // Only row 1 gets here, as row 0 was given its "0" when the list was filled.
            m_list->SetCellText(1, 1, QStringLiteral("1"));
        }
        m_strLastText = m_list->CellText(row, 2);
    }
    if (column != 1 && column != 2)
        return;
    if (CDynTextCellEdit* open = m_list->m_pEdit; open && !bit && m_list->HasDuplicateValues()) {
        // The open editor closes and reports the duplicate; no other opens.
        setFocus(Qt::OtherFocusReason);
        open->End();
        return;
    }
    if (CDynTextCellEdit* edit = m_list->EditSubLabel(row, column))
        m_list->m_pEdit = edit;
}

void CPresetDTextDlg::OnCellEdited(const QString& text, int cell)
{
    CDynTextCellEdit* editor = m_list->ReportingEditor();
    // Text column: 24 bytes are twelve two-byte GBK characters. A longer text is replaced by the
    // last accepted one, with the caret at its end.
    if (cell < CDynTextList::kValueCellOffset) {
        if (GbkLength(text) > kMaxTextBytes) {
            if (editor) {
                editor->setText(m_strLastText);
                editor->end(false);
            }
        } else {
            m_strLastText = text;
        }
        return;
    }
    const int format = FormatSelection();
    if (IsValueText(text, ValueFormatOf(format), false)) {
        m_list->m_strLastValue = DecimalOf(text, format);
    } else if (editor) {
        editor->setText(CDynTextList::FormatValue(m_list->m_strLastValue.toStdString(), ModeOf(format)));
        editor->end(false);
    }
}
