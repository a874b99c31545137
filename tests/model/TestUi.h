/*
 * Lets a document run in tests without a window: questions get one preset answer, and progress and
 * tree calls do nothing but report success where a result is wanted.
 */
#pragma once
// A document UI that records what the document shows and answers as told.
#include "model/IDocumentUi.h"

#include <vector>

class RecordingUi : public IDocumentUi {
public:
    std::vector<int> messages;
    // The default declines, so a test that needs consent must set this first.
    int answer = IDNO;

    void ShowMessage(int id) override { messages.push_back(id); }
    int Ask(const QString&, int) override { return answer; }
    bool OpenProgress(int, int) override { return true; }
    void SetProgressRange(int, int) override {}
    void SetProgressPos(int) override {}
    void StepProgress() override {}
    void CloseProgress() override {}
    void TreeInsertScreen(int, const QString&, int) override {}
    void TreeSetScreenText(int, const QString&) override {}
    bool TreeSelectScreen(int) override { return true; }
};
