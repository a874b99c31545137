// Showing an element changes nothing: a page that shows its element again after someone else
// changed it runs none of the rules of loading.
#include "common/EditorFixture.h"
#include "common/DocFields.h"
#include "editor/CPaneCtrl.h"
#include "model/CFuncKeyElement.h"
#include "model/ProjectFile.h"
#include "model/Rebinding.h"
#include "common/TableFixture.h"
#include "pages/CFuncKeyPropDlg.h"
#include "platform/CFile.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace showing {
namespace {

class Showing : public ViewWindow {
protected:
    CFuncKeyElement* PlaceKey(int x, int y)
    {
        view->OnTool(CPaneCtrl::TOOL_FUNCKEY);
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(x, y));
        return static_cast<CFuncKeyElement*>(doc.GetCurrentElements().back().element);
    }
    void ClickAt(int x, int y) { QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(x, y)); }
    // The saved file, byte for byte.
    std::string SavedFile()
    {
        const QString path = dir.filePath("p.kdf");
        EXPECT_EQ(SaveProjectFile(doc, path.toStdString(), 0, SaveOptions{Fields(doc).m_nAddressMode, false}), 1);
        CFile f;
        EXPECT_TRUE(f.OpenRead(path.toStdString(), ProjectFile::kMaxFileBytes));
        return f.Data();
    }
    // What every control of `page` shows, by control number.
    static std::map<QString, QString> Shown(CPropertyDlg* page)
    {
        std::map<QString, QString> out;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            const QString id = w->objectName();
            if (id.isEmpty())
                continue;
            QString v;
            if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(e->parentWidget()))
                v = e->text();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                v = QString::number(c->currentIndex()) + ":" + c->currentText() + ":" + QString::number(c->count());
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                v = b->isChecked() ? "on" : "off";
            else
                continue;
            out[id] = v + (w->isEnabled() ? "" : " (disabled)");
        }
        return out;
    }

    QTemporaryDir dir;
    ScopedMessageHook answers{[](const MessageRequest&) { return QMessageBox::Ok; }};
};

TEST_F(Showing, TheAddressTablesOkAfterASwitchKeepsEveryKeyCode)
{
    // Screen 1: key B on the first key of the list, key A on the second.
    CFuncKeyElement* b = PlaceKey(0, 0);
    CFuncKeyElement* a = PlaceKey(40, 0);
    ASSERT_NE(a->GetKeyCode(), b->GetKeyCode());
    // Screen 2: a key on A's key.
    doc.AddNewScreen(2, "two");
    CFuncKeyElement* c = PlaceKey(80, 0);
    c->SetKeyCode(a->GetKeyCode());
    doc.SwitchScreen(1);
    ClickAt(41, 1);
    ASSERT_EQ(view->PageOfTool(CPaneCtrl::TOOL_FUNCKEY)->BoundElement(), a);
    doc.SwitchScreen(2);
    doc.SetProjModified(false);
    const int codeA = a->GetKeyCode();
    const std::string before = SavedFile();

    // The address table's OK with nothing changed: the bindings are kept, the pages relist.
    RebindElementAddresses(doc, BindingReset::Keep);

    EXPECT_EQ(a->GetKeyCode(), codeA);
    EXPECT_NE(a->GetKeyCode(), b->GetKeyCode());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(SavedFile(), before);
}

TEST_F(Showing, AKeysListIsCheckedAgainstItsOwnScreenWhenLoaded)
{
    CFuncKeyElement* a = PlaceKey(40, 0);
    const int codeA = a->GetKeyCode();
    doc.AddNewScreen(2, "two");
    CFuncKeyElement* c = PlaceKey(80, 0);
    c->SetKeyCode(codeA);
    // Loaded while screen 2 is current (a binding of another screen's key): screen 1 decides.
    view->PageOfTool(CPaneCtrl::TOOL_FUNCKEY)->Bind(a);
    EXPECT_EQ(a->GetKeyCode(), codeA);
    EXPECT_EQ(view->PageOfTool(CPaneCtrl::TOOL_FUNCKEY)->Combo(1021)->currentText(), CFuncKeyPropDlg::KeyText(codeA));
}

TEST_F(Showing, ADragShowsOnlyTheNewPosition)
{
    PlaceKey(0, 0);
    CFuncKeyElement* a = PlaceKey(40, 20);
    CPropertyDlg* page = view->PageOfTool(CPaneCtrl::TOOL_FUNCKEY);
    ClickAt(41, 21);
    ASSERT_EQ(page->BoundElement(), a);
    const std::map<QString, QString> before = Shown(page);
    const std::string record = ElementRecordBytes(doc, {ELEM_FUNCKEY, a});

    QTest::mousePress(Canvas(), Qt::LeftButton, Qt::NoModifier, At(41, 21));
    QTest::mouseMove(Canvas(), At(61, 33));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::NoModifier, At(61, 33));
    ASSERT_NE(a->GetPos(), QPoint(40, 20));

    std::map<QString, QString> after = Shown(page);
    EXPECT_EQ(after["1029"], QString::number(a->GetPos().x()));
    EXPECT_EQ(after["1030"], QString::number(a->GetPos().y()));
    after["1029"] = before.at("1029");
    after["1030"] = before.at("1030");
    EXPECT_EQ(after, before);
    // The record differs in its position bytes alone.
    std::string moved = ElementRecordBytes(doc, {ELEM_FUNCKEY, a});
    ASSERT_EQ(moved.size(), record.size());
    moved[1] = record[1];
    moved[2] = record[2];
    EXPECT_EQ(moved, record);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace showing
