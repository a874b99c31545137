/*
 * Shows the document's passwords in six rows, keeps each row text at four digits while it is typed
 * in, and merges the rows back on OK. OnInitDialog records in m_shown what each row displayed and
 * which entry it came from; Entries compares the rows with that record, so that only real edits
 * reach the stored entries. m_strPassword carries the row texts between the edits and the code
 * through UpdateData, while levels and check marks are read from the controls directly. The
 * document changes only in OnOK.
 */
#include "tables/CPasswordLevelDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/Converters.h"
#include "model/ProjectLoader.h"
#include "platform/TextCodec.h"
#include "tables/CDigitEdit.h"
#include "widgets/CDataExchange.h"

#include <QComboBox>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <tuple>

namespace {

const QString kDefaultText = QStringLiteral("7395");

bool AllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A stored text as four digits: its value held within 0..9999.
QString FourDigits(const std::string& text)
{
    // Four digits pass unchanged; other text goes through its number: "42" gives "0042", "12345"
    // gives "9999" and a negative number "0000".
    const QString t = FromGbk(text);
    if (t.size() == 4 && AllDigits(t))
        return t;
    char out[8];
    std::snprintf(out, sizeof out, "%04d", std::clamp(AtoiText(text), 0, 9999));
    return QString::fromLatin1(out);
}

// What the project file holds of an entry: id and level bytes, the number as 16 bits.
auto SavedForm(const PasswordEntry& p)
{
    // Entries that differ only beyond these widths count as equal: the texts "42" and "0042", or
    // the ids 1 and 257.
    return std::make_tuple(std::uint8_t(p.id), std::uint8_t(p.level), std::uint16_t(AtoiText(p.text)));
}

bool SameEntries(const std::vector<PasswordEntry>& a, const std::vector<PasswordEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PasswordEntry& x, const PasswordEntry& y) { return SavedForm(x) == SavedForm(y); });
}

}  // namespace

CPasswordLevelDlg::CPasswordLevelDlg(CKelmTextDoc* doc, QWidget* parent) : CTemplateDialog(209, parent), m_pDoc(doc)
{
    for (int r = 0; r < kRows; ++r) {
        m_strPassword[r] = kDefaultText;
        m_edits[r] = Subclass(kRowIds[r].edit, new CDigitEdit(this));
        OnClicked(kRowIds[r].check, [this, r] { OnCheckRow(r); });
        OnEditChange(kRowIds[r].edit, [this, r] { OnChangePassword(r); });
    }
}


bool CPasswordLevelDlg::OnInitDialog()
{
    static const std::vector<PasswordEntry> kNone;
    const std::vector<PasswordEntry>& passwords = m_pDoc ? m_pDoc->Content().m_passwords : kNone;
    FillingGuard filling(this);
    for (int r = 0; r < kRows; ++r) {
        Shown& shown = m_shown[r];
        shown = Shown();
        // The first entry of each id 1..6 is its row.
        for (size_t i = 0; i < passwords.size() && shown.entry < 0; ++i)
            if (passwords[i].id == r + 1)
                shown.entry = int(i);
        const PasswordEntry* entry = shown.entry < 0 ? nullptr : &passwords[size_t(shown.entry)];
        shown.on = entry != nullptr;
        shown.text = entry ? FourDigits(entry->text) : kDefaultText;
        // Stored levels count from 1 and the combo from 0; a stored level 7 shows as index 2.
        shown.level = entry ? std::clamp(entry->level - 1, 0, 2) : 0;
        m_strPassword[r] = shown.text;
        CheckDlgButton(kRowIds[r].check, shown.on);
        Combo(kRowIds[r].level)->setCurrentIndex(shown.level);
        EnableDlgItem(kRowIds[r].edit, shown.on);
        EnableDlgItem(kRowIds[r].level, shown.on);
    }
    UpdateData(false);
    return true;
}

void CPasswordLevelDlg::DoDataExchange(CDataExchange& dx)
{
    for (int r = 0; r < kRows; ++r)
        dx.Text(kRowIds[r].edit, m_strPassword[r]);
}

bool CPasswordLevelDlg::RowOn(int row) const { return IsDlgButtonChecked(kRowIds[row].check); }

int CPasswordLevelDlg::RowLevel(int row) const { return std::max(Combo(kRowIds[row].level)->currentIndex(), 0); }

std::vector<PasswordEntry> CPasswordLevelDlg::Entries() const
{
    std::vector<PasswordEntry> entries = m_pDoc ? m_pDoc->Content().m_passwords : std::vector<PasswordEntry>();
    // Entries are marked here and left out at the end, because erasing one at once would shift the
    // indices that the later rows hold in shown.entry.
    std::vector<bool> dropped(entries.size(), false);
    std::vector<PasswordEntry> added;
    for (int r = 0; r < kRows; ++r) {
        const Shown& shown = m_shown[r];
        const bool on = RowOn(r);
        const bool known = shown.entry >= 0 && size_t(shown.entry) < entries.size();
        if (known && !on) {
            dropped[size_t(shown.entry)] = true;
        } else if (known) {
            // What was only shown (a text held to four digits, a level held to the list) stays.
            PasswordEntry& e = entries[size_t(shown.entry)];
            // An entry "12345" is shown as "9999"; while the row still reads "9999" the entry
            // keeps "12345".
            if (m_strPassword[r] != shown.text)
                e.text = ToGbk(m_strPassword[r]);
            if (RowLevel(r) != shown.level)
                e.level = RowLevel(r) + 1;
        } else if (on) {
            added.push_back({r + 1, RowLevel(r) + 1, ToGbk(m_strPassword[r])});
        }
    }
    std::vector<PasswordEntry> kept;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!dropped[i])
            kept.push_back(std::move(entries[i]));
    kept.insert(kept.end(), added.begin(), added.end());
    return kept;
}

void CPasswordLevelDlg::OnOK()
{
    if (m_pDoc) {
        std::vector<PasswordEntry> entries = Entries();
        // The comparison is an argument, so it is done before the callback moves entries away.
        m_pDoc->ApplyEdit(CDocumentEvents::Part::Passwords, !SameEntries(entries, m_pDoc->Content().m_passwords),
                          CKelmTextDoc::ChangeRule::FileBytes, [&](ProjectContent& c) {
            // The level lists of the pages offer what a reopened project would offer.
            int maxLevel = 0;
            // Entries that no row shows count as well; an empty list gives 0.
            for (const PasswordEntry& p : entries)
                maxLevel = std::max(maxLevel, p.level);
            c.m_passwords = std::move(entries);
            c.m_nMaxPwdLevel = maxLevel;
            RefreshPasswordLevels(*m_pDoc);
        });
    }
    EndDialog(IDOK);
}

void CPasswordLevelDlg::OnCheckRow(int row)
{
    const bool on = IsDlgButtonChecked(kRowIds[row].check);
    EnableDlgItem(kRowIds[row].edit, on);
    EnableDlgItem(kRowIds[row].level, on);
    if (on)
        return;
    // A row switched off loses its edits: switched on again before OK, it starts from the default
    // text and the first level, and Entries writes these into the old entry where they differ from
    // what was shown.
    m_strPassword[row] = kDefaultText;
    Combo(kRowIds[row].level)->setCurrentIndex(0);
    UpdateData(false);
}

void CPasswordLevelDlg::OnChangePassword(int row)
{
    CDigitEdit* edit = m_edits[row];
    const QString previous = m_strPassword[row];
    const int caret = edit->cursorPosition();
    if (!UpdateData(true))
        return;
    QString& text = m_strPassword[row];
    if (!AllDigits(text)) {
        text = previous;
        UpdateData(false);
        return;
    }
    if (text.size() < 4) {
        // Work on the places of the previous text: the digit before the caret is the one just
        // typed (or kept), every place from the caret on becomes 0.
        QString digits = previous.leftJustified(4, QLatin1Char('0'), true);
        // With "7395" before, selecting "39" and typing 4 leaves "745" with the caret at 2: place
        // 1 takes the 4, places 2 and 3 become 0, and the result is "7400". An emptied edit passes
        // AllDigits and becomes "0000".
        if (caret > 0 && caret - 1 < text.size() && caret - 1 < digits.size())
            digits[caret - 1] = text[caret - 1];
        for (int i = std::max(caret, 0); i < digits.size(); ++i)
            digits[i] = QLatin1Char('0');
        text = digits;
        UpdateData(false);
    }
    // The digit after the caret is selected so that the next one typed replaces it and the length
    // stays four. The caret was saved above because setting the text moves it.
    edit->setSelection(caret, 1);
}
