#include "tables/CPasswordLevelDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/Converters.h"
#include "model/ProjectLoader.h"
#include "platform/TextCodec.h"
#include "tables/CDigitEdit.h"
#include "widgets/CDataExchange.h"

#include <QComboBox>

#include <algorithm>
#include <cstdio>

namespace {

const QString kDefaultText = QStringLiteral("7395");

bool AllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A stored text as four digits: its value held within 0..9999.
QString FourDigits(const std::string& text)
{
    const QString t = FromGbk(text);
    if (t.size() == 4 && AllDigits(t))
        return t;
    char out[8];
    std::snprintf(out, sizeof out, "%04d", std::clamp(AtoiText(text), 0, 9999));
    return QString::fromLatin1(out);
}

bool SameEntries(const std::vector<PasswordEntry>& a, const std::vector<PasswordEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PasswordEntry& x, const PasswordEntry& y) {
        return x.id == y.id && x.level == y.level && x.text == y.text;
    });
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
    FillingGuard filling(this);
    for (int r = 0; r < kRows; ++r) {
        // The first entry of each id 1..6 is its row.
        const PasswordEntry* entry = nullptr;
        if (m_pDoc)
            for (const PasswordEntry& p : m_pDoc->m_passwords)
                if (p.id == r + 1) {
                    entry = &p;
                    break;
                }
        const bool on = entry != nullptr;
        m_strPassword[r] = on ? FourDigits(entry->text) : kDefaultText;
        CheckDlgButton(kRowIds[r].check, on);
        Combo(kRowIds[r].level)->setCurrentIndex(on ? std::clamp(entry->level - 1, 0, 2) : 0);
        EnableDlgItem(kRowIds[r].edit, on);
        EnableDlgItem(kRowIds[r].level, on);
    }
    UpdateData(false);
    return true;
}

void CPasswordLevelDlg::DoDataExchange(CDataExchange& dx)
{
    for (int r = 0; r < kRows; ++r)
        dx.Text(kRowIds[r].edit, m_strPassword[r]);
}

std::vector<PasswordEntry> CPasswordLevelDlg::Entries() const
{
    std::vector<PasswordEntry> entries;
    for (int r = 0; r < kRows; ++r) {
        if (!IsDlgButtonChecked(kRowIds[r].check))
            continue;
        const int level = std::max(Combo(kRowIds[r].level)->currentIndex(), 0);
        entries.push_back({r + 1, level + 1, ToGbk(m_strPassword[r])});
    }
    return entries;
}

void CPasswordLevelDlg::OnOK()
{
    if (m_pDoc) {
        std::vector<PasswordEntry> entries = Entries();
        if (!SameEntries(entries, m_pDoc->m_passwords)) {
            int maxLevel = 0;
            for (const PasswordEntry& p : entries)
                maxLevel = std::max(maxLevel, p.level);
            m_pDoc->m_passwords = std::move(entries);
            // The level lists of the pages offer what a reopened project would offer.
            m_pDoc->m_nMaxPwdLevel = maxLevel;
            m_pDoc->SetProjModified();
            RefreshPasswordLevels(*m_pDoc);
        }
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
        if (caret > 0 && caret - 1 < text.size() && caret - 1 < digits.size())
            digits[caret - 1] = text[caret - 1];
        for (int i = std::max(caret, 0); i < digits.size(); ++i)
            digits[i] = QLatin1Char('0');
        text = digits;
        UpdateData(false);
    }
    edit->setSelection(caret, 1);
}
