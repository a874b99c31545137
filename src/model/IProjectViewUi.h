#pragma once
// What the project file, the screen commands and the re-binding ask of the view, the
// canvas, the tree and the property pages beyond IDocumentUi. The editor's object behind
// CKelmTextDoc::Ui() implements it as well; the model finds it with dynamic_cast and stays
// silent without it.
#include <QString>

class CKelmTextDoc;
class CElement;
struct ScreenRecord;

class IProjectViewUi {
public:
    // Picker pages, in the order the device dialog refills them.
    enum Page { PAGE_FUNCKEY, PAGE_BARGRAPH, PAGE_DYNTEXT, PAGE_LAMP, PAGE_REGISTER, PAGE_LINECHART, PAGE_STATICTEXT };

    virtual ~IProjectViewUi() = default;

    // The main frame's address mode, set from the header of a project that was read.
    virtual void SetAddressMode(int mode) = 0;
    // A project whose canvas byte is 0 clears the canvas's m_nFileFlag.
    virtual void ClearCanvasFileFlag() = 0;
    virtual void InvalidateCanvas() = 0;
    // UpdateAllViews(NULL).
    virtual void UpdateAllViews() = 0;

    // Removes every screen item under the root "画面" (before a read project's items go in).
    virtual void TreeRemoveScreens() = 0;

    // FillTypeAndGroupCombos of a picker page from the document's address table
    // (width ignored by the lamp page).
    virtual void FillTypeAndGroupCombos(Page page, int width) = 0;
    // Points the page at the element and runs its ReloadAddressCombos.
    virtual void ReloadAddressCombos(Page page, CElement* element) = 0;
    // Points the page at the element and relists its groups of `width`, keeping the selection.
    virtual void RelistGroups(Page page, CElement* element, int width) = 0;
    // Points a page at an element without touching its lists (the static-text page).
    virtual void PointPage(Page page, CElement* element) = 0;
    // After a re-binding: bind the page that is shown to the element it shows again.
    virtual void RebindVisiblePage() = 0;

    // Password-level combos (1207) of the function-key and register pages refilled for
    // m_nMaxPwdLevel 0..3, and the selected element's level shown when it is a key or a register.
    virtual void RefreshPasswordCombos(int maxLevel, CElement* selected, int selectedKind) = 0;

    // The screen page shows `screen` ("画面号:" and its number, description, targets, port).
    virtual void ShowScreenPage(const ScreenRecord& screen) = 0;
    // Hides every element page and shows the screen page.
    virtual void ShowOnlyScreenPage() = 0;

    // Whether the view has its canvas (the screen commands are enabled then).
    virtual bool HasCanvas() = 0;
    // The new-screen dialog (158), run modally; its OK inserts the screen.
    virtual void RunNewScreenDialog() = 0;
    // The copy-screen dialog (159) with the source number; true on OK with the target in *target.
    virtual bool RunCopyScreenDialog(int source, int* target) = 0;
};

// The view interface behind the document's UI, or null.
IProjectViewUi* ProjectViewUi(const CKelmTextDoc& doc);
