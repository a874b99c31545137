#pragma once
// The project tree on the tab "工程": the screens under "画面", then "地址表".
// Item data (Qt::UserRole): 0 for "画面", screen number + 9 for a screen, 65545 for "地址表".
#include "model/CElement.h"

#include <QString>
#include <QTreeWidget>

#include <map>

class CKelmTextDoc;
class CMainFrame;

// Set by a screen deletion, cleared at the start of every left click.
extern int g_bScreenDeleted;

class CPrjTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kRootData = 0;
    static constexpr int kScreenDataOffset = 9;
    static constexpr int kAddrTableData = 65545;
    static constexpr COLORREF kGrey = RGB(125, 125, 125);
    static constexpr COLORREF kBlack = RGB(0, 0, 0);

    // Context-menu commands.
    static constexpr int ID_DELETE_SCREEN = 61207;
    static constexpr int ID_COPY_SCREEN = 61208;
    static constexpr int ID_SCREEN_ATTRIBUTES = 61209;
    static constexpr int ID_NEW_SCREEN = 61210;

    explicit CPrjTreeCtrl(CMainFrame* frame, QWidget* parent = nullptr);

    static int ItemData(const QTreeWidgetItem* item);
    static void SetItemData(QTreeWidgetItem* item, int data);

    // Depth-first successor; null after the last item.
    QTreeWidgetItem* GetNextItem(QTreeWidgetItem* item) const;
    // The deepest last descendant of the previous sibling; without one, the parent.
    QTreeWidgetItem* GetPrevItem(QTreeWidgetItem* item) const;
    // From `item` (null: the first root item) down the last children to the bottom.
    QTreeWidgetItem* GetLastItem(QTreeWidgetItem* item = nullptr) const;
    QTreeWidgetItem* GetSelectedItem() const;
    // Selects `item` (null leaves no item selected).
    void SelectItem(QTreeWidgetItem* item);
    void SetItemColor(QTreeWidgetItem* item, COLORREF colour);
    // -1 when the item has no style entry.
    COLORREF GetItemColor(QTreeWidgetItem* item) const;

    // The two roots.
    QTreeWidgetItem* ScreensRoot() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }
    QTreeWidgetItem* AddrTableRoot() const { return topLevelItemCount() > 1 ? topLevelItem(1) : nullptr; }
    // Deletes every item and inserts the two grey roots, "画面" expanded.
    void ResetItems();

    // Screen items by number.
    QTreeWidgetItem* ScreenItem(int number) const;
    QTreeWidgetItem* InsertScreen(int number, const QString& text, int position);
    void RemoveScreens();
    // The document's screens in number order, filled in one pass, the current one selected.
    // `fromFile`: the last clicked text becomes that of the last screen of the file.
    void ShowScreens(bool fromFile);
    // New: the items under "画面" but the last go, each deletion selecting the item after it;
    // the last one gets `text` and the data of screen `number`. m_strClicked stays.
    void KeepLastScreen(int number, const QString& text);
    // Text of a screen item: the description, or the default name when it is empty.
    static QString ScreenText(const CKelmTextDoc& doc, int number, const std::string& description);

    // The text of the item hit by the last left or right click ("" when none).
    QString m_strClicked;

    // The context menu's commands; the view's 32791 and 32800 run the last two.
    void OnNewScreen();
    void OnCopyScreen();
    void OnDeleteScreen();
    void OnScreenAttributes();

signals:
    // The selection changed; connected directly, so the switch is done on return. `byClick`
    // when a left click in the tree changed it.
    void TreeSelect(bool byClick = false);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Dotted lines between the items and a plus or minus box on items with children.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    // The items follow the document's screens.
    void ConnectDocument();
    void OnScreenAdded(int number);
    void OnScreenRemoved(int number);
    CKelmTextDoc* Document() const;
    bool HasCanvas() const;
    bool ClickedIsRoot() const;
    // Runs the screen-attributes dialog on the current screen.
    void RunScreenAttributes();
    void ShowContextMenu(const QPoint& pos);

    CMainFrame* m_pFrame;
    std::map<QTreeWidgetItem*, COLORREF> m_itemStyles;
};
