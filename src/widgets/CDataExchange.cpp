/*
 * Moves values between a dialog's controls and its variables, in the direction m_bSaveAndValidate
 * gives. When reading, the first refused value sets m_failed through Refuse, and Reading() then
 * turns the later calls into no-ops, so the order of the calls decides which message the user
 * sees. ReadInt stands apart: it checks a single edit without an exchange.
 */
#include "widgets/CDataExchange.h"

#include "platform/TextCodec.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <climits>

QString CDataExchange::NotANumberText()
{
    return QStringLiteral("请输入一个整数。");
}

QString CDataExchange::RangeText(long long low, long long high)
{
    return QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(low).arg(high);
}

QString CDataExchange::TooLongText(int maxBytes)
{
    return QStringLiteral("请输入不超过 %1 个字符。").arg(maxBytes);
}

bool CDataExchange::ReadInt(const CTemplateDialog& dlg, int id, long long low, long long high, long long* value)
{
    const QString text = dlg.GetDlgItemText(id).trimmed();
    bool ok = false;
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

// The flag is set before the message is shown, so the exchange already counts as failed while the
// message is open.
void CDataExchange::Refuse(const QString& message)
{
    m_failed = true;
    ShowMessage(message);
}

void CDataExchange::Int(int id, int& value)
{
    Int(id, value, INT_MIN, INT_MAX);
}

void CDataExchange::Int(int id, int& value, long long low, long long high)
{
    if (!m_bSaveAndValidate) {
        m_dlg.SetDlgItemText(id, QString::number(value));
        return;
    }
    if (!Reading())
        return;
    bool ok = false;
    const long long v = m_dlg.GetDlgItemText(id).trimmed().toLongLong(&ok);
    // A number too large for int counts as no number, before the range is looked at: 3000000000
    // gets NotANumberText whatever low and high are. The cast below therefore loses nothing.
    if (!ok || v < INT_MIN || v > INT_MAX) {
        Refuse(NotANumberText());
        return;
    }
    if (v < low || v > high) {
        Refuse(RangeText(low, high));
        return;
    }
    value = int(v);
}

void CDataExchange::Text(int id, QString& value)
{
    Text(id, value, -1);
}

void CDataExchange::Text(int id, QString& value, int maxBytes)
{
    if (!m_bSaveAndValidate) {
        m_dlg.SetDlgItemText(id, value);
        return;
    }
    if (!Reading())
        return;
    const QString text = m_dlg.GetDlgItemText(id);
    // The field takes the control's text before it is judged, as the framework's does.
    value = text;
    // A negative limit means none. The length is counted in GBK bytes, so two Chinese characters
    // use up 4.
    if (maxBytes >= 0 && GbkLength(text) > maxBytes)
        Refuse(TooLongText(maxBytes));
}

void CDataExchange::Check(int id, int& value)
{
    if (!m_bSaveAndValidate)
        m_dlg.CheckDlgButton(id, value != 0);
    else if (Reading())
        value = m_dlg.IsDlgButtonChecked(id) ? 1 : 0;
}

void CDataExchange::Radio(int firstId, int& value)
{
    if (!m_bSaveAndValidate)
        m_dlg.SetRadioIndex(firstId, value);
    else if (Reading())
        value = m_dlg.GetRadioIndex(firstId);
}

