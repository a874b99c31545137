#pragma once
// Tab and Shift+Tab, which the lists and their cell editors keep from moving the focus.
#include <QEvent>
#include <QKeyEvent>

// The key event when `e` presses Tab or Shift+Tab, else null.
inline QKeyEvent* TabKeyPress(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return nullptr;
    auto* k = static_cast<QKeyEvent*>(e);
    return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ? k : nullptr;
}
