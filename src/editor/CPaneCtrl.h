#pragma once
// The screen canvas: the current screen drawn as the panel shows it, scaled from
// 192 x 64 panel pixels into a 486 x 178 widget, and edited with the mouse and keys.
#include "model/CElement.h"
#include "model/PanelGeometry.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class CFile;
class CKelmTextDoc;

// Whether the canvas draws its dot grid; toggled by the view's grid command, not saved.
extern int g_bShowGrid;

class CPaneCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 486;
    static constexpr int kHeight = 178;

    // Placement tools (m_nTool).
    enum Tool {
        TOOL_NONE = 0,
        TOOL_LAMP = 1,
        TOOL_FUNCKEY = 2,
        TOOL_STATIC_TEXT = 3,
        TOOL_DYN_TEXT = 4,
        TOOL_REGISTER = 5,
        TOOL_BAR_GRAPH = 6,
        TOOL_LINE_CHART = 7,
        TOOL_PICTURE = 8,
    };

    explicit CPaneCtrl(CKelmTextDoc* doc, QWidget* parent = nullptr);
    ~CPaneCtrl() override;

    // The document drawn and edited; the canvas follows its signals.
    void SetDocument(CKelmTextDoc* doc);
    CKelmTextDoc* GetDocument() const { return m_pDoc; }

    // The element's rectangle in canvas pixels (right and bottom exclusive).
    QRect GetElementRect(const CElement* pElem) const;
    // Panel size of the element that tool `tool` places (the picture's from m_bmpPicture).
    QSize ToolSize(int tool) const;
    // The placement preview for a cursor at `cursor`, pulled back inside the panel.
    QRect PreviewRect(QPoint cursor) const;
    // Horizontal and vertical scale factors of the current client size.
    float ScaleX() const;
    float ScaleY() const;

    // Writes the project-file flag byte; returns 1.
    int WriteFileFlag(CFile* pFile);

    // The picture tool's command: asks for a bitmap file, keeps it and arms tool 8;
    // a file that does not load shows 61223 and leaves no tool armed. Returns whether armed.
    bool ChoosePicture();
    // Keeps `image` (named `fileName`) as the picture the next picture placement uses.
    void SetPicture(const QString& fileName, const QImage& image);

    // Handlers, also reached by the view when it forwards input.
    void OnLButtonDown(QPoint pt);
    void OnMouseMove(QPoint pt, bool leftDown);
    void OnRButtonDown();
    void OnKeyDown(int key);

    // Replaces the file dialog of ChoosePicture (tests); returns the chosen path or "".
    std::function<QString(QWidget* parent)> m_pictureDialog;

    QString m_strPicture;   // file name, without folder, of the chosen bitmap
    QImage m_bmpPicture;    // that bitmap at its own size
    int m_nTool = TOOL_NONE;
    float m_fOrgY = 0;
    float m_fOrgX = 0;
    int m_nFileFlag = 1;
    int m_nSelected = -1;   // 1-based index in the working list, -1 for none
    int m_nGridCols = 24;
    int m_nGridRows = 8;
    QRect m_rcClient;
    float m_fPressY = 0;
    float m_fPressX = 0;

signals:
    // A left-button press reached the canvas; sent before it acts on it.
    void pressed();
    // Hide the eight element pages.
    void elementPagesHidden();
    // No element selected: hide the element pages and show the screen page.
    void selectionCleared();
    // An element was taken by a click: hide the screen page and bind the page of `kind`
    // (for a static text the page's text is the element's text).
    void elementSelected(int kind, CElement* pElem);
    // Tool `tool` placed pElem (its defaults set, appended to the working list): hide the
    // other pages, fill the page's type and group lists and bind it, then the tool's extras.
    void elementPlaced(int tool, int kind, CElement* pElem);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DrawSelectionFrame(const QRect& rc, QPainter* pDC) const;
    void SelectAt(QPoint pt);
    void PlaceAt(QPoint pt);
    // Position of an element of panel size (w, h) placed at canvas point pt.
    QPoint PlacementPos(QPoint pt, int w, int h) const;
    CElement* CreateToolElement(int tool, int* w, int* h);
    void MoveSelected(int dx, int dy);
    // Moves `e` to (x, y) and reports it; a changed position marks the project modified.
    void MoveTo(CElement* e, int x, int y);
    void DeleteSelected();

    CKelmTextDoc* m_pDoc = nullptr;
    QPoint m_ptCursor{0, 0};  // last mouse position seen; the preview follows it
};
