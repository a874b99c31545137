#pragma once
// Dialog 226: the panel keys that no global button uses yet; OK returns the chosen one as a
// PanelKeyCode in m_nKey. "'ALM'键" is offered only while the project has no alarm blocks.
#include "model/PanelKeys.h"
#include "model/Records.h"
#include "widgets/CTemplateDialog.h"

#include <vector>

class CKelmTextDoc;

class CGlobalKeyDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kKeyCount = kButtonKeyCount;  // PanelKeyCode 0..23

    explicit CGlobalKeyDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    // The key name of a PanelKeyCode ("" outside 0..23) and the code of a name (-1 for none).
    static QString KeyName(int code);
    static int KeyCodeOfName(const QString& name);

    int m_nKey = 5;
    // The buttons that exist already, filled by the caller.
    std::vector<GlobalButton> m_buttons;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CKelmTextDoc* m_pDoc;
};
