#pragma once
// A register page bound to registers of a document with a small address table, driven as the
// user drives it: text into edits, clicks on buttons, rows chosen in combos, arrows of up-downs.
// Messages are answered with OK and recorded.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "SavedBytes.h"
#include "model/CRegisterElement.h"
#include "common/TableFixture.h"
#include "pages/CRegisterPropDlg.h"
#include "res/StringTable.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace regfx {

constexpr int kX = 1029, kY = 1030, kDouble = 1033, kReverse = 1034, kDigits = 1068, kDecimals = 1069,
              kHex = 1080, kDecimal = 1079, kSigned = 1078, kRight = 1196, kLeft = 1197, kType = 1088,
              kGroup = 1089, kName = 1212, kStation = 1061, kCount = 1070, kSettable = 1023, kEncrypt = 1087,
              kLevel = 1207, kRawMax = 1071, kRawMin = 1005, kEngMax = 1167, kEngMin = 1001, kValueKind = 1221;
constexpr int kSetKey = 5;  // the function key 'SET'
constexpr int kRawMaxSpin = 1077, kRawMinSpin = 1038, kEngMaxSpin = 1168, kEngMinSpin = 1169;

inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }

inline AddrGroup Group(const char* name, int width, std::vector<AddrItem> items)
{
    AddrGroup g;
    g.name = name;
    g.width = width;
    g.items = std::move(items);
    return g;
}

// 16-bit groups D (D2 and D9 have no next register), N (no elements) and P (the preset
// group), 32-bit group R, and a bit group X that the register never lists.
inline std::vector<AddrGroup> Table()
{
    return {
        Group("X", 0, {{"X0", 0, 0}}),
        Group("D", 16, {{"D0", 0, 0}, {"D1", 1, 0}, {"D2", 2, 0}, {"D9", 9, 0}}),
        Group("N", 16, {}),
        Group("P", 16, {{"P0", 100, 0}, {"P1", 101, 0}}),
        Group("R", 32, {{"R0", 0, 0}, {"R2", 2, 0}}),
    };
}

// What a register starts with: the canvas's defaults on D0.
struct RegSetup {
    std::string group = "D";
    std::string name = "D0";
    int width = 16;
    int count = 1;
    int digits = 5;
    int decimals = 0;
    bool hex = false, isSigned = false, settable = false, encrypted = false, scaled = false, doubleSize = false;
    int align = 0;
    int station = 1;
    int x = 0, y = 0;
    std::string text = "12345";
    int rawMin = 0, rawMax = 0xFFFF, engMin = 0, engMax = 0xFFFF;
    int level = 0;
};

using modelfx::PresetRegOf;

class RegisterPageTest : public ::testing::Test {
protected:
    RegisterPageTest()
    {
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = Table();
        page = std::make_unique<CRegisterPropDlg>(&doc, nullptr);
        page->Create();
    }

    CRegisterElement* NewReg(const RegSetup& s)
    {
        auto* r = new CRegisterElement;
        r->m_strGroup = s.group;
        r->m_strName = s.name;
        r->m_nWidth = s.width;
        r->m_strType = LoadStrGbk(s.width == 16 ? 61299 : 61300);
        r->m_nRegCount = s.count;
        r->m_nDigits = s.digits;
        r->m_nDecimals = s.decimals;
        r->SetHex(s.hex);
        r->SetSigned(s.isSigned);
        r->SetSettable(s.settable);
        r->SetEncrypted(s.encrypted);
        r->SetScaled(s.scaled);
        r->SetDoubleSize(s.doubleSize);
        r->SetAlign(s.align);
        r->SetStation(s.station);
        r->SetText(s.text);
        r->SetPos(s.x, s.y);
        const int cells = int(s.text.size());
        r->SetSize(cells * (s.doubleSize ? 16 : 8), s.doubleSize ? 32 : 16);
        r->m_nRawMin = s.rawMin;
        r->m_nRawMax = s.rawMax;
        r->m_nEngMin = s.engMin;
        r->m_nEngMax = s.engMax;
        r->m_nPwdLevel = s.level;
        doc.AddElement({ELEM_REGISTER, r});
        return r;
    }
    CFuncKeyElement* NewKey(int code)
    {
        auto* key = new CFuncKeyElement;
        key->SetKeyCode(code);
        key->SetPos(160, 0);
        key->SetSize(16, 16);
        doc.AddElement({ELEM_FUNCKEY, key});
        return key;
    }

    // Binds `reg`; the project counts as saved afterwards.
    CRegisterElement* Bind(CRegisterElement* reg)
    {
        page->Bind(reg);
        doc.SetProjModified(false);
        messages.clear();
        return reg;
    }
    CRegisterElement* Load(const RegSetup& s) { return Bind(NewReg(s)); }

    QString Text(int id) const { return page->GetDlgItemText(id); }
    bool Enabled(int id) const { return page->GetDlgItem(id)->isEnabled(); }
    bool Checked(int id) const { return page->IsDlgButtonChecked(id); }
    void Type(int id, const QString& text) { page->Edit(id)->setText(text); }
    void Click(int id) { page->Item<QAbstractButton>(id)->click(); }
    void Spin(int id, int direction) { page->Spin(id)->Step(direction); }
    void Choose(int id, int row) { testcommon::Choose(page->Combo(id), row); }
    void ChooseText(int id, const QString& text)
    {
        const int row = page->Combo(id)->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        Choose(id, row);
    }
    QStringList Entries(int id) const
    {
        QStringList out;
        for (int i = 0; i < page->Combo(id)->count(); ++i)
            out << page->Combo(id)->itemText(i);
        return out;
    }
    // The four limit texts: raw upper, raw lower, engineering upper, engineering lower.
    QStringList LimitTexts() const { return {Text(kRawMax), Text(kRawMin), Text(kEngMax), Text(kEngMin)}; }
    static std::vector<int> Limits(const CRegisterElement* r) { return {r->m_nRawMax, r->m_nRawMin, r->m_nEngMax, r->m_nEngMin}; }

    QStringList messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages << r.text;
        return QMessageBox::Ok;
    }};
    CKelmTextDoc doc;
    std::unique_ptr<CRegisterPropDlg> page;
};

}  // namespace regfx
