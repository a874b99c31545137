/*
 * Fills a combo with the names of the panel keys still free and turns the chosen name back into
 * its code. OnInitDialog starts from the fixed list order and takes out the names of the keys in
 * m_buttons, so the caller has to fill that vector before the dialog opens. The combo holds names
 * alone, so KeyCodeOfName does the way back, both for the first entry and in OnOK.
 */
#include "tables/CGlobalKeyDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/PanelKeys.h"
#include "res/StringTable.h"

#include <QComboBox>

namespace {

constexpr int kKeyList = 1021;

// The order of the list: F1..F4, '0'..'9', the arrows, SET, ENT, +/-, CLR, ESC; ALM last.
constexpr int kListOrder[CGlobalKeyDlg::kKeyCount] = {22, 16, 10, 4, 18, 12, 6, 0, 19, 20, 14, 8,
                                                      2,  21, 11, 5, 17, 23, 1, 3, 15, 7, 13, 9};

}  // namespace

CGlobalKeyDlg::CGlobalKeyDlg(CKelmTextDoc* doc, QWidget* parent) : CTemplateDialog(226, parent), m_pDoc(doc) {}

QString CGlobalKeyDlg::KeyName(int code)
{
    const int name = KeyNameString(KeyOfButtonKey(code));
    return name ? LoadStr(name) : QString();
}

int CGlobalKeyDlg::KeyCodeOfName(const QString& name)
{
    for (int code = 0; code < kKeyCount; ++code)
        if (KeyName(code) == name)
            return code;
    return -1;
}

bool CGlobalKeyDlg::OnInitDialog()
{
    // Without a document ALM is offered too.
    const bool withAlm = !m_pDoc || m_pDoc->Content().m_alarmBlocks.empty();
    const int alm = ButtonKeyOf(panelkey::kAlm);
    QStringList names;
    for (int code : kListOrder)
        if (code != alm || withAlm)
            names << KeyName(code);
    // A code outside 0..23 names no key and takes none away.
    for (const GlobalButton& b : m_buttons)
        if (const QString used = KeyName(b.keyCode); !used.isEmpty())
            names.removeAll(used);
    ComboSetStrings(kKeyList, names);
    // With no key left the combo stays empty and m_nKey keeps the value it had.
    if (!names.isEmpty()) {
        Combo(kKeyList)->setCurrentIndex(0);
        m_nKey = KeyCodeOfName(names.front());
    }
    return true;
}

void CGlobalKeyDlg::OnOK()
{
    const QComboBox* list = Combo(kKeyList);
    if (list && list->count() > 0) {
        const int code = KeyCodeOfName(list->currentText());
        if (code >= 0)
            m_nKey = code;
    }
    EndDialog(IDOK);
}
