/*
 * Gives view tests a tree that mirrors the document's screens, and a fixture that opens a new
 * project in a shown window. Document events and view requests reach the lambdas connected in
 * FakeFrame::Attach, which edit tree items or raise counters for tests to read. The connections
 * must exist before the first new project, because the initial fill hangs on the view's
 * canvasCreated signal.
 */
#pragma once
// A project tree standing in for the main frame's: "画面" with the screen items, then "地址表".
// It follows the document's signals and the view's requests as the main frame and its tree do.
#include "common/ProjectBuilder.h"
#include "common/DocFields.h"
#include "editor/CKelmTextView.h"
#include "editor/CPaneCtrl.h"
#include "common/TableFixture.h"
#include "pages/CPropertyDlg.h"
#include "pages/CScreenPropDlg.h"
#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

// A global button on F1 that sets the 16-bit register `element` of group D.
inline GlobalButton SetRegisterButtonOnD(const std::string& element)
{
    GlobalButton button;
    button.flags = 0x08;  // set register
    button.station = 1;
    button.registerCount = 1;
    button.groupName = "D";
    button.elementName = element;
    button.typeText = ToGbk(QStringLiteral("16位字元件"));
    button.width = 16;
    button.numberFormat = 1;
    button.keyCode = 22;
    return button;
}

// Each screen item carries its number plus 9 under Qt::UserRole, so screen 1 holds 10; lookup,
// renumbering and Numbers() rely on that offset.
class FakeFrame : public QObject {
public:
    FakeFrame()
    {
        screens = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("画面")));
        screens->setData(0, Qt::UserRole, 0);
        auto* table = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("地址表")));
        table->setData(0, Qt::UserRole, 65545);
    }

    // Call once per view: a second call would connect the lambdas again and double the counts.
    // m_doc is set first because the lambdas read it.
    void Attach(CKelmTextView* view)
    {
        m_doc = view->GetDocument();
        connect(view, &CKelmTextView::canvasCreated, this, [this] {
            rootsBlack = true;
            Fill();
        });
        connect(view, &CKelmTextView::deleteScreenRequested, this, [this] { ++deleteScreenCalls; });
        connect(view, &CKelmTextView::screenAttributesRequested, this, [this] { ++screenAttrCalls; });
        CDocumentEvents* ev = &m_doc->Events();
        connect(ev, &CDocumentEvents::screenAdded, this, [this](int n) { TreeInsertScreen(n, Text(n), m_doc->ScreenPosition(n)); });
        // For an unknown number Item() gives null and the delete does nothing.
        connect(ev, &CDocumentEvents::screenRemoved, this, [this](int n) { delete Item(n); });
        // The item is changed in place and keeps its row. From 3 to 7 its data goes from 12 to 16,
        // and the text is looked up under 7, so the record must already carry the new number.
        connect(ev, &CDocumentEvents::screenRenumbered, this, [this](int from, int to) {
            if (QTreeWidgetItem* item = Item(from)) {
                item->setData(0, Qt::UserRole, to + 9);
                item->setText(0, Text(to));
            }
        });
        connect(ev, &CDocumentEvents::screenChanged, this, [this](int n) {
            if (QTreeWidgetItem* item = Item(n))
                item->setText(0, Text(n));
        });
        connect(ev, &CDocumentEvents::currentScreenChanged, this, [this](int n) {
            if (QTreeWidgetItem* item = Item(n))
                tree.setCurrentItem(item);
        });
        connect(ev, &CDocumentEvents::projectReset, this, [this] {
            ++glyphClears;
            // Strips from the front until one item is left, which is reused as screen 1; an empty
            // tree gets a new item instead.
            while (screens->childCount() > 1)
                delete screens->child(0);
            if (screens->childCount() == 0)
                TreeInsertScreen(1, Text(1), 0);
            QTreeWidgetItem* last = screens->child(0);
            last->setData(0, Qt::UserRole, 10);
            last->setText(0, Text(1));
            tree.setCurrentItem(last);
        });
        connect(ev, &CDocumentEvents::projectLoaded, this, [this] { Fill(); });
    }

    void TreeInsertScreen(int number, const QString& text, int position)
    {
        auto* item = new QTreeWidgetItem(QStringList(text));
        item->setData(0, Qt::UserRole, number + 9);
        // insertChild ignores an index out of range, which would leave the parentless item
        // unowned; clamping turns -1 into the first row and too large a value into the last.
        screens->insertChild(std::clamp(position, 0, screens->childCount()), item);
        tree.setCurrentItem(item);
    }
    // takeChildren hands ownership to the caller, so the items are deleted here; the root stays.
    void TreeRemoveScreens() { qDeleteAll(screens->takeChildren()); }

    QTreeWidgetItem* Item(int number) const
    {
        for (int i = 0; i < screens->childCount(); ++i)
            if (screens->child(i)->data(0, Qt::UserRole).toInt() == number + 9)
                return screens->child(i);
        return nullptr;
    }
    QStringList Texts() const
    {
        QStringList out;
        for (int i = 0; i < screens->childCount(); ++i)
            out << screens->child(i)->text(0);
        return out;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> out;
        for (int i = 0; i < screens->childCount(); ++i)
            out.push_back(screens->child(i)->data(0, Qt::UserRole).toInt() - 9);
        return out;
    }
    QString SelectedText() const { return tree.currentItem() ? tree.currentItem()->text(0) : QString(); }

    QTreeWidget tree;
    QTreeWidgetItem* screens;
    bool rootsBlack = false;
    int deleteScreenCalls = 0, screenAttrCalls = 0, glyphClears = 0;

private:
    // Falls back to the default description when the screen is not found or its own is empty.
    QString Text(int number) const
    {
        const ScreenRecord* s = m_doc->FindScreen(number);
        const std::string d = s ? s->description : std::string();
        return FromGbk(d.empty() ? DefaultScreenDescription(m_doc->ScreenPrefixId(), number) : d);
    }
    void Fill()
    {
        TreeRemoveScreens();
        std::vector<int> numbers;
        for (const ScreenRecord& s : m_doc->GetScreens())
            numbers.push_back(s.number);
        // Only this copy is sorted: records in the order 3, 1, 2 show as 1, 2, 3. A screen added
        // later goes to its document position instead.
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers)
            TreeInsertScreen(n, Text(n), screens->childCount());
        // Each insertion above selected its item, leaving the highest number current, so the
        // document's current screen is selected last.
        if (QTreeWidgetItem* item = Item(m_doc->GetCurrentScreen()))
            tree.setCurrentItem(item);
    }

    CKelmTextDoc* m_doc = nullptr;
};

// The view in a main window over a document of the device "Dev" (X, M and D unless the fixture
// sets a table before SetUp), the tree above standing in for the frame's, a new project open.
class ViewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fields(doc).m_strDevice = "Dev";
        if (Fields(doc).m_addrGroups.empty())
            Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x10, 8), modelfx::NumberedGroup("M", 0, 1, 64),
                                                      modelfx::NumberedGroup("D", 16, 1, 64)};
        window.resize(780, 560);
        view = new CKelmTextView(&doc, &window);
        window.setCentralWidget(view);
        frame.Attach(view);
        view->m_deviceDialog = [] { return IDOK; };
        window.show();
        view->OnFileNew();
        ASSERT_NE(view->GetCanvas(), nullptr);
    }
    CPaneCtrl* Canvas() const { return view->GetCanvas(); }
    // Canvas pixel of panel point (x, y).
    static QPoint At(int x, int y) { return QPoint(int(x * 2.53125) + 1, int(y * 2.78125) + 1); }

    // Members are destroyed in reverse order: window goes first and takes its child view along,
    // and doc, which the view points to, goes last.
    CKelmTextDoc doc;
    FakeFrame frame;
    QMainWindow window;
    CKelmTextView* view = nullptr;
};
