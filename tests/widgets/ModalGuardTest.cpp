// The modal guard of the UI fixtures: a modal window no answer waits for fails the test at once,
// with what it showed, and is closed so that the code that opened it goes on.
#include "common/ModalWatch.h"

#include <gtest/gtest-spi.h>

#include <QLabel>
#include <QVBoxLayout>

namespace {

int OpenAsked()
{
    QDialog dlg;
    dlg.setObjectName("77");
    dlg.setWindowTitle("Ask");
    (new QVBoxLayout(&dlg))->addWidget(new QLabel("Go on?"));
    return dlg.exec();
}

} // namespace

TEST(ModalGuard, FailsAndClosesAModalNothingAnswers)
{
    testcommon::ModalGuard guard;
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = OpenAsked(), "unanswered modal window \"Ask\" (QDialog, object \"77\"): Go on?");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(ModalGuard, LeavesAnsweredModalsAlone)
{
    testcommon::ModalGuard guard;
    QObject watch;
    testcommon::WhenShown<QDialog>(&watch, [](QDialog* d) { d->accept(); });
    EXPECT_EQ(OpenAsked(), QDialog::Accepted);
    // The watch is spent: the next one fails.
    EXPECT_NONFATAL_FAILURE(OpenAsked(), "unanswered modal window");
}
