#pragma once
// A function-key page bound to keys of a document with a small address table, driven as the
// user drives it: text into edits, clicks on buttons, rows chosen in combos. Messages are
// answered with OK and recorded.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "SavedBytes.h"
#include "pages/CFuncKeyPropDlg.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace pagefx {

inline AddrGroup Group(const char* name, int width, int coilCmds, std::vector<AddrItem> items)
{
    AddrGroup g;
    g.name = name;
    g.width = width;
    g.hasCoilCmds = coilCmds;
    g.items = std::move(items);
    return g;
}

// Bit groups X (coil commands) and M (none), 16-bit groups D (coil commands; D2 and D9 have no
// next register) and N (no elements), 32-bit group R.
inline std::vector<AddrGroup> Table()
{
    return {
        Group("X", 0, 1, {{"X0", 0, 0}, {"X1", 1, 0}}),
        Group("M", 0, 0, {{"M0", 0, 0}, {"M1", 0, 1}}),
        Group("D", 16, 1, {{"D0", 0, 0}, {"D1", 1, 0}, {"D2", 2, 0}, {"D9", 9, 0}}),
        Group("N", 16, 0, {}),
        Group("R", 32, 0, {{"R0", 0, 0}, {"R2", 2, 0}}),
    };
}

// What a key starts with; the defaults are a set-coil key on X0.
struct KeySetup {
    int kind = KindOf(KeyFunction::SetCoil);
    int action = RadioOf(CoilAction::On);
    std::string group = "X";
    std::string name = "X0";
    int width = 0;
    int count = 1;
    int format = 1;
    int value = 0;
    int step = 1;
    int limit = 0;
    int station = 1;
    int target = 1;
    int code = 0;
    int x = 0, y = 0, cx = 16, cy = 16;
};

inline KeySetup Register(int format, int count = 1, const char* name = "D0", int kind = KindOf(KeyFunction::SetRegister))
{
    KeySetup s;
    s.kind = kind;
    s.group = "D";
    s.name = name;
    s.width = 16;
    s.count = count;
    s.format = format;
    return s;
}

inline KeySetup Stepping(int format, int count = 1, const char* name = "D0", int kind = KindOf(KeyFunction::Increment))
{
    return Register(format, count, name, kind);
}

class KeyPageTest : public ::testing::Test {
protected:
    KeyPageTest()
    {
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = Table();
        page = std::make_unique<CFuncKeyPropDlg>(&doc, nullptr);
        page->Create();
    }

    CFuncKeyElement* NewKey(const KeySetup& s)
    {
        auto* key = new CFuncKeyElement;
        key->SetFunctionKind(s.kind);
        key->SetCoilAction(s.action);
        key->m_strGroup = s.group;
        key->m_strName = s.name;
        key->m_nWidth = s.width;
        key->m_strType = LoadStrGbk(s.width == 0 ? 61298 : s.width == 16 ? 61299 : 61300);
        key->m_nRegCount = s.count;
        key->SetFormat(s.format);
        key->m_nValue = s.value;
        key->m_nStep = s.step;
        key->m_nLimit = s.limit;
        key->SetStation(s.station);
        key->m_nTargetScreen = s.target;
        key->SetKeyCode(s.code);
        key->SetPos(s.x, s.y);
        key->SetSize(s.cx, s.cy);
        doc.AddElement({ELEM_FUNCKEY, key});
        return key;
    }

    // Binds `key`; the project counts as saved afterwards.
    CFuncKeyElement* Bind(CFuncKeyElement* key)
    {
        page->Bind(key);
        doc.SetProjModified(false);
        messages.clear();
        return key;
    }
    // A new key of the screen, bound.
    CFuncKeyElement* Load(const KeySetup& s) { return Bind(NewKey(s)); }

    QLineEdit* Edit(int id) const { return page->Edit(id); }
    QComboBox* Combo(int id) const { return page->Combo(id); }
    QString Text(int id) const { return page->GetDlgItemText(id); }
    bool Shown(int id) const { return !page->GetDlgItem(id)->isHidden(); }

    void Type(int id, const QString& text) { Edit(id)->setText(text); }
    void Click(int id) { page->Item<QAbstractButton>(id)->click(); }
    void Choose(int id, int row) { testcommon::Choose(Combo(id), row); }
    void ChooseText(int id, const QString& text)
    {
        const int row = Combo(id)->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        Choose(id, row);
    }
    QStringList Entries(int id) const
    {
        QStringList out;
        for (int i = 0; i < Combo(id)->count(); ++i)
            out << Combo(id)->itemText(i);
        return out;
    }

    // The message texts shown, by string number (0: none; -1: the framework's "not a number").
    static QString MessageOf(int id)
    {
        if (id == 0)
            return {};
        return id < 0 ? CDataExchange::NotANumberText() : LoadStr(id);
    }
    QString LastMessage() const { return messages.isEmpty() ? QString() : messages.back(); }

    QStringList messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages << r.text;
        return QMessageBox::Ok;
    }};
    CKelmTextDoc doc;
    std::unique_ptr<CFuncKeyPropDlg> page;
};

}  // namespace pagefx
