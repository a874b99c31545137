/*
 * Draws a row of tabs along the bottom edge and shows the active tab's window above it. AddTab
 * only stores a tab and parents its window; UpdateLayout has to follow, since it places the tabs
 * and activates the first one when none is active. RecalcLayout writes each tab's rectangle, which
 * painting and mouse hits then read, so it runs again on every resize. One font serves both
 * measuring and drawing.
 */
#include "app/CCoolTabCtrl.h"

#include "platform/TextCodec.h"
#include "widgets/CTemplateDialog.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor FaceColour(const QWidget* w) { return w->palette().color(QPalette::Button); }

// Lines through the points, as MoveTo / LineTo draw them.
void PolyLine(QPainter& p, std::initializer_list<QPoint> points)
{
    // Points into the initializer list, which outlives the loop, so no point is copied.
    const QPoint* prev = nullptr;
    for (const QPoint& pt : points) {
        if (prev)
            p.drawLine(*prev, pt);
        prev = &pt;
    }
}

// Removes whole characters from the end until at least `bytes` GBK bytes are gone.
void CutBytes(QString& text, int bytes)
{
    int cut = 0;
    while (cut < bytes && !text.isEmpty()) {
        int n = 1;
        // A surrogate pair goes as one character; cutting half of it would leave an invalid
        // string.
        if (text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate())
            n = 2;
        // Counts at least one byte per character, so the count advances whatever GbkLength
        // returns. The cut can overshoot: for 2 bytes, a one-byte character after a two-byte one
        // takes 3.
        cut += std::max(1, GbkLength(text.right(n)));
        text.chop(n);
    }
}

}  // namespace

CCoolTabCtrl::CCoolTabCtrl(int style, const QRect& rect, QWidget* parent, int id) : QWidget(parent)
{
    m_nStripStyle = style & 0xF;
    if (m_nStripStyle == 0)
        m_nStripStyle = 1;
    setObjectName(QString::number(id));
    setGeometry(rect);
    // Qt no longer clears the background, so paintEvent has to fill it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_font = DialogFont("宋体", 9);  // 12 pixels high
    setFont(m_font);
}

CCoolTabCtrl::~CCoolTabCtrl()
{
    // Deleting a child removes it from its parent's list, so QWidget's destructor does not delete
    // it again. Windows not owned but still parented here go with that destructor.
    for (auto& tab : m_tabs)
        if (tab->bOwned)
            delete tab->pWnd;
}

void CCoolTabCtrl::AddTab(QWidget* window, const QString& caption, const QIcon& icon)
{
    auto item = std::make_unique<CoolTabItem>();
    item->pWnd = window;
    item->bOwned = false;
    item->strCaption = caption;
    item->hIcon = icon;
    if (window) {
        if (window->parentWidget() != this)
            window->setParent(this);
        window->setGeometry(GetClientArea());
        // The size before the push is the new tab's index. While no tab is active (-1) every added
        // window stays hidden.
        if (int(m_tabs.size()) != m_nActiveTab)
            window->hide();
    }
    m_tabs.push_back(std::move(item));
}

void CCoolTabCtrl::UpdateLayout()
{
    RecalcLayout();
    if (m_nActiveTab < 0 && !m_tabs.empty()) {
        m_nActiveTab = 0;
        if (m_tabs[0]->pWnd)
            m_tabs[0]->pWnd->show();
    }
    update();
}

void CCoolTabCtrl::SetActiveTab(int index)
{
    if (index == m_nActiveTab)
        return;
    // Index -1 yields null here, so the first activation hides nothing. Repainting is left to the
    // caller.
    if (CoolTabItem* old = GetTabItem(m_nActiveTab); old && old->pWnd)
        old->pWnd->hide();
    if (CoolTabItem* item = GetTabItem(index)) {
        m_nActiveTab = index;
        if (item->pWnd)
            item->pWnd->show();
    }
}

CoolTabItem* CCoolTabCtrl::GetTabItem(int index) const
{
    if (index < 0 || index >= int(m_tabs.size()))
        return nullptr;
    return m_tabs[size_t(index)].get();
}

QRect CCoolTabCtrl::GetClientArea() const
{
    // Tabs at the bottom: 2 pixels off left, right and top, the tab row off the bottom.
    return QRect(QPoint(2, 2), QPoint(width() - 2 - 1, height() - kTabRowHeight - 1));
}

QRect CCoolTabCtrl::PagesArea() const
{
    // With border style 1 the inset is 2: one pixel for the frame line, one for a gap.
    const int d = m_nBorderStyle + 1;
    return GetClientArea().adjusted(d, d, -d, -d);
}

void CCoolTabCtrl::RecalcLayout()
{
    // The overflow branch calls widths.back(), which needs at least one tab.
    if (m_tabs.empty())
        return;
    const QRect pages = PagesArea();
    const int left = 6, right = width() - 6, bottom = height() - 1, top = height() - kTabRowHeight;
    const QFontMetrics fm(m_font);
    std::vector<int> widths;
    int x = left, total = 0;
    for (auto& tab : m_tabs) {
        // DrawTab leaves the text 8 pixels less than the tab, and 18 fewer again with an icon. So
        // 9 or 27 extra lets an uncut caption fit with one pixel to spare.
        const int w = fm.horizontalAdvance(tab->strCaption) + (tab->hIcon.isNull() ? 9 : 27);
        widths.push_back(w);
        tab->rcTab = QRect(QPoint(x, top), QPoint(x + w - 1, bottom));
        x += w;
        total += w;
        if (tab->pWnd)
            tab->pWnd->setGeometry(pages);
    }
    const int rowWidth = right - left;
    if (total > rowWidth) {
        x = left;
        int given = widths.back();
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            int w = widths[i];
            if (w > given)
                w = rowWidth / int(m_tabs.size());
            m_tabs[i]->rcTab = QRect(QPoint(x, top), QPoint(x + w, bottom));
            x += w + 1;
            given = w;
        }
    }
}

QString CCoolTabCtrl::FitCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    QString text = caption;
    bool cut = false;
    // With 6-pixel one-byte letters and width 30, "ABCDEFGH" (48) shrinks to 36, then 24; the
    // final cut leaves "AB...".
    for (int i = 0; i < 10 && !text.isEmpty() && metrics.horizontalAdvance(text) > width; ++i) {
        CutBytes(text, 2);
        cut = true;
    }
    if (cut) {
        CutBytes(text, 2);
        text += QStringLiteral("...");
    }
    return text;
}

void CCoolTabCtrl::DrawTab(QPainter& p, const CoolTabItem& tab, bool active) const
{
    int l = tab.rcTab.left(), t = tab.rcTab.top(), r = tab.rcTab.right(), b = tab.rcTab.bottom();
    const QColor face = FaceColour(this);
    if (active) {
        // Starts two rows above the tab to wipe the frame line under it, joining tab and page. At
        // height 100 the line is row 76, the tab's top 77, and the fill starts at 75, just below
        // the page's last row, 74.
        p.fillRect(QRect(QPoint(l, t - 2), QPoint(r - 1, b - 1)), face);
        t -= 1;
    } else {
        b -= 1;
    }
    p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), face);

    p.setPen(QPen(Qt::white, 1));
    PolyLine(p, {{l, t}, {l, b - 1}});
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    PolyLine(p, {{l + 1, b - 2}, {l + 1, b - 1}, {r - 1, b - 1}});
    PolyLine(p, {{r - 2, b - 2}, {r - 1, b - 2}, {r - 1, t - 1}});
    p.setPen(QPen(Qt::black, 1));
    PolyLine(p, {{l + 2, b}, {r - 2, b}, {r, b - 2}});
    PolyLine(p, {{r, t}, {r, b - 1}});
    t -= 1;

    int textLeft = l + 5;
    const int textRight = r - 2;
    // The icon is dropped when a squeezed tab has no more than 16 pixels for it; the caption then
    // starts at the left.
    if (textRight - textLeft > 16 && !tab.hIcon.isNull()) {
        tab.hIcon.paint(&p, QRect(l + 5, t + 3, 16, 16));
        textLeft += 18;
    }
    if (!tab.strCaption.isEmpty()) {
        const QRect area(QPoint(textLeft, t + 5), QPoint(textRight - 1, b - 1));
        const QString shown = FitCaption(tab.strCaption, QFontMetrics(m_font), area.width());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
}

void CCoolTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_bEraseBkgnd)
        p.fillRect(rect(), FaceColour(this));
    p.setFont(m_font);
    if (m_nBorderStyle == 1) {
        const QRect rc = GetClientArea();
        p.setPen(Qt::white);
        p.drawLine(rc.topLeft(), rc.topRight());
        p.drawLine(rc.topLeft(), rc.bottomLeft());
        p.setPen(Qt::black);
        p.drawLine(rc.bottomLeft(), rc.bottomRight());
        p.drawLine(rc.topRight(), rc.bottomRight());
    }
    // Tabs come after the frame, because the active one paints over part of its bottom line.
    for (size_t i = 0; i < m_tabs.size(); ++i)
        DrawTab(p, *m_tabs[i], int(i) == m_nActiveTab);
}

void CCoolTabCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i]->rcTab.contains(pt)) {
            SetActiveTab(int(i));
            update();
            break;
        }
    }
    // The base handler ignores the event, so the press also reaches the parent widget.
    QWidget::mousePressEvent(event);
}

void CCoolTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bEraseBkgnd = true;
    RecalcLayout();
    update();
}
