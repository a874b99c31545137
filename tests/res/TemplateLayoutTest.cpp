// The layout of every dialog template: every control inside a frame keeps clear of its edges
// and title, no two controls that show together overlap, frames of one column are equally
// wide and keep apart, OK and Cancel stand evenly, and every text fits its control in the
// dialog's font.
#include <gtest/gtest.h>

#include "res/DialogTemplate.h"
#include "widgets/CTemplateDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Height of a closed combo box in dialog units; the rest of its rectangle is its list.
constexpr int kComboDlu = 12;
// Room a frame's title takes at its top; an untitled frame's line runs half a text line down.
constexpr int kTitleDlu = 8;
constexpr int kUntitledLineDlu = 4;
constexpr int kMarginDlu = 2;

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

bool IsCombo(const CtlTemplate& c)
{
    return c.kind == CtlKind::ComboDropList || c.kind == CtlKind::ComboDropDown || c.kind == CtlKind::ComboSimple;
}

bool IsContainer(const CtlTemplate& c) { return c.kind == CtlKind::GroupBox || c.kind == CtlKind::Tab; }

bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const Box& outer, const Box& inner)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top && inner.bottom <= outer.bottom;
}

std::string Name(const CtlTemplate& c)
{
    std::ostringstream s;
    s << c.id << " \"" << c.text << "\" (" << c.rc.x << ", " << c.rc.y << ", " << c.rc.cx << ", " << c.rc.cy << ")";
    return s.str();
}

// Where each control shows, as the builder places it: a closed combo is one line high, and an
// up-down aligned to its buddy sits inside the buddy's edge.
std::vector<Box> ShownBoxes(const DialogTemplate& t)
{
    std::vector<Box> boxes;
    for (const CtlTemplate& c : t.controls) {
        const int height = IsCombo(c) ? std::min(c.rc.cy, kComboDlu) : c.rc.cy;
        boxes.push_back({c.rc.x, c.rc.y, c.rc.x + c.rc.cx, c.rc.y + height});
        if (c.kind == CtlKind::Spin && (c.style & cs::AutoBuddy) && (c.style & (cs::AlignRight | cs::AlignLeft)) && boxes.size() > 1) {
            Box& buddy = boxes[boxes.size() - 2];
            Box& spin = boxes.back();
            spin.top = buddy.top;
            spin.bottom = buddy.bottom;
            if (c.style & cs::AlignRight) {
                spin.right = buddy.right;
                spin.left = buddy.right - c.rc.cx;
                buddy.right = spin.left;
            } else {
                spin.left = buddy.left;
                spin.right = buddy.left + c.rc.cx;
                buddy.left = spin.right;
            }
        }
    }
    return boxes;
}

// Control sets that a dialog shows in turn share their place; a control in no set always shows.
// The function-key page and the global-button editor show one set per function kind.
const std::map<int, std::vector<std::set<int>>>& Alternatives()
{
    static const std::map<int, std::vector<std::set<int>>> sets = [] {
        const std::set<int> station{1048, 1002, 1011}, type{1047, 1088}, group{1062, 1089}, element{1063, 1211},
            coil{1017, 1018, 1019, 1020, 1022}, target{1043, 1003, 1037}, parameter{1046, 1000, 1012}, format{1092},
            count{1176, 1070, 1076}, stepAndLimit{1203, 1204, 1205, 1206, 1005, 1208, 1031};
        auto join = [](std::initializer_list<std::set<int>> parts) {
            std::set<int> all;
            for (const auto& p : parts)
                all.insert(p.begin(), p.end());
            return all;
        };
        const std::vector<std::set<int>> functions{
            target,
            join({station, type, group, element, coil}),
            join({station, type, group, element, parameter, format, count}),
            join({station, type, group, element, format, count, stepAndLimit}),
        };
        return std::map<int, std::vector<std::set<int>>>{{133, functions}, {221, functions}};
    }();
    return sets;
}

bool ShowTogether(int number, const CtlTemplate& a, const CtlTemplate& b)
{
    if (a.style & cs::Hidden || b.style & cs::Hidden)
        return false;
    const auto it = Alternatives().find(number);
    if (it == Alternatives().end())
        return true;
    bool aInSome = false, bInSome = false;
    for (const std::set<int>& shown : it->second) {
        const bool hasA = a.id != IDC_STATIC && shown.count(a.id);
        const bool hasB = b.id != IDC_STATIC && shown.count(b.id);
        if (hasA && hasB)
            return true;
        aInSome |= hasA;
        bInSome |= hasB;
    }
    return !aInSome || !bInSome;
}

TEST(TemplateLayout, ControlsKeepClearOfFramesAndOfEachOther)
{
    for (const DialogTemplate* t : AllTemplates()) {
        const int number = t->number;
        const std::vector<Box> boxes = ShownBoxes(*t);
        for (size_t f = 0; f < t->controls.size(); ++f) {
            const CtlTemplate& frame = t->controls[f];
            if (!IsContainer(frame))
                continue;
            const Box& fb = boxes[f];
            const int top = fb.top + (frame.kind == CtlKind::GroupBox && frame.text.empty() ? kUntitledLineDlu + kMarginDlu : kTitleDlu);
            for (size_t i = 0; i < t->controls.size(); ++i) {
                const CtlTemplate& c = t->controls[i];
                if (i == f || !ShowTogether(number, frame, c) || !Overlap(fb, boxes[i]) || Contains(boxes[i], fb))
                    continue;
                // Inside the frame, clear of its edges and below its title.
                EXPECT_TRUE(Contains({fb.left + kMarginDlu, top, fb.right - kMarginDlu, fb.bottom - kMarginDlu}, boxes[i]))
                    << number << ": " << Name(c) << " in frame " << Name(frame);
            }
        }
        for (size_t i = 0; i < t->controls.size(); ++i) {
            for (size_t j = i + 1; j < t->controls.size(); ++j) {
                const CtlTemplate& a = t->controls[i];
                const CtlTemplate& b = t->controls[j];
                if (IsContainer(a) || IsContainer(b) || !ShowTogether(number, a, b))
                    continue;
                EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << number << ": " << Name(a) << " and " << Name(b);
            }
        }
        // The controls stay inside the dialog.
        for (size_t i = 0; i < t->controls.size(); ++i)
            EXPECT_TRUE(Contains({0, 0, t->cx, t->cy}, boxes[i])) << number << ": " << Name(t->controls[i]);
    }
}

TEST(TemplateLayout, FramesOfOneColumnAreEquallyWideAndKeepApart)
{
    // Frames one above the other whose edges nearly line up are meant to line up exactly.
    constexpr int kNearDlu = 4;
    for (const DialogTemplate* t : AllTemplates()) {
        for (size_t i = 0; i < t->controls.size(); ++i) {
            for (size_t j = i + 1; j < t->controls.size(); ++j) {
                const CtlTemplate& a = t->controls[i];
                const CtlTemplate& b = t->controls[j];
                if (a.kind != CtlKind::GroupBox || b.kind != CtlKind::GroupBox)
                    continue;
                const Box ab{a.rc.x, a.rc.y, a.rc.x + a.rc.cx, a.rc.y + a.rc.cy};
                const Box bb{b.rc.x, b.rc.y, b.rc.x + b.rc.cx, b.rc.y + b.rc.cy};
                if (Overlap(ab, bb))
                    continue;
                const int dl = std::abs(ab.left - bb.left), dr = std::abs(ab.right - bb.right);
                if (dl <= kNearDlu && dr <= kNearDlu)
                    EXPECT_TRUE(dl == 0 && dr == 0) << t->number << ": " << Name(a) << " and " << Name(b);
                // Side by side or one above the other, frames keep apart.
                const int across = std::max(bb.left - ab.right, ab.left - bb.right);
                const int down = std::max(bb.top - ab.bottom, ab.top - bb.bottom);
                EXPECT_GE(std::max(across, down), kMarginDlu) << t->number << ": " << Name(a) << " and " << Name(b);
            }
        }
    }
}

TEST(TemplateLayout, OkAndCancelSitInOneEvenRow)
{
    for (const DialogTemplate* t : AllTemplates()) {
        const CtlTemplate* ok = t->Control(IDOK);
        const CtlTemplate* cancel = t->Control(IDCANCEL);
        if (!ok || !cancel || ok->kind == CtlKind::Static || cancel->kind == CtlKind::Static)
            continue;
        EXPECT_EQ(ok->rc.y, cancel->rc.y) << t->number;
        EXPECT_EQ(ok->rc.cx, cancel->rc.cx) << t->number;
        EXPECT_EQ(ok->rc.cy, cancel->rc.cy) << t->number;
        // Alone on their row they stand in the middle, or at the dialog's right edge.
        constexpr int kRightRowDlu = 8;
        bool alone = true;
        for (const CtlTemplate& c : t->controls)
            if (&c != ok && &c != cancel && !IsContainer(c) && c.rc.y < ok->rc.y + ok->rc.cy && ok->rc.y < c.rc.y + c.rc.cy)
                alone = false;
        if (!alone)
            continue;
        const int left = std::min(ok->rc.x, cancel->rc.x);
        const int right = t->cx - std::max(ok->rc.x + ok->rc.cx, cancel->rc.x + cancel->rc.cx);
        EXPECT_TRUE(std::abs(left - right) <= 1 || right <= kRightRowDlu) << t->number << ": " << left << " / " << right;
    }
}

// The text a control shows: mnemonics marked by "&" take no room, "&&" is one "&".
QString Shown(const std::string& text, bool noPrefix)
{
    const QString s = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    if (noPrefix)
        return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

// The left edge of the nearest control that shows beside `i` on its right, in pixels; none
// gives the dialog's width.
int NextOnTheRight(const DialogTemplate& t, const std::vector<Box>& boxes, size_t i)
{
    int next = DluToPixels(t.cx);
    for (size_t j = 0; j < t.controls.size(); ++j) {
        const Box& b = boxes[j];
        if (j == i || IsContainer(t.controls[j]) || !ShowTogether(t.number, t.controls[i], t.controls[j]))
            continue;
        if (b.left >= boxes[i].left + 1 && b.top < boxes[i].bottom && boxes[i].top < b.bottom)
            next = std::min(next, DluToPixels(b.left));
    }
    return next;
}

TEST(TemplateLayout, TextsFitTheirControls)
{
    // A text ends this far before the control beside it.
    constexpr int kGapPx = 4;
    const QStyle* style = QApplication::style();
    // A push button's frame on both sides; a frame title's indent and padding; a combo's arrow.
    const int buttonFrame = 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
    const int titleRoom = 6 + 2 * 2;
    const int comboArrow = style->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    for (const DialogTemplate* t : AllTemplates()) {
        const QFont font = DialogFont(t->fontName, t->fontSize);
        const QFontMetrics fm(font);
        const std::vector<Box> boxes = ShownBoxes(*t);
        for (size_t i = 0; i < t->controls.size(); ++i) {
            const CtlTemplate& c = t->controls[i];
            if (c.style & cs::Hidden)
                continue;
            const QString text = Shown(c.text, c.style & cs::NoPrefix);
            const int width = DluToPixels(c.rc.cx);
            const int advance = fm.horizontalAdvance(text);
            const std::string what = std::to_string(t->number) + ": " + Name(c);
            // A check box or radio needs the room its own size hint asks for: mark, gap and text.
            auto hinted = [&](std::unique_ptr<QAbstractButton> probe) {
                probe->setFont(font);
                probe->setText(text);
                return probe->sizeHint().width();
            };
            switch (c.kind) {
            case CtlKind::Static:
                if (text.isEmpty())
                    break;
                if (c.style & (cs::Center | cs::Right | cs::CenterImage)) {
                    EXPECT_LE(advance, width) << what;
                } else {
                    // Wrapped at its width, its lines fit its height; a label one line high holds one.
                    const QRect need = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
                    EXPECT_LE(need.width(), width) << what;
                    EXPECT_LE(need.height(), std::max(DluToPixels(c.rc.cy), fm.height())) << what;
                    if (need.height() <= fm.height())
                        EXPECT_LE(DluToPixels(c.rc.x) + advance + kGapPx, NextOnTheRight(*t, boxes, i)) << what;
                }
                break;
            case CtlKind::CheckBox:
            case CtlKind::Radio: {
                const int need = c.kind == CtlKind::CheckBox ? hinted(std::make_unique<QCheckBox>()) : hinted(std::make_unique<QRadioButton>());
                EXPECT_LE(need, width) << what;
                EXPECT_LE(DluToPixels(c.rc.x) + need + kGapPx, NextOnTheRight(*t, boxes, i)) << what;
                break;
            }
            case CtlKind::Button:
            case CtlKind::DefButton:
                EXPECT_LE(buttonFrame + advance, width) << what;
                break;
            case CtlKind::GroupBox:
                EXPECT_LE(titleRoom + advance, width) << what;
                break;
            case CtlKind::ComboDropList:
            case CtlKind::ComboDropDown:
                for (const std::string& item : c.items)
                    EXPECT_LE(fm.horizontalAdvance(Shown(item, true)) + comboArrow, width) << what << " item " << item;
                break;
            default:
                break;
            }
        }
    }
}

}  // namespace
