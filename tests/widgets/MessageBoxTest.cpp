/*
 * Opens real message boxes through ShowMessage and checks what they show and which button they
 * answer, then lets a hook answer in their place. ShowMessage returns only when its box has
 * closed, so PressWhenShown has to be armed before each such call: its timer fires inside the
 * box's own event loop, notes the contents and closes the box. While the hook is in scope no timer
 * is needed, and once it is gone the last check arms one again to meet a real box.
 */
#include <gtest/gtest.h>

#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <optional>

namespace {
struct SeenBox {
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
};

// Waits in the box's own loop until a message box is up, notes what it shows and presses `press`.
void PressWhenShown(QMessageBox::StandardButton press, std::optional<SeenBox>& seen)
{
    // Has no parent and outlives this function; it deletes itself after the first box it meets.
    // `seen` is captured by reference, so the caller's variable must live until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box yet: the timer repeats and looks again after 5 ms.
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        // Copied before the click, because the box is closed by the time the test reads the
        // values.
        seen = SeenBox{box->text(), box->standardButtons(), box->icon(), box->windowTitle()};
        // `button` gives null for a button the box doesn't have, NoButton included; rejecting the
        // box then keeps ShowMessage from waiting forever.
        if (QAbstractButton* b = box->button(press))
            b->click();
        else
            box->reject();
    });
    timer->start(5);
}
} // namespace

TEST(MessageBox, ShowsTheStringTextWithTheAskedButtons)
{
    const struct {
        MsgButtons buttons;
        QMessageBox::StandardButtons expected;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
    } cases[] = {
        {MsgButtons::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Warning},
        {MsgButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Warning},
        {MsgButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Question},
        {MsgButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
         QMessageBox::Question},
    };
    const int id = HasStr(61213) ? 61213 : 61227;
    for (const auto& c : cases) {
        std::optional<SeenBox> seen;
        PressWhenShown(c.press, seen);
        EXPECT_EQ(ShowMessage(id, c.buttons), c.press);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->text, LoadStr(id)); // lines joined with "\n", as the table holds them
        EXPECT_EQ(seen->buttons, c.expected);
        EXPECT_EQ(seen->icon, c.icon);
        EXPECT_EQ(seen->caption, "Quarn");
    }
}

TEST(MessageBox, TextIsShownAsItStands)
{
    std::optional<SeenBox> seen;
    PressWhenShown(QMessageBox::Ok, seen);
    const QString text = QString::fromUtf8("<b>3</b>号画面已存在,要替换它吗?\n第二行");
    EXPECT_EQ(ShowMessage(text, MsgButtons::Ok, MsgIcon::Information), QMessageBox::Ok);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, text);
    EXPECT_EQ(seen->icon, QMessageBox::Information);
}

TEST(MessageBox, ClosedWithoutAButtonAnswersAsEscape)
{
    std::optional<SeenBox> seen;
    PressWhenShown(QMessageBox::NoButton, seen); // rejects the box
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), MsgButtons::YesNoCancel), QMessageBox::Cancel);
    // The first timer was spent on the first box, so the second call needs one of its own.
    PressWhenShown(QMessageBox::NoButton, seen);
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), MsgButtons::Ok), QMessageBox::Ok);
}

TEST(MessageBox, HookAnswersInPlaceOfTheBox)
{
    std::vector<MessageRequest> asked;
    {
        ScopedMessageHook hook([&](const MessageRequest& r) {
            asked.push_back(r);
            return QMessageBox::No;
        });
        EXPECT_EQ(ShowMessage(61212, MsgButtons::YesNoCancel), QMessageBox::No);
        EXPECT_EQ(ShowMessage(QStringLiteral("composed"), MsgButtons::YesNo, MsgIcon::Critical), QMessageBox::No);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Fatal on failure, since the lines below index both entries.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, LoadStr(61212));
    EXPECT_EQ(asked[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(asked[1].text, "composed");
    EXPECT_EQ(asked[1].icon, MsgIcon::Critical);
    // Gone with its scope: a real box again.
    std::optional<SeenBox> seen;
    PressWhenShown(QMessageBox::Yes, seen);
    EXPECT_EQ(ShowMessage(QStringLiteral("real"), MsgButtons::YesNo), QMessageBox::Yes);
    EXPECT_TRUE(seen.has_value());
}
