#pragma once
// While a dialog runs a document operation that reports through the document's UI: when the
// document has none, its messages are shown as message boxes over the dialog.
#include "model/IDocumentUi.h"

class CKelmTextDoc;
class QWidget;

class DialogDocumentUi : public IDocumentUi {
public:
    DialogDocumentUi(CKelmTextDoc* doc, QWidget* parent);
    ~DialogDocumentUi() override;
    DialogDocumentUi(const DialogDocumentUi&) = delete;
    DialogDocumentUi& operator=(const DialogDocumentUi&) = delete;

    void ShowMessage(int stringId) override;
    int Ask(const QString& text, int buttons) override;
    bool OpenProgress(int, int) override { return false; }
    void SetProgressRange(int, int) override {}
    void SetProgressPos(int) override {}
    void StepProgress() override {}
    void CloseProgress() override {}

private:
    CKelmTextDoc* m_pDoc;
    QWidget* m_pParent;
    bool m_bInstalled = false;
};
