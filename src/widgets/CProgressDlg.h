#pragma once
// The modeless progress dialog of long operations (template 204). The operation runs without an
// event loop, so a change repaints the dialog at once (the bar at most every 40 ms).
#include "widgets/CTemplateDialog.h"

#include <QElapsedTimer>

#include <functional>

class CProgressDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // Without a parent it belongs to the main window (DialogParent), which keeps it in front of
    // that window until it closes, also while a message box is up.
    explicit CProgressDlg(QWidget* parent = nullptr);

    // Shows the dialog centred over its parent window (the screen without one) and in front of
    // it, and paints it.
    bool Create();
    void SetCaption(const QString& caption);
    void SetText(const QString& text);
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    int GetPos() const;
    void GetRange(int& lower, int& upper) const;
    // Puts the focus on the bar.
    void SetBarFocus();
    // Closes the window; the owner deletes the object.
    void DestroyWindow();

    QLabel* m_stText = nullptr;         // 1191
    QProgressBar* m_progress = nullptr; // 1186
    // The clock the bar's repaint interval is measured on, in ms; tests drive their own.
    std::function<qint64()> m_clock = [] { static const QElapsedTimer since = [] { QElapsedTimer t; t.start(); return t; }(); return since.elapsed(); };

protected:
    bool OnInitDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kRepaintMs = 40;

    void Paint(QWidget* w);

    qint64 m_paintedAt = -1;  // m_clock when the bar was last drawn
};
