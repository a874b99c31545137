#pragma once
// What the document asks of the user and waits for: messages, questions and the progress
// dialog. The editor implements it; with none set the document stays silent and takes the
// default answers. What changed is told through CDocumentEvents instead.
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

};
