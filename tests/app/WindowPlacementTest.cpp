// Where windows open: message boxes, the progress dialog and dialogs over the main window, and
// the left bar's separator that never cuts the property pages off.
#include "common/AppFixture.h"

#include "editor/ElementTools.h"
#include "widgets/CProgressDlg.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

namespace apptest {
namespace {

class WindowPlacement : public Editor {};

// Notes the parent of the next real message box and presses its default button.
void NoteBoxParent(QObject* owner, QWidget** parent, QString* text)
{
    WhenShown<QMessageBox>(owner, [parent, text](QMessageBox* box) {
        *parent = box->parentWidget();
        *text = box->text();
        box->defaultButton() ? box->defaultButton()->click() : box->accept();
    });
}

TEST_F(WindowPlacement, MessagesAfterAFileDialogOpenOverTheMainWindow)
{
    Start();
    FirstNew();
    // Save As: the file dialog closes, the progress dialog runs, then "保存工程完成!".
    const std::string path = dir.File("saved.kdf");
    QWidget* parent = nullptr;
    QString text;
    AnswerFileDialog(&watch, QString::fromStdString(path));
    NoteBoxParent(&watch, &parent, &text);
    Command(57604)->trigger();
    EXPECT_EQ(text, LoadStr(61249));
    EXPECT_EQ(parent, Frame());
    EXPECT_EQ(View()->m_pProgressDlg, nullptr);

    // Open of a file the loader refuses: after the file dialog, New's question, then the refusal.
    Doc()->SetProjModified();
    const std::string cut = WriteProject("cut.kdf", ReadFileBytes(path).substr(0, 40));
    std::vector<std::pair<QWidget*, QString>> boxes;
    AnswerFileDialog(&watch, QString::fromStdString(cut));
    for (int i = 0; i < 2; ++i)
        WhenShown<QMessageBox>(&watch, [&boxes](QMessageBox* box) {
            boxes.emplace_back(box->parentWidget(), box->text());
            box->button(box->standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok)->click();
        });
    Command(ID_FILE_OPEN)->trigger();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].second, LoadStr(61212));
    for (const auto& [boxParent, boxText] : boxes)
        EXPECT_EQ(boxParent, Frame()) << boxText.toStdString();
}

TEST_F(WindowPlacement, ProgressDialogBelongsToTheMainWindowAlsoWhileAMessageShows)
{
    Start();
    FirstNew();
    AnswerFileDialog(&watch, QString());
    Command(ID_FILE_OPEN)->trigger();  // a file dialog, cancelled

    ASSERT_TRUE(View()->OpenProgress(61373, 61374));
    CProgressDlg* progress = View()->m_pProgressDlg;
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->parentWidget(), Frame());
    EXPECT_TRUE(progress->isWindow());
    ASSERT_NE(progress->windowHandle(), nullptr);
    // Its window stays in front of the main window's as long as it is open.
    EXPECT_EQ(progress->windowHandle()->transientParent(), Frame()->windowHandle());
    EXPECT_EQ(progress->frameGeometry().center(), Frame()->frameGeometry().center());

    // A download's error message while it is up: over the main window, the progress kept.
    QWidget* parent = nullptr;
    QString text;
    bool progressShown = false;
    WhenShown<QMessageBox>(&watch, [&](QMessageBox* box) {
        parent = box->parentWidget();
        progressShown = progress->isVisible() && progress->windowHandle()->transientParent() == Frame()->windowHandle();
        box->accept();
    });
    ShowMessage(61248);
    EXPECT_EQ(parent, Frame());
    EXPECT_TRUE(progressShown);
    View()->CloseProgress();
}

TEST_F(WindowPlacement, DialogsWithoutAParentOpenOverTheMainWindowOrTheOpenDialog)
{
    Start();
    CTemplateDialog first(225);
    EXPECT_EQ(first.parentWidget(), Frame());
    EXPECT_TRUE(first.isWindow());
    // While a dialog of ours is up, the next one opens over it.
    QWidget* nestedParent = nullptr;
    WhenShown<CTemplateDialog>(&watch, [&nestedParent](CTemplateDialog* up) {
        CTemplateDialog nested(212);
        nestedParent = nested.parentWidget();
        up->EndDialog(IDCANCEL);
    });
    first.DoModal();
    EXPECT_EQ(nestedParent, &first);
    // A page keeps the parent it is given.
    CTemplateDialog page(141, View(), CTemplateDialog::Mode::Child);
    EXPECT_EQ(page.parentWidget(), View());
}

TEST_F(WindowPlacement, SeparatorStopsWhereTheWidestPageStillFits)
{
    Start();
    FirstNew();
    int widest = 0;
    for (int number : {141, 133, 134, 135, 136, 137, 138, 139, 140})
        widest = std::max(widest, DluToPixels(FindTemplate(number)->cx));
    QDockWidget* bar = Frame()->DockBar();
    const int barBefore = bar->width();
    ASSERT_GE(View()->width(), widest);

    // Drag the separator between the bar and the view far to the right.
    const int y = bar->geometry().center().y();
    const QPoint grip((bar->geometry().right() + View()->geometry().left()) / 2 + 1, y);
    auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, Frame()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Frame(), &event);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    // The window applies each step of the drag when its events are next handled.
    for (int dx = 40; dx <= 600; dx += 40) {
        send(QEvent::MouseMove, grip + QPoint(dx, 0), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, grip + QPoint(600, 0), Qt::NoButton);
    QCoreApplication::processEvents();

    EXPECT_GT(bar->width(), barBefore);  // the separator moved
    EXPECT_EQ(View()->width(), widest);  // and stopped at the widest page
    for (CPropertyDlg* page : View()->findChildren<CPropertyDlg*>())
        EXPECT_GE(page->width(), DluToPixels(page->Template()->cx)) << page->objectName().toStdString();
}

}  // namespace
}  // namespace apptest
