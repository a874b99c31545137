// The layout of the templates we laid out ourselves: the download port dialog, the system
// settings and the lamp page. Every control inside a frame keeps clear of its edges, no two
// controls overlap, and the frames of one column are equally wide.
#include <gtest/gtest.h>

#include "res/DialogTemplate.h"

#include <sstream>

namespace {

// Height of a closed combo box in dialog units; the rest of its rectangle is its list.
constexpr int kComboDlu = 12;
// Room a frame's title takes at its top.
constexpr int kTitleDlu = 8;
constexpr int kUntitledTopDlu = 4;
constexpr int kMarginDlu = 2;

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

Box Shown(const CtlTemplate& c)
{
    const bool combo = c.kind == CtlKind::ComboDropList || c.kind == CtlKind::ComboDropDown || c.kind == CtlKind::ComboSimple;
    return {c.rc.x, c.rc.y, c.rc.x + c.rc.cx, c.rc.y + (combo ? std::min(c.rc.cy, kComboDlu) : c.rc.cy)};
}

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

TEST(TemplateLayout, ControlsKeepClearOfFramesAndOfEachOther)
{
    for (int number : {141, 151, 152}) {
        const DialogTemplate* t = FindTemplate(number);
        ASSERT_NE(t, nullptr) << number;
        for (const CtlTemplate& frame : t->controls) {
            if (frame.kind != CtlKind::GroupBox)
                continue;
            const Box f = Shown(frame);
            const int top = f.top + (frame.text.empty() ? kUntitledTopDlu : kTitleDlu);
            for (const CtlTemplate& c : t->controls) {
                const Box b = Shown(c);
                if (&c == &frame || !Overlap(f, b) || Contains(b, f))
                    continue;
                // Inside the frame, clear of its edges and below its title.
                EXPECT_TRUE(Contains({f.left + kMarginDlu, top, f.right - kMarginDlu, f.bottom - kMarginDlu}, b))
                    << number << ": " << Name(c) << " in frame " << Name(frame);
            }
        }
        for (size_t i = 0; i < t->controls.size(); ++i) {
            for (size_t j = i + 1; j < t->controls.size(); ++j) {
                const CtlTemplate& a = t->controls[i];
                const CtlTemplate& b = t->controls[j];
                if (a.kind == CtlKind::GroupBox || b.kind == CtlKind::GroupBox)
                    continue;
                EXPECT_FALSE(Overlap(Shown(a), Shown(b))) << number << ": " << Name(a) << " and " << Name(b);
            }
        }
        // The controls stay inside the dialog.
        for (const CtlTemplate& c : t->controls)
            EXPECT_TRUE(Contains({0, 0, t->cx, t->cy}, Shown(c))) << number << ": " << Name(c);
    }
}

TEST(TemplateLayout, FramesOfOneColumnAreEquallyWide)
{
    // The system settings: the three frames one above the other, and the two frames inside them.
    const DialogTemplate* t = FindTemplate(151);
    ASSERT_NE(t, nullptr);
    std::vector<std::pair<int, int>> outer, inner;  // (x, width)
    for (const CtlTemplate& c : t->controls) {
        if (c.kind != CtlKind::GroupBox || c.id == 1225)
            continue;
        (c.rc.x < 10 ? outer : inner).emplace_back(c.rc.x, c.rc.cx);
    }
    ASSERT_EQ(outer.size(), 3u);
    ASSERT_EQ(inner.size(), 2u);
    for (const auto& frame : outer)
        EXPECT_EQ(frame, outer.front());
    EXPECT_EQ(inner[0], inner[1]);
}

}  // namespace
