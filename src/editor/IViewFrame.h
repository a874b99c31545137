#pragma once
// What the view needs of its main frame: the project tree's screen items, the tree's own
// screen commands, and the frame members that New, Save and Open read or reset.
// The main frame implements it and hands itself to CKelmTextView::SetFrame.
#include <QString>

class IViewFrame {
public:
    virtual ~IViewFrame() = default;

    // The two root items "画面" and "地址表" turn from grey to black (the first New).
    virtual void TreeSetRootsBlack() = 0;
    // Inserts a screen item (data number + 9) under "画面" as its `position`-th child
    // (0 the first), selects it and records its text as the tree's last clicked text.
    virtual void TreeInsertScreen(int number, const QString& text, int position) = 0;
    virtual void TreeSetScreenText(int number, const QString& text) = 0;
    // Selects the item of screen `number` without switching screens; false when there is none.
    virtual bool TreeSelectScreen(int number) = 0;
    // Removes every item under "画面".
    virtual void TreeRemoveScreens() = 0;
    // New: the tree shows the new project's one screen (data 10, named `text`) and keeps its
    // last clicked text. The first New inserts the item last and selects it; a later New keeps
    // the last item only, selected when others were deleted before it.
    virtual void TreeShowNewProject(const QString& text, bool firstNew)
    {
        if (!firstNew)
            TreeRemoveScreens();
        TreeInsertScreen(1, text, 0);
    }

    // The tree's delete-screen (61207) and screen-attributes (61209) handlers, which the
    // view's commands 32791 and 32800 run.
    virtual void OnDeleteScreen() = 0;
    virtual void OnScreenAttributes() = 0;

    // m_nAddressMode: 1 elements bound by group and element names, 0 plain addresses.
    virtual int AddressMode() const = 0;
    virtual void SetAddressMode(int mode) = 0;
    // m_nGlyphCount = 0 and every byte of m_glyphChars = 0.
    virtual void ClearGlyphTable() = 0;
};
