#pragma once
// What the document asks of the user interface: messages, questions, the progress dialog
// and the project tree. The editor implements it; with none set the document stays silent
// and takes the default answers.
#include <QString>

class IDocumentUi {
public:
    // Answers, numbered as the message boxes number them.
    enum Answer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
    enum Buttons { MB_OK = 0, MB_YESNOCANCEL = 3, MB_YESNO = 4 };

    virtual ~IDocumentUi() = default;

    // A message box with the string-table text `stringId` and an Ok button.
    virtual void ShowMessage(int stringId) = 0;
    // A question with `text` and `buttons`; returns one of Answer.
    virtual int Ask(const QString& text, int buttons) = 0;

    // The progress dialog (template 204). Open returns false when it cannot be created.
    virtual bool OpenProgress(int titleId, int textId) = 0;
    virtual void SetProgressRange(int low, int high) = 0;
    virtual void SetProgressPos(int pos) = 0;
    virtual void StepProgress() = 0;
    virtual void CloseProgress() = 0;

    // The project tree's screen items, known by screen number.
    // Inserts an item for screen `number` as the `position`-th screen item (0 the first) and selects it.
    virtual void TreeInsertScreen(int number, const QString& text, int position) = 0;
    virtual void TreeSetScreenText(int number, const QString& text) = 0;
    // Selects the item of screen `number`; false when there is none.
    virtual bool TreeSelectScreen(int number) = 0;
};
