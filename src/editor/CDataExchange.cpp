/*
 * Trims and parses the text of a dialog edit, then checks its limits; the first failure shows its
 * message and ends the read.
 */
#include "editor/CDataExchange.h"

#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"

QString CDataExchange::NotANumberText()
{
    return QStringLiteral("请输入一个整数。");
}

QString CDataExchange::RangeText(long long low, long long high)
{
    return QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(low).arg(high);
}

bool CDataExchange::ReadInt(const CTemplateDialog& dlg, int id, long long low, long long high, long long* value)
{
    const QString text = dlg.GetDlgItemText(id).trimmed();
    bool ok = false;
    // Empty text, "12a" or a number too large for long long fails here, not at the range check.
    const long long v = text.toLongLong(&ok);
    if (!ok) {
        ShowMessage(NotANumberText());
        return false;
    }
    if (v < low || v > high) {
        ShowMessage(RangeText(low, high));
        return false;
    }
    *value = v;
    return true;
}
