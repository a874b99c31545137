/*
 * Runs the property page that edits a dynamic-text element: its position, station, size, inverse
 * look, address binding and table of values with texts. Loading copies the element into the
 * controls, and handlers write changes back to the element and mostly end by refreshing the
 * canvas. The element's entries are the master copy and the list is a view of up to 32 of them,
 * refilled from the entries whenever they change in bulk. A press in the list reaches
 * OnLButtonDown, which prepares the entry and opens an editor. Its changes return through
 * OnCellTextChanged, and SyncRow shows what was stored once the edit ends.
 */
#include "pages/CDynTextPropDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/CTextElement.h"
#include "model/Converters.h"
#include "model/PanelGeometry.h"
#include "pages/CDynTextList.h"
#include "platform/TextCodec.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/PickerStrategies.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace {

constexpr int kX = 1029, kY = 1030, kStation = 1002, kDouble = 1033, kInverse = 1034;
constexpr int kHex = 1017, kDecimal = 1018, kSigned = 1022, kList = 1026;

// Keeps the low 16 bits and prints them signed or unsigned. For 65535, or equally -1, the masked
// value is 65535, which gives "-1" when signed and "65535" when not.
std::string DecimalOf(int value16, bool isSigned)
{
    const int v = value16 & 0xFFFF;
    return std::to_string(isSigned ? int(std::int16_t(std::uint16_t(v))) : v);
}

}  // namespace

CDynTextPropDlg::CDynTextPropDlg(CKelmTextDoc* doc, QWidget* parent)
    : CPropertyDlg(135, doc, parent),
      m_list(Subclass(kList, new CDynTextList(this))),
      m_picker(new CAddressPicker(this, doc, {1013, 1021, 1212}, PagePicker::DynamicText()))
{
    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
    OnEditChange(kStation, [this] { OnChangeStation(); });
    OnClicked(kDouble, [this] { OnDoubleSize(); });
    OnClicked(kInverse, [this] { OnInverse(); });
    OnClicked(kHex, [this] { OnHexBcd(); });
    OnClicked(kDecimal, [this] { OnDecimal(); });
    OnClicked(kSigned, [this] { OnSigned(); });

    QObject* context = HandlerContext();
    connect(m_picker, &CAddressPicker::typeChosen, context, [this](int width) { OnTypeChosen(width); });
    connect(m_picker, &CAddressPicker::typeDone, context, [this] { ApplyPresetTexts(); });
    connect(m_picker, &CAddressPicker::groupChanged, context, [this] { UpdateData(false); });
    connect(m_picker, &CAddressPicker::groupDone, context, [this] { ApplyPresetTexts(); });
    connect(m_picker, &CAddressPicker::nameCloseUp, context, [this] { OnNameCloseUp(); });
    connect(m_picker, &CAddressPicker::nameSelChange, context, [this] { ApplyPresetTexts(); });

    // Asks for the element at each call instead of storing a pointer, so the list follows later
    // bindings.
    m_list->m_elementOf = [this] { return Text(); };
    // The cell editor's own edits of the element run as handlers of the page.
    m_list->m_runEdit = [this](const std::function<void()>& edit) { RunGuarded(edit); };
    connect(m_list, &CDynTextList::leftButtonDown, context,
            [this](QPoint pt) { RunGuarded([this, pt] { OnLButtonDown(pt); }); });
    // The inner lambda holds the text and cell by reference, so RunGuarded has to run it before
    // this slot returns.
    connect(m_list, &CDynTextList::dynTextCellChanged, context, [this](const QString& text, int cell) {
        RunGuarded([&] { OnCellTextChanged(text, cell); });
    });
    // The row is rewritten from the element after an edit, so a refused entry or a value typed in
    // another form, such as "007", gives way to what was stored.
    connect(m_list, &CDynTextList::labelEditEnded, context,
            [this](int row, int) { RunGuarded([this, row] { SyncRow(row); }); });
    connect(m_list, &CDynTextList::elementEdited, context, [this] {
        if (Text())
            RefreshCanvas();
    });
}

CDynTextPropDlg::~CDynTextPropDlg()
{
    // The list and an open editor outlive this part of the page: they must not call back,
    // nor report duplicates while the program closes.
    disconnect(m_list, nullptr, HandlerContext(), nullptr);
    // These function objects capture this page and are no signal connections, so the disconnect
    // above does not reach them. They have to be cleared by hand.
    m_list->m_elementOf = nullptr;
    m_list->m_runEdit = nullptr;
    if (m_list->m_pEdit)
        m_list->m_pEdit->Detach();
}

bool CDynTextPropDlg::OnInitDialog()
{
    UpdateData(false);
    SetPositionSpinRanges();
    if (CSpinButtonCtrl* s = Spin(1011))
        s->SetRange(1, 255);
    m_list->setRowCount(0);
    // Value mode 1 here and radio index 1 below both stand for unsigned decimal. This is the state
    // until an element is loaded and LoadNumberMode sets both again.
    m_list->m_nValueMode = 1;
    m_list->SetUpColumns();
    m_list->ResetRows();
    m_nMode = 1;
    return true;
}

void CDynTextPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
    // m_nMode is the index within the radio group: 0 for hexadecimal, 1 for decimal. It is not the
    // list's value mode, where hexadecimal is 3 and decimal is 1 or 2.
    dx.Radio(kHex, m_nMode);
    // The limits match the spin button's range set in OnInitDialog; change both together.
    dx.Int(kStation, m_nStation, 1, 255);
}

// Accepts a key that reaches the page without acting on it, so Qt does not pass it on to the
// parent widget and the base class handler does not run.
void CDynTextPropDlg::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

// Gives the number the list uses for its value mode. Hexadecimal takes precedence, so the signed
// flag counts only for a decimal element.
int CDynTextPropDlg::ValueMode(const CTextElement& e)
{
    if (e.IsHex())
        return 3;
    return e.IsSigned() ? 2 : 1;
}

// Counts bytes of the stored GBK text, not characters, and gives 0 without entries. The element's
// width is built on it: one Chinese character plus "A" is 3 bytes, hence 24 pixels at normal size
// and 48 at double size.
int CDynTextPropDlg::LongestText(const CTextElement& e)
{
    size_t longest = 0;
    for (const DynTextEntry& entry : e.m_entries)
        longest = std::max(longest, entry.text.size());
    return int(longest);
}

// --- binding and loading --------------------------------------------------------------------

void CDynTextPropDlg::Bind(CElement* element)
{
    // Ending an edit can still call back into the page, which works on the element bound at that
    // moment. It therefore has to come before the binding changes, or the old cell's text could be
    // applied to the new element.
    m_list->EndEdit();
    CPropertyDlg::Bind(element);
}

void CDynTextPropDlg::LoadFromElement()
{
    Load();
}

void CDynTextPropDlg::Load()
{
    CTextElement* text = Text();
    if (!text)
        return;
    m_picker->BindElement(text);
    CheckDlgButton(kDouble, text->IsDoubleSize());
    RefreshPosition();
    CheckDlgButton(kInverse, text->IsReverse());
    FillTextList();
    LoadNumberMode();
    ReloadAddressCombos();
    m_nStation = text->GetStation();
    // Comes last because it writes the members set above, among them the station and the radio
    // index from LoadNumberMode, into the controls.
    UpdateData(false);
}

void CDynTextPropDlg::LoadNumberMode()
{
    CTextElement* text = Text();
    if (!text)
        return;
    if (text->IsHex()) {
        // Hexadecimal has no sign, so the box is both cleared and disabled. The decimal branch
        // enables it again and restores its state from the element.
        CheckDlgButton(kSigned, false);
        EnableDlgItem(kSigned, false);
        m_nMode = 0;
        m_list->m_nValueMode = 3;
    } else {
        m_nMode = 1;
        EnableDlgItem(kSigned, true);
        CheckDlgButton(kSigned, text->IsSigned());
        m_list->m_nValueMode = text->IsSigned() ? 2 : 1;
    }
}

void CDynTextPropDlg::RefreshPosition()
{
    ShowPosition(m_nX, m_nY);
}

void CDynTextPropDlg::FillTypeAndGroupCombos(int width)
{
    m_picker->FillTypeAndGroupCombos(width);
}

void CDynTextPropDlg::ReloadAddressCombos()
{
    if (CTextElement* text = Text()) {
        // Width 0 marks a bit element. Setting the flag does not redraw anything by itself, hence
        // the update of the viewport.
        m_list->m_bBitElement = text->m_nWidth == 0 ? 1 : 0;
        m_list->viewport()->update();
    }
    m_picker->ReloadAddressCombos(!ShowingOnly());
}

void CDynTextPropDlg::OnAddressTableChanged()
{
    m_picker->Invalidate();
    if (Text())
        ReloadAddressCombos();
    else
        FillTypeAndGroupCombos(0);
}

void CDynTextPropDlg::FillTextList()
{
    // ResetRows deletes the rows, which would lose the scroll position, so it is saved here and
    // restored after the refill.
    const int top = m_list->verticalScrollBar()->value();
    m_list->ResetRows();
    if (CTextElement* text = Text()) {
        // The mode comes from the element and not from the list's m_nValueMode, so Load may fill
        // the list before LoadNumberMode has run.
        const int mode = ValueMode(*text);
        // Entries past the 32nd stay in the element but have no row to appear in.
        const int shown = std::min(text->GetEntryCount(), CDynTextList::kRows);
        for (int j = 0; j < shown; ++j) {
            const DynTextEntry& entry = text->m_entries[size_t(j)];
            m_list->SetCellText(j, 1, CDynTextList::FormatValue(entry.value, mode));
            m_list->SetCellText(j, 2, FromGbk(entry.text));
        }
    }
    m_list->verticalScrollBar()->setValue(top);
}

// Rewrites the value column alone, in the given mode. Stored values are not changed, and the text
// column stays as it is.
void CDynTextPropDlg::ShowValues(int mode)
{
    CTextElement* text = Text();
    if (!text)
        return;
    const int shown = std::min(text->GetEntryCount(), CDynTextList::kRows);
    for (int j = 0; j < shown; ++j)
        m_list->SetCellText(j, 1, CDynTextList::FormatValue(text->m_entries[size_t(j)].value, mode));
}

// Shows one row as the element stores it. A row without an entry is left as it is, so the bound
// check has to come before the entry is read.
void CDynTextPropDlg::SyncRow(int row)
{
    CTextElement* text = Text();
    if (!text || row < 0 || row >= std::min(text->GetEntryCount(), CDynTextList::kRows))
        return;
    const DynTextEntry& entry = text->m_entries[size_t(row)];
    m_list->SetCellText(row, 1, CDynTextList::FormatValue(entry.value, ValueMode(*text)));
    m_list->SetCellText(row, 2, FromGbk(entry.text));
}

// --- position, station, looks ---------------------------------------------------------------

void CDynTextPropDlg::OnChangePosition(bool horizontal)
{
    ChangePosition(m_nX, m_nY, horizontal);
}

void CDynTextPropDlg::OnChangeStation()
{
    CTextElement* text = Text();
    if (!text)
        return;
    // A failed read may leave the member changed, so the last good station is kept. The
    // UpdateData(false) below then puts it back into the edit box.
    const int previous = m_nStation;
    if (UpdateData(true)) {
        text->SetStation(m_nStation);
    } else {
        m_nStation = previous;
    }
    UpdateData(false);
}

// Moves the element left or up just far enough to fit the panel. One that is 40 wide at x =
// kPanelWidth - 24 goes to kPanelWidth - 40. An element larger than the panel is placed at 0, not
// at a negative position.
void CDynTextPropDlg::PullBackInside()
{
    CTextElement* text = Text();
    if (!text)
        return;
    const QSize size = text->GetSize();
    int x = text->GetPos().x();
    if (x + size.width() > kPanelWidth) {
        x = std::max(0, kPanelWidth - size.width());
        text->SetPos(x, text->GetPos().y());
        RefreshPosition();
    }
    if (text->GetPos().y() + size.height() > kPanelHeight) {
        // Uses the local x, which already holds the corrected value if the first step moved the
        // element.
        text->SetPos(x, std::max(0, kPanelHeight - size.height()));
        RefreshPosition();
    }
}

void CDynTextPropDlg::OnDoubleSize()
{
    CTextElement* text = Text();
    if (!text)
        return;
    if (IsDlgButtonChecked(kDouble)) {
        // Texts are cut before the width is measured, since double size has its own byte limit and
        // the longest remaining text sets the width. With a longest text of 6 bytes, a 48 by 16
        // element becomes 96 by 32.
        if (!text->IsDoubleSize())
            for (DynTextEntry& entry : text->m_entries)
                if (entry.text.size() > size_t(kMaxDoubleBytes))
                    entry.text = CutGbk(entry.text, size_t(kMaxDoubleBytes));
        text->SetSize(16 * LongestText(*text), 2 * text->GetSize().height());
        PullBackInside();
        text->SetDoubleSize(true);
    } else {
        // Halves both sides, so 96 by 32 goes back to 48 by 16. Texts that were cut for double
        // size stay cut.
        text->SetSize(text->GetSize().width() / 2, text->GetSize().height() / 2);
        text->SetDoubleSize(false);
    }
    // Refilled because the texts may have been shortened above.
    FillTextList();
    RefreshCanvas();
}

void CDynTextPropDlg::OnInverse()
{
    if (CTextElement* text = Text()) {
        text->SetReverse(IsDlgButtonChecked(kInverse));
        RefreshCanvas();
    }
}

// --- number mode ----------------------------------------------------------------------------

void CDynTextPropDlg::OnHexBcd()
{
    CTextElement* text = Text();
    if (!text)
        return;
    m_list->m_nValueMode = 3;
    text->SetHex(true);
    m_nMode = 0;
    EnableDlgItem(kSigned, false);
    CheckDlgButton(kSigned, false);
    // The stored values keep their decimal form: a "-1" entered as signed stays "-1" and is merely
    // shown as FFFF. OnDecimal converts it if the user goes back.
    text->SetSigned(false);
    ShowValues(3);
    RefreshCanvas();
}

void CDynTextPropDlg::OnDecimal()
{
    CTextElement* text = Text();
    if (!text)
        return;
    // A signed text is decimal already.
    if (text->IsSigned() && !text->IsHex())
        return;
    m_list->m_nValueMode = 1;
    m_nMode = 1;
    EnableDlgItem(kSigned, true);
    // Rewrites values that may still be negative from an earlier signed mode: "-1" becomes
    // "65535". Empty values stay empty, because a row without a value differs from a row with 0.
    for (DynTextEntry& entry : text->m_entries)
        if (!entry.value.empty())
            entry.value = DecimalOf(AtoiText(entry.value), false);
    // The signed box was cleared in HEX/BCD: the values are unsigned now.
    text->SetSigned(false);
    text->SetHex(false);
    ShowValues(1);
    RefreshCanvas();
}

void CDynTextPropDlg::OnSigned()
{
    CTextElement* text = Text();
    if (!text)
        return;
    const bool on = IsDlgButtonChecked(kSigned);
    // Only the flag and the display change. A stored "65535" is shown as -1 while the box is
    // checked and as 65535 again once it is cleared.
    text->SetSigned(on);
    m_list->m_nValueMode = on ? 2 : 1;
    ShowValues(on ? 2 : 1);
    RefreshCanvas();
}

// --- binding --------------------------------------------------------------------------------

void CDynTextPropDlg::OnTypeChosen(int width)
{
    CTextElement* text = Text();
    if (!text)
        return;
    m_list->m_bBitElement = width == 0 ? 1 : 0;
    m_list->viewport()->update();
    if (width != 0)
        return;
    // A bit shows rows 0 and 1 only, for the values 0 and 1.
    for (int j = 0; j < text->GetEntryCount(); ++j) {
        DynTextEntry& entry = text->m_entries[size_t(j)];
        if (j < 2) {
            entry.value = j == 0 ? "0" : "1";
        } else {
            entry.text.clear();
            entry.value.clear();
        }
    }
    FillTextList();
}

void CDynTextPropDlg::OnNameCloseUp()
{
    // Presets are applied here only if the typed name differs from the name the element is bound
    // to.
    CTextElement* text = Text();
    if (text && FromGbk(text->m_strName) != m_picker->TypeAheadState().typed)
        ApplyPresetTexts();
}

void CDynTextPropDlg::ApplyPresetTexts()
{
    ApplyPresets();
}

void CDynTextPropDlg::ApplyPresets()
{
    CTextElement* text = Text();
    CKelmTextDoc* doc = Doc();
    if (!text || !doc)
        return;
    const int address = doc->GetElementAddress(text->m_strGroup, text->m_strName, text->m_boundAt);
    const int bit = doc->GetElementBit(text->m_strGroup, text->m_strName, text->m_boundAt);
    const bool doubleSize = text->IsDoubleSize();
    // Records are matched by group, address and bit, not by name, so another name for the same
    // place finds the same table. The loop does not stop at a match: if several records fit, the
    // last one with entries replaces the others. A negative address matches nothing.
    for (const PreSetDTextRecord& rec : doc->Content().m_presetDTexts) {
        if (address < 0 || rec.address != address || rec.bit != bit || rec.groupName != text->m_strGroup)
            continue;
        // A table without values would leave the text without entries, and no width.
        const int count = std::clamp(rec.count, 0, PreSetDTextRecord::kMaxEntries);
        if (count == 0)
            continue;
        text->m_entries.clear();
        for (int i = 0; i < count; ++i) {
            std::string t = rec.texts[size_t(i)];
            // Cuts the text at its first NUL. Without one, find returns npos, the largest size_t,
            // and min keeps the full length.
            t.resize(std::min(t.size(), t.find('\0')));
            t = CutGbk(t, doubleSize ? size_t(kMaxDoubleBytes) : size_t(kMaxBytes));
            text->AddEntry(t, DecimalOf(rec.values[size_t(i)], text->IsSigned()));
        }
        const int longest = LongestText(*text);
        // A longest text of 5 bytes gives 40 by 16, or 80 by 32 at double size.
        text->SetSize(doubleSize ? 16 * longest : 8 * longest, doubleSize ? 32 : 16);
        PullBackInside();
        text->SetCurEntry(0);
    }
    // Runs even if no record matched, as do the two refreshes after it.
    PullBackInside();
    FillTextList();
    RefreshCanvas();
}

// --- the list -------------------------------------------------------------------------------

void CDynTextPropDlg::EndCellEdit()
{
    RunGuarded([this] { m_list->EndEdit(); });
}

// Turns a press into an open editor. The steps depend on their order: the bit rules come first,
// then missing entries are added so that the row exists in the element, and only then does the
// editor open.
void CDynTextPropDlg::OnLButtonDown(QPoint pt)
{
    CTextElement* text = Text();
    int c = 0;
    const int r = m_list->HitTestEx(pt, &c);
    if (r < 0 || !text)
        return;
    const bool bit = text->m_nWidth == 0;
    // 1. A bit element has texts in rows 0 and 1 and fixed values.
    if (bit && (r > 1 || c == 1))
        return;
    // 2. A value cell of a word element: rows up to it get entries.
    if (!bit && c == 1)
        while (r >= text->GetEntryCount())
            text->AddEntry("", "");
    // 3. A text cell.
    if (c == 2) {
        if (text->m_nWidth == 16 && m_list->CellText(r, 1).isEmpty())
            return;  // a value must come first
        if (r >= text->GetEntryCount()) {
            const int last = text->GetEntryCount() - 1;
            // With no entries, last and lastValue are both -1, so a press on row 1 of a bit
            // element gives -1 + (1 - -1) = 1 below. With one entry of value 0 the sum is 0 + (1 -
            // 0) = 1, so the value equals the row either way.
            const int lastValue = last >= 0 ? AtoiText(text->m_entries[size_t(last)].value) : -1;
            while (r >= text->GetEntryCount())
                text->AddEntry("", "");
            if (bit && m_list->CellText(r, 1).isEmpty()) {
                const std::string value = std::to_string(lastValue + (r - last));
                m_list->SetCellText(r, 1, CDynTextList::FormatValue(value, ValueMode(*text)));
                text->m_entries[size_t(r)].value = value;
            }
        }
        text->SetCurEntry(r);
        // The cell shows the entry's text; only a text the cell changed is taken from it.
        DynTextEntry& entry = text->m_entries[size_t(r)];
        const QString cell = m_list->CellText(r, 2);
        if (FromGbk(entry.text) != cell)
            text->SetEntry(r, ToGbk(cell), entry.value);
        RefreshCanvas();
    }
    // 4. A value cell: an invalid keystroke brings this row's value back.
    if (c == 1 && r < text->GetEntryCount())
        m_list->m_strLastValue = QString::fromStdString(text->m_entries[size_t(r)].value);
    // 5. An editor opens, unless an open edit left two equal values behind.
    if (c == 1 || c == 2) {
        if (CDynTextCellEdit* open = m_list->m_pEdit; open && text->m_nWidth == 16 && m_list->HasDuplicateValues()) {
            // Losing the focus may already end the editor. End runs once and deletes the editor
            // later, so the pointer still holds for the explicit call.
            setFocus(Qt::OtherFocusReason);
            open->End();
            return;
        }
        if (CDynTextCellEdit* edit = m_list->EditSubLabel(r, c))
            m_list->m_pEdit = edit;
    }
}

// Splits the single cell number back into column and row: 3 is the text cell of row 3, and 258 is
// the value cell of row 258 - 255 = 3. Values are upper-cased first, so "ff" is read as "FF".
void CDynTextPropDlg::OnCellTextChanged(const QString& text, int cell)
{
    if (!Text() || cell < 0)
        return;
    if (cell < CDynTextList::kValueCellOffset)
        TextCellChanged(text, cell);
    else
        ValueCellChanged(text.toUpper(), cell - CDynTextList::kValueCellOffset);
}

void CDynTextPropDlg::TextCellChanged(const QString& typed, int row)
{
    CTextElement* text = Text();
    if (row >= CDynTextList::kRows)
        return;
    CDynTextCellEdit* editor = m_list->ReportingEditor();
    const bool hasEntry = row < text->GetEntryCount();
    const std::string old = hasEntry ? text->m_entries[size_t(row)].text : std::string();
    const std::string bytes = ToGbk(typed);
    // The limit is in GBK bytes, so a Chinese character uses two. A text over the limit is refused
    // whole and the stored one returns to the editor; it is not shortened.
    const size_t limit = text->IsDoubleSize() ? size_t(kMaxDoubleBytes) : size_t(kMaxBytes);
    if (bytes.size() > limit) {
        if (editor) {
            editor->setText(FromGbk(old));
            editor->end(false);
        }
        return;
    }
    if (hasEntry) {
        // At least one text has to remain, because the width is a multiple of the longest text and
        // would otherwise drop to 0.
        bool othersHaveText = false;
        for (int j = 0; j < text->GetEntryCount(); ++j)
            if (j != row && !text->m_entries[size_t(j)].text.empty())
                othersHaveText = true;
        if (!othersHaveText && bytes.empty()) {
            // The last text cannot be emptied.
            if (editor)
                editor->setText(FromGbk(old));
            return;
        }
        text->SetEntry(row, bytes, text->m_entries[size_t(row)].value);
        // Measured again over all entries, since shortening the longest text has to narrow the
        // element as well.
        const int longest = LongestText(*text);
        text->SetSize((text->IsDoubleSize() ? 16 : 8) * longest, text->GetSize().height());
        text->SetCurEntry(row);
    }
    FinishCellEdit();
}

void CDynTextPropDlg::ValueCellChanged(const QString& typed, int row)
{
    CTextElement* text = Text();
    if (row >= CDynTextList::kRows)
        return;
    CDynTextCellEdit* editor = m_list->ReportingEditor();
    const int mode = ValueMode(*text);
    // Rows up to this one get their entries.
    while (row >= text->GetEntryCount())
        text->AddEntry("", "");
    // The reference is taken after the loop, as adding entries may move the existing ones in
    // memory.
    DynTextEntry& entry = text->m_entries[size_t(row)];
    std::string value;
    if (!CDynTextList::ParseValue(typed, mode, &value)) {
        // The previous value comes back; its own change stores it.
        if (editor) {
            editor->setText(CDynTextList::FormatValue(entry.value, mode));
            editor->end(false);
        }
        return;
    }
    // A row with a text keeps a value.
    if (!value.empty() || entry.text.empty())
        entry.value = value;
    m_list->m_strLastValue = QString::fromStdString(value);
    FinishCellEdit();
}

// Brings the position in line with the element's new width after a cell change. The position boxes
// are read first, so a position typed there is taken over too, unless the element has to be pulled
// back from the right edge.
void CDynTextPropDlg::FinishCellEdit()
{
    CTextElement* text = Text();
    // Saved because UpdateData(true) may overwrite m_nY from its edit box; the branch that pulls
    // the element back uses this earlier y.
    const int y = m_nY;
    UpdateData(true);
    const int width = text->GetSize().width();
    if (m_nX + width > kPanelWidth) {
        m_nX = std::max(0, kPanelWidth - width);
        m_nY = y;
        text->SetPos(m_nX, y);
        UpdateData(false);
    } else {
        text->SetPos(m_nX, m_nY);
    }
    RefreshCanvas();
}
