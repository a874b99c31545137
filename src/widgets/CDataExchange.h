#pragma once
// The data exchange of dialogs and pages, as the framework's: a dialog's DoDataExchange names
// its fields in order; writing shows each field in its control, reading takes each back and
// checks it. A text that is no number, or a value outside its range, shows the framework's
// message and ends the reading there: the fields after it are left as they were.
#include <QString>

class CTemplateDialog;

class CDataExchange {
public:
    CDataExchange(CTemplateDialog& dlg, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_dlg(dlg) {}

    const bool m_bSaveAndValidate;
    bool Failed() const { return m_failed; }

    // A whole number in edit `id`, with or without the range check low..high.
    void Int(int id, int& value);
    void Int(int id, int& value, long long low, long long high);
    // The text of edit, label or combo `id`; with a limit of `maxBytes` GBK bytes.
    void Text(int id, QString& value);
    void Text(int id, QString& value, int maxBytes);
    // Check box `id`: 1 checked, 0 not.
    void Check(int id, int& value);
    // The checked radio of the group that starts with `firstId`, -1 for none.
    void Radio(int firstId, int& value);

    // The framework's messages.
    static QString NotANumberText();
    static QString RangeText(long long low, long long high);
    static QString TooLongText(int maxBytes);

    // The value of edit `id`; false (after the message) when it is no number or lies
    // outside low..high. *value is only written on success.
    static bool ReadInt(const CTemplateDialog& dlg, int id, long long low, long long high, long long* value);

private:
    bool Reading() const { return m_bSaveAndValidate && !m_failed; }
    void Refuse(const QString& message);

    CTemplateDialog& m_dlg;
    bool m_failed = false;
};
