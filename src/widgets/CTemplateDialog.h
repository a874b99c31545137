#pragma once
// Dialogs built from the templates of res/: each control is a Qt widget at its rectangle,
// named by its control number, so that dialog classes find their controls by number.
#include "res/DialogTemplate.h"

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class CDataExchange;
class CSpinButtonCtrl;

// Pixels of a rectangle in dialog units (through DluToPixels).
QRect DluToPixels(const DlgRect& rc);
// The dialog font: "宋体" or its stand-in at the template's size, 16 pixels high at 12 points.
QFont DialogFont(const std::string& face = "宋体", int pointSize = 12);
// Makes the widgets of `tpl` as children of `host`, in template order (which is the tab order),
// sets the host's font, fixed client size and objectName (the template number). A dialog built
// as a child has the template's size but can be resized by its parent.
void BuildDialogControls(const DialogTemplate& tpl, QWidget* host);
// The child of `host` whose objectName is `id` (none for IDC_STATIC).
QWidget* FindDlgItem(const QWidget* host, int id);

class CTemplateDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode {
        Auto,  // as the template's style says
        Popup, // a window of its own
        Child, // a child widget of `parent`, as the property pages and embedded dialogs are
    };
    // Builds the template `templateNumber` (an empty dialog when it is not registered).
    explicit CTemplateDialog(int templateNumber, QWidget* parent = nullptr, Mode mode = Mode::Auto);
    // No handler runs once destruction has begun: the handlers' connections go first and the
    // controls send nothing more (a combo that is still open would report its close-up).
    ~CTemplateDialog() override;

    const DialogTemplate* Template() const { return m_template; }

    // Runs the dialog modally: OnInitDialog, then the dialog's loop; IDOK or IDCANCEL
    // (or what EndDialog was given).
    int DoModal();
    // Shows the dialog modelessly (or as a child); OnInitDialog runs first. False when no
    // template was found.
    bool Create();
    void EndDialog(int result) { done(result); }
    // Enter and Escape reach OnOK and OnCancel through these.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    // Controls by number.
    QWidget* GetDlgItem(int id) const;
    template <typename T> T* Item(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    QLabel* Static(int id) const;
    QLineEdit* Edit(int id) const;
    QPushButton* Button(int id) const;
    QCheckBox* Check(int id) const;
    QRadioButton* Radio(int id) const;
    QGroupBox* Group(int id) const;
    QComboBox* Combo(int id) const;
    QListWidget* List(int id) const;
    QTreeWidget* ListView(int id) const; // report view: one top-level item per row
    QTreeWidget* Tree(int id) const;
    QTabWidget* Tab(int id) const;
    QProgressBar* Progress(int id) const;
    CSpinButtonCtrl* Spin(int id) const;

    // The familiar item operations.
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value);
    // The decimal value of the item's text; *ok false (and 0) when it is no number.
    int GetDlgItemInt(int id, bool* ok = nullptr) const;
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    // Checks `check` and clears every other radio of the group that holds it.
    void CheckRadioButton(int first, int last, int check);
    // The number of the checked radio among first..last in template order, 0 when none.
    int GetCheckedRadioButton(int first, int last) const;
    // The index of the checked radio of the group that starts with `firstId`, -1 when none.
    int GetRadioIndex(int firstId) const;
    // Checks radio `index` of that group; -1 clears them all.
    void SetRadioIndex(int firstId, int index);
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    // Adds an entry as a combo does: at its sorted place when the template sorts the combo,
    // else at the end. Returns its index.
    int ComboAddString(int id, const QString& text);
    // Replaces the entries by `texts` in one call (sorted when the template sorts the combo),
    // none selected.
    void ComboSetStrings(int id, const QStringList& texts);

    // The data exchange: DoDataExchange moves the dialog's fields into its controls (save false)
    // or reads and checks them (save true), stopping at the first refusal with the message.
    // Returns false when a field was refused. No change handler runs while it works.
    bool UpdateData(bool save = true);
    // True while the dialog fills its own controls (an exchange, a FillingGuard): the change
    // notifications of its controls are not delivered then.
    bool IsFilling() const { return m_filling > 0; }
    class FillingGuard {
    public:
        explicit FillingGuard(CTemplateDialog* dlg) : m_dlg(dlg) { ++m_dlg->m_filling; }
        ~FillingGuard() { --m_dlg->m_filling; }
        FillingGuard(const FillingGuard&) = delete;
        FillingGuard& operator=(const FillingGuard&) = delete;

    private:
        CTemplateDialog* m_dlg;
    };

    // Change notifications of the dialog's controls, withheld while it fills them. An edit
    // reports every change of its text (typing, a spin button's step, a text set directly); a
    // button its clicks; a combo the rows the user chooses.
    void OnEditChange(int id, std::function<void()> handler);
    void OnClicked(int id, std::function<void()> handler);
    void OnSelChange(int id, std::function<void()> handler);
    // An up-down control whose edit the dialog steps itself: every press reaches `handler` with
    // its direction (+1 up, -1 down) and the control keeps its own position. With `emptyRange`
    // the control gets the range 0..0, so that it reports presses in both directions.
    void OnSpinPress(int spinId, std::function<void(int delta)> handler, bool emptyRange = true);
    // Runs a handler of the dialog's own; an exception it throws is logged and goes no further.
    // The outermost of nested handlers is framed by OnHandlerBegin and OnHandlerEnd.
    void RunGuarded(const std::function<void()>& handler);
    // The context of every handler connection: it is deleted first when the dialog is
    // destroyed, so that a helper's connections to the controls end with the dialog's own.
    QObject* HandlerContext() const { return m_handlerContext; }

    // Puts `widget` in place of control `id` (its geometry, name, font, state and tab position);
    // the old widget is deleted. For controls of a class of their own.
    template <typename T> T* Subclass(int id, T* widget) { ReplaceItem(id, widget); return widget; }

protected:
    // Called once before the dialog is first shown; false puts the focus nowhere special.
    virtual bool OnInitDialog() { return true; }
    // IDOK and Enter; the default ends a dialog of its own window with IDOK.
    virtual void OnOK() { if (!m_child) EndDialog(IDOK); }
    // IDCANCEL, Escape and closing the window; the default ends a dialog of its own window with IDCANCEL.
    virtual void OnCancel() { if (!m_child) EndDialog(IDCANCEL); }
    // A push button other than IDOK and IDCANCEL was clicked.
    virtual void OnCommand(int id) { Q_UNUSED(id); }
    // The fields of the dialog in their exchange order (see UpdateData).
    virtual void DoDataExchange(CDataExchange& dx) { Q_UNUSED(dx); }

    void showEvent(QShowEvent* event) override;
    // Before and after the outermost handler (also when it threw).
    virtual void OnHandlerBegin() {}
    virtual void OnHandlerEnd() {}
    // A handler stopped by an exception, perhaps half-way: the dialog may show its state again.
    virtual void OnHandlerFailed() {}

private:
    void InitOnce();
    void ReplaceItem(int id, QWidget* widget);
    QButtonGroup* RadioGroupOf(int firstId) const;

    int m_number;
    const DialogTemplate* m_template;
    bool m_child = false;
    bool m_initDone = false;
    int m_filling = 0;
    int m_handlerDepth = 0;
    QObject* m_handlerContext;
};
