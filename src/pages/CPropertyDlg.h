#pragma once
// Base of the property pages below the canvas: a child dialog built from its template that
// edits the element bound to it (or, for the screen page, the screens). A page hears from the
// document when its element changes or is about to be freed, and when the address table
// changes.
//
// The modified flag is decided here, for every handler of every page: before the outermost
// handler the page takes what the project file would hold for its element (SavedBytes), and
// after it compares; when they differ the project is marked modified and the document reports
// the element changed. Handlers mark nothing themselves; the screen page edits through the
// document's calls, which mark by themselves.
#include "widgets/CTemplateDialog.h"

#include <functional>
#include <string>

class CElement;
class CKelmTextDoc;

class CPropertyDlg : public CTemplateDialog {
    Q_OBJECT
public:
    CPropertyDlg(int templateNumber, CKelmTextDoc* doc, QWidget* parent);

    CKelmTextDoc* Doc() const { return m_pDoc; }
    CElement* BoundElement() const { return m_pElement; }

    // Loads `element` into the page (null unbinds): a canvas click or placement. The rules of
    // loading run (ShowingOnly false) and what they change is marked.
    virtual void Bind(CElement* element);
    // Shows the bound element again after someone else changed it: no rule of loading runs.
    void ShowElement();
    // Binds `element` and shows it as it is (the download's error selection): no rule of
    // loading runs, so an empty binding stays empty and nothing is marked.
    void ShowElement(CElement* element);
    // Every control shows the bound element; while ShowingOnly() is false the rules of loading
    // (the key list's move of a taken key, the completion of an empty binding) may change it.
    virtual void LoadFromElement() {}
    // True while the page only shows what its element holds.
    bool ShowingOnly() const { return m_showOnly > 0; }
    // The X and Y fields show the bound element's position.
    virtual void RefreshPosition() {}
    // The device's address table changed: the picker pages relist it.
    virtual void OnAddressTableChanged() {}
    // Password levels changed (function-key and register pages).
    virtual void OnPasswordLevels(int maxLevel, CElement* selected, int selectedKind)
    {
        Q_UNUSED(maxLevel);
        Q_UNUSED(selected);
        Q_UNUSED(selectedKind);
    }

    // Repaints the canvas: the document reports the bound element changed (and marks the
    // project when `saved`, what the file holds changed).
    void RefreshCanvas(bool saved = false);

protected:
    template <class E> E* Element() const { return static_cast<E*>(m_pElement); }
    // What the project file would hold for the bound element: its record (empty while unbound).
    std::string SavedBytes();
    // Runs `show` with the rules of loading off.
    void ShowOnly(const std::function<void()>& show);

    void OnHandlerBegin() override;
    void OnHandlerEnd() override;
    // The page shows what the element holds again.
    void OnHandlerFailed() override;

    // The X and Y edits (1029, 1030) of an element page, as the pages check them: a position
    // that puts the element past the panel's right or bottom edge, or a negative one, puts
    // both previous values back and returns false. `x` and `y` are the page's fields; the
    // page's data exchange is read first (its outcome is not looked at).
    bool AcceptPosition(int& x, int& y, bool horizontal);
    // The up-downs of the X and Y edits (1009, 1010) step within the panel.
    void SetPositionSpinRanges();
    // The password-level list `id` of the function-key and register pages for the highest level
    // in use: "无密码" for 0, "低级" up to "高级" for 1 to 3. False (the list as it was) above 3.
    bool FillPasswordLevels(int id, int maxLevel);
    // Selects `level` in list `id`, none when the list has no such row.
    void SelectListRow(int id, int level);

    // The X or Y edit's change handler of an element page: an accepted position is written into
    // the element (repainted); the fields are shown again either way.
    void ChangePosition(int& x, int& y, bool horizontal);
    // RefreshPosition of an element page: the X and Y fields take the element's position, the
    // page is written and the canvas repainted.
    void ShowPosition(int& x, int& y);

    CElement* m_pElement = nullptr;

private:
    CKelmTextDoc* m_pDoc;
    int m_nKind;           // ElementKind of the page's elements, -1 for the screen page
    int m_committing = 0;  // the page's own change notices are not reloaded
    int m_showOnly = 0;
    CElement* m_snapElement = nullptr;
    std::string m_snapBytes;
};
