#pragma once
// The layout every property page keeps: each shown control lies inside the page, its text fits
// it, and no two shown controls overlap (a group box only frames the others).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <vector>

namespace pagefx {

inline void ExpectReadableLayout(const QWidget& page)
{
    std::vector<QWidget*> shown;
    for (QWidget* w : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden())
            continue;
        EXPECT_TRUE(page.rect().contains(w->geometry())) << w->objectName().toStdString();
        if (qobject_cast<QGroupBox*>(w))
            continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
        shown.push_back(w);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " / " << shown[j]->objectName().toStdString();
}

}  // namespace pagefx
