#pragma once
// A page on a document with a small address table, and the user's own edits on its controls.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "SavedBytes.h"
#include "common/TableFixture.h"
#include "widgets/CComboBox.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <vector>

namespace pagefx {

// "X" bits of a word, "M" coils, "TN-B" the panel's memory without elements, "E" an empty bit
// group, "D" 16-bit registers, "DL" 32-bit registers.
inline std::vector<AddrGroup> PageTable()
{
    std::vector<AddrGroup> t = {modelfx::BitGroup("X", 0x10, 8), modelfx::NumberedGroup("M", 0, 1, 64)};
    AddrGroup tnb;
    tnb.name = "TN-B";
    t.push_back(tnb);
    AddrGroup empty;
    empty.name = "E";
    t.push_back(empty);
    t.push_back(modelfx::NumberedGroup("D", 16, 1, 64));
    t.push_back(modelfx::NumberedGroup("DL", 32, 1, 32, 2));
    return t;
}

using testcommon::Type;

// Key presses for every character of `text` (Chinese ones too), as typing sends them.
inline void TypeKeys(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

using testcommon::Choose;

inline void Click(CTemplateDialog& page, int id)
{
    auto* b = page.Item<QAbstractButton>(id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

inline QStringList Entries(CTemplateDialog& page, int id)
{
    QStringList out;
    QComboBox* c = page.Combo(id);
    for (int i = 0; c && i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Records the message boxes a test causes; each is answered with OK.
class Messages {
public:
    Messages()
        : m_hook([this](const MessageRequest& r) {
              texts << r.text;
              return QMessageBox::Ok;
          })
    {
    }
    QStringList texts;

private:
    ScopedMessageHook m_hook;
};

// A document whose working list holds `element`, on the page table.
class PageTest : public ::testing::Test {
protected:
    PageTest() { Fields(doc).m_addrGroups = PageTable(); }
    template <class E> E* Add(E* e, int kind)
    {
        doc.AddElement({kind, e});
        doc.SetProjModified(false);
        return e;
    }

    CKelmTextDoc doc;
    QWidget host;
};

}  // namespace pagefx
