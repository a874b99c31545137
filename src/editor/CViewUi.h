#pragma once
// The editor's answers to the document: messages through the message-box helper and the
// view's progress dialog.
#include "model/IDocumentUi.h"

class CKelmTextView;

class CViewUi : public IDocumentUi {
public:
    explicit CViewUi(CKelmTextView* view) : m_pView(view) {}

    // IDocumentUi
    void ShowMessage(int stringId) override;
    int Ask(const QString& text, int buttons) override;
    bool OpenProgress(int titleId, int textId) override;
    void SetProgressRange(int low, int high) override;
    void SetProgressPos(int pos) override;
    void StepProgress() override;
    void CloseProgress() override;

private:
    CKelmTextView* m_pView;
};
