#pragma once
// The tab strip of the left bar: one window per tab, the tabs drawn along the bottom edge.
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QFontMetrics;

struct CoolTabItem {
    QWidget* pWnd = nullptr;
    bool bOwned = false;  // the strip deletes the window with itself
    QString strCaption;
    QIcon hIcon;          // null or 16 × 16
    QRect rcTab;          // right and bottom inclusive
};

class CCoolTabCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStyleBottom = 2;
    static constexpr int kTabRowHeight = 23;

    CCoolTabCtrl(int style, const QRect& rect, QWidget* parent, int id);
    ~CCoolTabCtrl() override;

    // `icon` may be null (no icon).
    void AddTab(QWidget* window, const QString& caption, const QIcon& icon = QIcon());
    void UpdateLayout();
    void SetActiveTab(int index);
    int ActiveTab() const { return m_nActiveTab; }
    int TabCount() const { return int(m_tabs.size()); }
    CoolTabItem* GetTabItem(int index) const;
    QRect GetClientArea() const;
    QRect PagesArea() const;
    void RecalcLayout();

    // The caption as a tab of text width `width` shows it: cut by whole characters of two bytes
    // at a time (at most ten times) and, when anything was cut, two bytes more and "...".
    static QString FitCaption(const QString& caption, const QFontMetrics& metrics, int width);

    bool m_bEraseBkgnd = true;
    int m_nActiveTab = -1;
    int m_nStripStyle = kStyleBottom;
    int m_nBorderStyle = 1;
    QFont m_font;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawTab(class QPainter& p, const CoolTabItem& tab, bool active) const;

    std::vector<std::unique_ptr<CoolTabItem>> m_tabs;
};
