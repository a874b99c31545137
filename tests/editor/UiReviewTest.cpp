// Keys of the view and the canvas: system keys are left to the menu bar.
#include "editor/CKelmTextView.h"
#include "editor/CPaneCtrl.h"
#include "model/CKelmTextDoc.h"
#include "res/DialogTemplate.h"
#include "widgets/CCommandActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace uireview {
namespace {

// Puts the view in an active window with a menu bar, so that a key press can go either to the
// canvas or to a menu mnemonic.
class UiReview : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bShowGrid = 1;
        fileMenu = window.menuBar()->addMenu(QStringLiteral("文件(&F)"));
        fileMenu->addAction(QStringLiteral("新建"));
        window.resize(640, 480);
        view = new CKelmTextView(&doc, &window);
        window.setCentralWidget(view);
        // Answers the device question in place of the modal dialog, which would otherwise block
        // OnFileNew below.
        view->m_deviceDialog = [] { return IDOK; };
        window.show();
        window.activateWindow();
        // Focus and mnemonics work only in an active window, so the setup stops here if activation
        // never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->OnFileNew();
        ASSERT_NE(view->GetCanvas(), nullptr);
    }

    CKelmTextDoc doc;
    QMainWindow window;
    QMenu* fileMenu = nullptr;
    CKelmTextView* view = nullptr;
};

TEST_F(UiReview, AltKeysReachTheMenuBarAndNotTheCanvas)
{
    CPaneCtrl* canvas = view->GetCanvas();
    view->OnTool(CPaneCtrl::TOOL_LAMP);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    // The first click places the lamp at (60, 60); this one, 5 pixels further inside it, selects
    // it. An arrow key needs a selected element to move.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(65, 65));
    CElement* lamp = doc.GetCurrentElements().front().element;
    ASSERT_EQ(lamp->m_bSelected, 1);
    const QPoint start = lamp->GetPos();

    for (QWidget* target : {static_cast<QWidget*>(canvas), static_cast<QWidget*>(view)}) {
        target->setFocus();
        // Alt+F is the File menu's mnemonic, as a system key it opens the menu.
        QTest::keyClick(target, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), fileMenu) << target->objectName().toStdString();
        // An open popup would take the next key press and also satisfy the check of the second
        // target, so it is closed first.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QTest::keyClick(target, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(lamp->GetPos(), start);
    }
    // A plain arrow key still moves the selected element.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(lamp->GetPos(), start + QPoint(1, 0));
}

}  // namespace
}  // namespace uireview
