#pragma once
// Input into a dialog's controls as the user gives it: a text typed over the whole old text, a
// row chosen from a combo box.
#include "widgets/CTemplateDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace testcommon {

// Types `text` into `e` as the user does: the old text selected and replaced (an empty text
// by the Delete key).
inline void Type(QLineEdit* e, const QString& text)
{
    ASSERT_NE(e, nullptr);
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        e->insert(text);
}

inline void Type(CTemplateDialog& d, int id, const QString& text)
{
    QLineEdit* e = d.Edit(id);
    ASSERT_NE(e, nullptr) << id;
    Type(e, text);
}

// Chooses `row` of `c` as a click in its list does: the selection, then `activated`.
inline void Choose(QComboBox* c, int row)
{
    ASSERT_NE(c, nullptr);
    c->setCurrentIndex(row);
    emit c->activated(row);
}

inline void Choose(CTemplateDialog& d, int id, int row)
{
    QComboBox* c = d.Combo(id);
    ASSERT_NE(c, nullptr) << id;
    Choose(c, row);
}

} // namespace testcommon
