#pragma once
// What ended a compile or a download: the message to show and, for a fault in one element, the
// element to select with its page. The core only reports it; the view shows and selects.
#include <QString>

#include <string>

// Page kinds of the selection: 0 function key, 1 lamp, 2 register, 3 text, 4 bar graph or line chart.
enum ErrorPageKind { kPageFuncKey = 0, kPageLamp = 1, kPageRegister = 2, kPageText = 3, kPageChart = 4 };

struct DownloadFailure {
    int message = 0;      // string number; 0 when nothing failed
    QString text;         // the message box's text
    int screenIndex = -1; // position in the document's screen list of the element to select, or -1
    int elementIndex = -1;
    int pageKind = -1;
    bool selectFirst = false;  // the element is selected before the message is shown

    bool Failed() const { return message != 0; }
    bool HasSelection() const { return screenIndex >= 0 && elementIndex >= 0; }

    // String `id` alone.
    static DownloadFailure Message(int id);
    // A GBK text (a screen's description) followed by string `id`.
    static DownloadFailure Prefixed(const std::string& gbkPrefix, int id);
    // String `id`, then element `element` of screen `screen` selected with page `kind`.
    static DownloadFailure Element(int id, int screen, int element, int kind, bool selectFirst);
};
