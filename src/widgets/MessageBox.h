#pragma once
// Message boxes: a string-table text by number, or a text composed by the caller, with the
// standard buttons asked for; returns the button pressed.
#include <QMessageBox>
#include <QString>

#include <functional>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
// Default: an exclamation for Ok and OkCancel, a question mark for YesNo and YesNoCancel.
enum class MsgIcon { Default, None, Information, Warning, Critical, Question };

// The window that message boxes and dialogs without a parent of their own open over: the
// modal dialog that is up, else the main window (null while none is registered).
QWidget* DialogParent();
// The main window registers itself; null clears it.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// Shows string `stringId` exactly as the table holds it; with no parent, over DialogParent().
QMessageBox::StandardButton ShowMessage(int stringId, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::Default,
                                        QWidget* parent = nullptr);
QMessageBox::StandardButton ShowMessage(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::Default,
                                        QWidget* parent = nullptr);

// For tests: while a hook is set it answers in place of the box.
struct MessageRequest {
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
};
using MessageHook = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Sets a hook for its lifetime and restores the previous one.
class ScopedMessageHook {
public:
    explicit ScopedMessageHook(MessageHook hook);
    ~ScopedMessageHook();
    ScopedMessageHook(const ScopedMessageHook&) = delete;
    ScopedMessageHook& operator=(const ScopedMessageHook&) = delete;

private:
    MessageHook m_previous;
};
