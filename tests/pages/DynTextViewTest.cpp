// The dynamic-text page in the view: placing applies presets, the canvas ends an open cell edit,
// and what the page stored is what the saved file holds.
#include "PagesFixture.h"
#include "common/DocFields.h"

#include "editor/CPaneCtrl.h"
#include "common/EditorFixture.h"
#include "model/CTextElement.h"
#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "model/ProjectLoader.h"
#include "common/TableFixture.h"
#include "pages/CDynTextList.h"
#include "pages/CDynTextPropDlg.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"

#include <QMainWindow>

namespace pagefx {
namespace {

PreSetDTextRecord Preset(const std::string& group, int address, const std::vector<std::pair<int, std::string>>& rows)
{
    return modelfx::PresetDTextOf(group, address, 0, 0, rows);
}

class DynTextInView : public ViewWindow {
protected:
    void SetUp() override
    {
        ViewWindow::SetUp();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        page = qobject_cast<CDynTextPropDlg*>(view->PageOfTool(CPaneCtrl::TOOL_DYN_TEXT));
        ASSERT_NE(page, nullptr);
    }
    CTextElement* Place(int x, int y)
    {
        view->OnTool(CPaneCtrl::TOOL_DYN_TEXT);
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(x, y));
        return static_cast<CTextElement*>(doc.GetCurrentElements().back().element);
    }
    CDynTextList* List() const { return page->List(); }
    void ClickCell(int row, int column)
    {
        const QPoint pt = List()->visualItemRect(List()->item(row, column)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    }
    void Keys(const QString& keys)
    {
        ASSERT_NE(List()->m_pEdit, nullptr);
        QTest::keyClicks(List()->m_pEdit, keys);
    }

    CDynTextPropDlg* page = nullptr;
};

TEST_F(DynTextInView, PlacedTextTakesThePresetOfItsBinding)
{
    // X0 is bit 0 of address 0x10: the binding a new dynamic text gets.
    Fields(doc).m_presetDTexts = {Preset("X", 0x10, {{0, ToGbk(QString::fromUtf8("关"))}, {1, ToGbk(QString::fromUtf8("开启"))}})};
    CTextElement* text = Place(180, 60);
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->BoundElement(), text);
    EXPECT_EQ(text->m_strGroup, "X");
    EXPECT_EQ(text->m_strName, "X0");
    ASSERT_EQ(text->GetEntryCount(), 2);
    EXPECT_EQ(text->m_entries[1].text, ToGbk(QString::fromUtf8("开启")));
    EXPECT_EQ(text->m_entries[1].value, "1");
    EXPECT_EQ(text->GetSize(), QSize(32, 16));
    EXPECT_EQ(page->GetDlgItemText(1029), QString::number(text->GetPos().x()));
    EXPECT_EQ(List()->CellText(1, 2), QString::fromUtf8("开启"));

    // Without a preset the canvas's own entry stays.
    Fields(doc).m_presetDTexts.clear();
    CTextElement* plain = Place(0, 0);
    ASSERT_EQ(plain->GetEntryCount(), 1);
    EXPECT_EQ(plain->m_entries[0].text, LoadStrGbk(61359));
}

TEST_F(DynTextInView, APressOnTheCanvasEndsTheOpenCellEditFirst)
{
    CTextElement* text = Place(10, 10);
    ClickCell(0, 2);
    ASSERT_NE(List()->m_pEdit, nullptr);
    Keys("AB");
    EXPECT_EQ(text->m_entries[0].text, "AB");  // stored as it is typed
    // The canvas's press handler, without a change of focus.
    Canvas()->OnLButtonDown(At(100, 50));
    EXPECT_EQ(List()->m_pEdit, nullptr);
    EXPECT_EQ(List()->CellText(0, 2), "AB");
    EXPECT_TRUE(view->m_pScreenPage->isVisible());

    // An edit that left two equal values is reported before the canvas goes on.
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(12, 12));
    ASSERT_EQ(page->BoundElement(), text);
    Choose(*page, 1013, 1);  // 16-bit
    text->AddEntry("B", "7");
    page->LoadFromElement();
    ClickCell(1, 1);
    Messages m;
    Keys("0");
    EXPECT_EQ(text->m_entries[1].value, "0");
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(100, 50));
    EXPECT_EQ(List()->m_pEdit, nullptr);
    EXPECT_EQ(m.texts, QStringList{LoadStr(61379)});
}

TEST_F(DynTextInView, WhatThePageStoredIsWhatTheFileHolds)
{
    // 40 values for D0: the list shows 32 of them, the element and the file keep all.
    std::vector<std::pair<int, std::string>> rows;
    for (int i = 0; i < 40; ++i)
        rows.emplace_back(100 + i, "T" + std::to_string(i));
    Fields(doc).m_presetDTexts = {Preset("D", 0, rows)};
    CTextElement* text = Place(0, 0);
    Choose(*page, 1013, 1);  // 16-bit: D0, which has the preset
    ASSERT_EQ(text->GetEntryCount(), 40);
    EXPECT_EQ(List()->CellText(31, 2), "T31");
    ClickCell(0, 1);
    Keys("0042");
    ClickCell(0, 2);
    Keys("FORTY-TWO");
    Type(*page, 1002, "9");
    Click(*page, 1034);
    Canvas()->OnLButtonDown(At(150, 50));
    EXPECT_TRUE(doc.IsModified());

    const std::string bytes = ProjectFileBytes(doc, 1, 1);
    CKelmTextDoc back;
    Fields(back).m_addrGroups = Fields(doc).m_addrGroups;
    CFile f;
    f.OpenBytes(bytes);
    ProgramDir dir(Fields(doc).m_addrGroups.Groups());
    ASSERT_EQ(LoadProject(back, f), 1);
    ASSERT_EQ(back.GetScreens().size(), 1u);
    auto* read = static_cast<CTextElement*>(back.GetScreens()[0].elements.at(0).element);
    ASSERT_TRUE(read->IsDynamic());
    EXPECT_EQ(read->m_strGroup, "D");
    EXPECT_EQ(read->m_strName, "D0");
    EXPECT_EQ(read->GetStation(), 9);
    EXPECT_TRUE(read->IsReverse());
    ASSERT_EQ(read->GetEntryCount(), 40);
    EXPECT_EQ(read->m_entries[0].text, "FORTY-TWO");
    EXPECT_EQ(read->m_entries[0].value, "42");
    EXPECT_EQ(read->m_entries[39].text, "T39");
    EXPECT_EQ(read->m_entries[39].value, "139");
    EXPECT_EQ(read->GetSize(), QSize(72, 16));
}

}  // namespace
}  // namespace pagefx
