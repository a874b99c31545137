#pragma once
// The editor's side of the document's upward calls: messages through the message-box helper,
// the view's progress dialog, the main frame's tree, and the canvas and pages of the view.
#include "model/IDocumentUi.h"
#include "model/IProjectViewUi.h"

class CKelmTextView;

class CViewUi : public IDocumentUi, public IProjectViewUi {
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
    void TreeInsertScreen(int number, const QString& text, int position) override;
    void TreeSetScreenText(int number, const QString& text) override;
    bool TreeSelectScreen(int number) override;

    // IProjectViewUi
    void SetAddressMode(int mode) override;
    void ClearCanvasFileFlag() override;
    void InvalidateCanvas() override;
    void UpdateAllViews() override;
    void TreeRemoveScreens() override;
    void FillTypeAndGroupCombos(Page page, int width) override;
    void ReloadAddressCombos(Page page, CElement* element) override;
    void RelistGroups(Page page, CElement* element, int width) override;
    void PointPage(Page page, CElement* element) override;
    void RebindVisiblePage() override;
    void RefreshPasswordCombos(int maxLevel, CElement* selected, int selectedKind) override;
    void ShowScreenPage(const ScreenRecord& screen) override;
    void ShowOnlyScreenPage() override;
    bool HasCanvas() override;
    void RunNewScreenDialog() override;
    bool RunCopyScreenDialog(int source, int* target) override;

private:
    CKelmTextView* m_pView;
};
