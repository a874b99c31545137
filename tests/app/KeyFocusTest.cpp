// Keys belong to the focus: with a control of a page or the project tree focused, Delete, the
// arrows and the paging keys never delete or move an element of the canvas, whatever the
// control does with them itself. With the canvas focused they still do.
#include "common/AppFixture.h"
#include "editor/ElementTools.h"
#include "model/CPictureElement.h"

#include <QApplication>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace apptest {
namespace {

const Qt::Key kKeys[] = {Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,      Qt::Key_Down,
                         Qt::Key_Home,   Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown};

// Where the element of each tool is placed.
QPoint SpotOf(int tool) { return QPoint(4 + 48 * ((tool - 1) % 4), 2 + 32 * ((tool - 1) / 4)); }

class KeyFocus : public Editor {
protected:
    void SetUp() override
    {
        Start();
        ASSERT_NO_FATAL_FAILURE(FirstNew());
        Frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
    // Places an element of `tool` on top of the others and selects it as a click does.
    CElement* Place(int tool)
    {
        const QPoint at = SpotOf(tool);
        if (tool == CPaneCtrl::TOOL_PICTURE) {
            auto* pic = new CPictureElement;
            pic->SetPos(at.x(), at.y());
            pic->SetSize(16, 16);
            Doc()->AddElement({ELEM_PICTURE, pic});
        } else {
            View()->OnTool(tool);
            QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, Pixel(at));
        }
        CElement* e = Doc()->GetCurrentElements().back().element;
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, Pixel(at + QPoint(1, 1)));
        EXPECT_EQ(e->m_bSelected, 1) << "tool " << tool;
        return e;
    }
    CPaneCtrl* Canvas() const { return View()->GetCanvas(); }
    static QPoint Pixel(QPoint panel) { return QPoint(int(panel.x() * 2.53125) + 1, int(panel.y() * 2.78125) + 1); }

    // The element list and every element's position.
    using Layout = std::vector<std::pair<CElement*, QPoint>>;
    Layout Current() const
    {
        Layout out;
        for (const ElementRef& ref : Doc()->GetCurrentElements())
            out.emplace_back(ref.element, ref.element ? ref.element->GetPos() : QPoint());
        return out;
    }
    size_t IndexOf(const CElement* e) const
    {
        const auto& list = Doc()->GetCurrentElements();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].element == e)
                return i;
        return list.size();
    }

    // Each key, with `control` focused and `selected` selected: the element list stays as it
    // was and no element moves, but for what the page's own position fields (X 1029, Y 1030,
    // whose arrow keys step the value) do to the selected element along their axis.
    void PressKeysIn(QWidget* control, CElement* selected, const std::string& where)
    {
        const int id = control->objectName().toInt();
        for (Qt::Key key : kKeys) {
            if (!control->isVisible() || !control->isEnabled())
                return;  // an earlier key of the control's own made it unreachable
            const size_t index = IndexOf(selected);
            ASSERT_LT(index, Doc()->GetCurrentElements().size()) << where;
            if (selected->m_bSelected != 1)
                Doc()->SelectElementInPlace(index);
            ASSERT_EQ(selected->m_bSelected, 1) << where;
            control->setFocus(Qt::OtherFocusReason);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus == control || control->isAncestorOf(focus))
                << where << " takes no focus; "
                << (focus ? focus->metaObject()->className() + std::string(" ") + focus->objectName().toStdString() : "nothing")
                << " has it";
            Layout expected = Current();
            QTest::keyClick(focus, key);
            const Layout after = Current();
            if (after.size() == expected.size() && after[index].first == selected) {
                if (id == 1029)
                    expected[index].second.setX(after[index].second.x());
                else if (id == 1030)
                    expected[index].second.setY(after[index].second.y());
            }
            EXPECT_EQ(after, expected) << where << ", key " << QKeySequence(key).toString().toStdString();
        }
    }

    // The controls of `page` a user can give the focus.
    static std::vector<QWidget*> Focusable(QWidget* page)
    {
        std::vector<QWidget*> out;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            bool number = false;
            w->objectName().toInt(&number);
            if (number && w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                out.push_back(w);
        }
        return out;
    }
};

TEST_F(KeyFocus, KeysInAnyControlOfAnyPageLeaveTheCanvasAlone)
{
    Answers answers;  // whatever a control's own handling asks
    std::set<std::string> kinds;
    auto run = [&](QWidget* page, CElement* selected) {
        ASSERT_TRUE(page->isVisible()) << page->objectName().toStdString();
        const std::vector<QWidget*> controls = Focusable(page);
        EXPECT_GT(controls.size(), 1u) << page->objectName().toStdString();
        for (QWidget* c : controls) {
            kinds.insert(c->metaObject()->className());
            const std::string where = "page " + page->objectName().toStdString() + ", " +
                                      c->metaObject()->className() + " " + c->objectName().toStdString();
            ASSERT_NO_FATAL_FAILURE(PressKeysIn(c, selected, where));
        }
    };
    // Each page bound to an element of its own, over the elements of the pages before.
    for (const ElementTool& t : kElementTools) {
        CElement* e = Place(t.tool);
        CPropertyDlg* page = View()->PageOfTool(t.tool);
        ASSERT_EQ(page->BoundElement(), e) << "tool " << t.tool;
        run(page, e);
    }
    // The screen page, with an element still selected.
    View()->ShowScreenPage();
    ASSERT_FALSE(Doc()->GetCurrentElements().empty());
    run(View()->m_pScreenPage, Doc()->GetCurrentElements().front().element);

    // Every kind of control the pages have was tried.
    for (const char* kind : {"QLineEdit", "CComboBox", "QCheckBox", "QRadioButton", "CDynTextList"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " not tried; tried:" << [&] {
            std::string all;
            for (const std::string& k : kinds)
                all += " " + k;
            return all;
        }();
}

TEST_F(KeyFocus, KeysInTheProjectTreeLeaveTheCanvasAlone)
{
    Place(CPaneCtrl::TOOL_REGISTER);
    CElement* lamp = Place(CPaneCtrl::TOOL_LAMP);
    ASSERT_NO_FATAL_FAILURE(PressKeysIn(&Tree(), lamp, "project tree"));
}

// The main window's accelerators act from a page as they do from the tree; only the canvas and
// the view keep them for the canvas.
TEST_F(KeyFocus, AcceleratorsActFromAPage)
{
    Place(CPaneCtrl::TOOL_LAMP);
    int saves = 0;
    QObject::connect(Command(ID_FILE_SAVE), &QAction::triggered, &watch, [&] { ++saves; });
    QWidget* box = View()->PageOfTool(CPaneCtrl::TOOL_LAMP)->findChild<QWidget*>(QStringLiteral("1033"));
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::OtherFocusReason);
    AnswerFileDialog(&watch, QString());
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    Canvas()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Canvas(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

TEST_F(KeyFocus, TheFocusedCanvasStillMovesAndDeletes)
{
    Place(CPaneCtrl::TOOL_REGISTER);
    CElement* lamp = Place(CPaneCtrl::TOOL_LAMP);
    const QPoint start = lamp->GetPos();
    const size_t count = Doc()->GetCurrentElements().size();
    Canvas()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), Canvas());
    QTest::keyClick(Canvas(), Qt::Key_Right);
    QTest::keyClick(Canvas(), Qt::Key_Down);
    EXPECT_EQ(lamp->GetPos(), start + QPoint(1, 1));
    // The view's own keys go to the canvas too.
    View()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), View());
    QTest::keyClick(View(), Qt::Key_Left);
    EXPECT_EQ(lamp->GetPos(), start + QPoint(0, 1));
    Canvas()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Canvas(), Qt::Key_Delete);
    EXPECT_EQ(Doc()->GetCurrentElements().size(), count - 1);
    EXPECT_EQ(IndexOf(lamp), Doc()->GetCurrentElements().size());
}

}  // namespace
}  // namespace apptest
