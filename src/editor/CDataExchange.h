#pragma once
// Reading numbers from a dialog's edits as the framework's data exchange does: a text that is
// no number, or one outside its range, shows the framework's message and fails the exchange.
#include <QString>

class CTemplateDialog;

class CDataExchange {
public:
    // The framework's messages.
    static QString NotANumberText();
    static QString RangeText(long long low, long long high);

    // The value of edit `id`; false (after the message) when it is no number or lies
    // outside low..high. *value is only written on success.
    static bool ReadInt(const CTemplateDialog& dlg, int id, long long low, long long high, long long* value);
};
