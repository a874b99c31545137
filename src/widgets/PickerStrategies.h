#pragma once
// What differs between the families of places that use the binding picker: the property pages
// (and the preset editors), the lamp page, the register copies, and the two places whose typed
// name waits for the close-up (the global-button editor and the system settings). The core
// (CAddressPicker) asks its strategy at the few steps where they differ.
#include <QStringList>

#include <memory>
#include <string>

class CAddressPicker;
struct AddrGroup;
struct TypeAhead;

class PickerStrategy {
public:
    virtual ~PickerStrategy() = default;

    // The type list for `width`; and the name box after the lists were rebuilt, for the first
    // group of the width (null when there is none).
    virtual QStringList TypeTexts(int width) const;
    virtual QStringList FirstNames(const AddrGroup* first) const;
    // After the lists were rebuilt over a bound record, with the group names they show.
    virtual void ListsFilled(CAddressPicker&, const QStringList& /*groups*/) {}
    // Reloading completes an empty name also where the binding has no group.
    virtual bool CompletesNameWithoutGroup() const { return false; }
    // The name box holds the whole group at all times.
    virtual bool KeepsFullList() const { return false; }

    // A group chosen: 61405 for "N" and "S" with "NF5-232.dll"; the same group chosen again
    // starts over; a group without elements keeps the name, or empties the box; a new group
    // sets the address text to "0".
    virtual bool WarnsNf5() const { return false; }
    virtual bool RestartsOnSameGroup() const { return false; }
    virtual bool KeepsNameWithoutItems() const { return false; }
    virtual bool EmptiesBoxWithoutItems() const { return false; }
    virtual bool ResetsAddress() const { return false; }

    // The name that waits for the close-up: set to the bound name after each step.
    virtual void Stage(const std::string&) {}

    // The list opens.
    virtual void Opening(CAddressPicker& p);
    // A name of the group was typed (row `row` of `g`): commits or stages it. False when
    // refused; the box then shows the bound name again.
    virtual bool Typed(CAddressPicker& p, const AddrGroup* g, int row);
    // The type-ahead opened the list (`opened`), or typed into the open list.
    virtual void TypedOpen(TypeAhead& ta, bool opened) const;

    // The close-up: whether it acts with no row selected; the row it takes (-1 for none);
    // what it does with it (true when a name was taken); whether the typed-open flag ends.
    virtual bool ClosesUpWithoutRow(const TypeAhead&) const { return false; }
    virtual int RowTaken(CAddressPicker& p, int row);
    virtual bool CloseUp(CAddressPicker& p, int take);
    virtual bool EndsTypedOpen(int /*row*/, int /*take*/) const { return true; }

protected:
    // The close-up over a typed text it does not take, and over a text not typed.
    virtual void RefusedText(CAddressPicker& p);
    virtual void Untyped(CAddressPicker&) {}
};

// The property pages of the function key, register, dynamic text and the charts, and the preset
// editors: the box holds the bound name; an exact typed name is committed at once and opens the
// list; the close-up takes the row of the typed name.
class PagePicker : public PickerStrategy {
public:
    enum class TypeList { ByWidth, WordsOnly, BitAnd16 };

    static std::unique_ptr<PickerStrategy> FunctionKey();
    static std::unique_ptr<PickerStrategy> Register();  // also the charts
    static std::unique_ptr<PickerStrategy> DynamicText();
    static std::unique_ptr<PickerStrategy> Preset();

    QStringList TypeTexts(int width) const override;
    QStringList FirstNames(const AddrGroup* first) const override;
    bool CompletesNameWithoutGroup() const override { return m_completesName; }
    bool WarnsNf5() const override { return m_functionKey; }
    bool KeepsNameWithoutItems() const override { return !m_functionKey; }
    bool EmptiesBoxWithoutItems() const override { return m_preset; }
    bool ResetsAddress() const override { return true; }

protected:
    void RefusedText(CAddressPicker& p) override;

private:
    TypeList m_types = TypeList::ByWidth;
    bool m_functionKey = false;    // "TN-A" and "TN-B" offer "0" first; the NF5 warning
    bool m_completesName = false;  // the dynamic text
    bool m_keepsText = false;      // the dynamic text: a typed text the close-up refuses stays
    bool m_preset = false;
};

// The lamp: bits only, "TN-B" offers "0" after its first element, a typed name is stored with
// no count rule and never marks the list as opened by typing, and the close-up takes the row
// of the typed name whether typing opened the list or not.
class LampPicker : public PickerStrategy {
public:
    QStringList TypeTexts(int width) const override;
    QStringList FirstNames(const AddrGroup* first) const override;
    bool CompletesNameWithoutGroup() const override { return true; }
    bool WarnsNf5() const override { return true; }
    bool KeepsNameWithoutItems() const override { return true; }
    bool Typed(CAddressPicker& p, const AddrGroup* g, int row) override;
    void TypedOpen(TypeAhead& ta, bool opened) const override;
    bool CloseUp(CAddressPicker& p, int take) override;
};

// The register copies' source and target and the target dialog: the box always holds the
// group's names (choosing selects a row, opening refills nothing), the type-ahead selects its
// row before it opens the list, the close-up also takes a typed text that is the committed
// name, and a group chosen again starts over at its first element.
class CopyRegisterPicker : public PickerStrategy {
public:
    static std::unique_ptr<PickerStrategy> Source();
    static std::unique_ptr<PickerStrategy> Target();        // the editor's target row
    static std::unique_ptr<PickerStrategy> TargetDialog();  // the dialog of a new target

    bool KeepsFullList() const override { return true; }
    bool RestartsOnSameGroup() const override { return true; }
    bool KeepsNameWithoutItems() const override { return m_keepsName; }
    void Opening(CAddressPicker& p) override;
    int RowTaken(CAddressPicker& p, int row) override;

protected:
    void RefusedText(CAddressPicker& p) override;

private:
    CopyRegisterPicker(bool keepsName, bool selectsName, bool restoresText)
        : m_keepsName(keepsName), m_selectsName(selectsName), m_restoresText(restoresText)
    {
    }
    // A typed text the close-up does not take: the committed name's row is selected, and the
    // committed name put back in the text.
    bool m_keepsName, m_selectsName, m_restoresText;
};

// A typed name of the group waits (staged) for the close-up or a selection change, and the list
// opens on it while it waits.
class StagedNamePicker : public PickerStrategy {
public:
    void Stage(const std::string& name) override { m_staged = name; }
    void Opening(CAddressPicker& p) override;
    bool Typed(CAddressPicker& p, const AddrGroup* g, int row) override;

protected:
    StagedNamePicker() : m_staged(m_ownStaged) {}
    explicit StagedNamePicker(std::string& staged) : m_staged(staged) {}

    std::string m_ownStaged;
    std::string& m_staged;
};

// The global-button editor: the staged name is the editor's element field; the close-up also
// takes a typed text that is the staged name, and puts the committed name back when typing did
// not open the list; opening selects the first row when the name is not listed; typing always
// marks the list as opened by typing; rebuilding the lists takes the type, group and first name
// they show.
class GlobalButtonPicker : public StagedNamePicker {
public:
    explicit GlobalButtonPicker(std::string& staged) : StagedNamePicker(staged) {}

    void ListsFilled(CAddressPicker& p, const QStringList& groups) override;
    bool WarnsNf5() const override { return true; }
    bool EmptiesBoxWithoutItems() const override { return true; }
    void Opening(CAddressPicker& p) override;
    void TypedOpen(TypeAhead& ta, bool opened) const override;
    int RowTaken(CAddressPicker& p, int row) override;

protected:
    void Untyped(CAddressPicker& p) override;
};

// The system settings' control element: opening first takes the selected row's text as the
// name; the close-up after typing acts also with no row selected, and one that takes nothing
// with a row selected keeps the typed-open flag.
class SystemSettingsPicker : public StagedNamePicker {
public:

    bool KeepsNameWithoutItems() const override { return true; }
    void Opening(CAddressPicker& p) override;
    bool ClosesUpWithoutRow(const TypeAhead& ta) const override;
    bool EndsTypedOpen(int row, int take) const override { return take >= 0 || row < 0; }
};
