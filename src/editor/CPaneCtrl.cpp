/*
 * Draws the current screen's elements on a canvas and turns mouse and key input into selecting,
 * placing, moving and deleting them. A press goes through OnLButtonDown, which either selects the
 * element under the cursor or places one with the armed tool, and later moves with the button held
 * drag the selection. The document owns the element list, and its signals trigger repaints and
 * reset the drag state. Mouse points are canvas pixels while element positions are panel pixels,
 * so each path between them goes through a scale. Signals tell the surrounding view which property
 * page to show.
 */
#include "editor/CPaneCtrl.h"

#include "editor/ElementTools.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "platform/CFile.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

int g_bShowGrid = 1;

namespace {


const QColor kGridColour(50, 50, 50);

// First entry of a page's type list for `width`, and the data width that text stands for.
std::string FirstTypeText(int width, int* dataWidth)
{
    // Width 0 stands for a bit operand, so the data width reported with its text is 0 as well.
    if (width == 0) {
        *dataWidth = 0;
        return LoadStrGbk(kStrBitType);
    }
    const std::string text = LoadStrGbk(kStrWord16Type);
    *dataWidth = text.empty() ? 32 : 16;
    return text;
}

bool Inside(const QRect& rc, QPoint pt)
{
    // Right and bottom edges excluded.
    return pt.x() >= rc.left() && pt.x() < rc.left() + rc.width() && pt.y() >= rc.top() &&
           pt.y() < rc.top() + rc.height();
}

}  // namespace

CPaneCtrl::CPaneCtrl(CKelmTextDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CPaneCtrl"));
    setFixedSize(kWidth, kHeight);
    // Without tracking, Qt reports moves only while a button is down, and the placement preview
    // would not follow the cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent covers the whole widget with its own picture, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_rcClient = rect();
    SetDocument(doc);
}

void CPaneCtrl::SetDocument(CKelmTextDoc* doc)
{
    // Drops every connection from the old document, so setting the same document twice does not
    // double the handlers. The old document must still exist here, as its event object is used.
    if (m_pDoc)
        disconnect(&m_pDoc->Events(), nullptr, this, nullptr);
    m_pDoc = doc;
    if (!m_pDoc)
        return;
    CDocumentEvents* events = &m_pDoc->Events();
    const auto repaint = [this] { update(); };
    // Resetting m_nSelected also ends a drag in progress, so later moves do not act on a selection
    // that has been cleared or is being deleted.
    const auto unselect = [this] {
        m_nSelected = -1;
        update();
    };
    connect(events, &CDocumentEvents::selectionCleared, this, unselect);
    connect(events, &CDocumentEvents::elementAboutToBeDeleted, this, unselect);
    for (auto signal : {&CDocumentEvents::elementsChanged, &CDocumentEvents::projectReset, &CDocumentEvents::projectLoaded})
        connect(events, signal, this, repaint);
    connect(events, &CDocumentEvents::elementAdded, this, repaint);
    connect(events, &CDocumentEvents::elementChanged, this, repaint);
    connect(events, &CDocumentEvents::currentScreenChanged, this, repaint);
}

CPaneCtrl::~CPaneCtrl() = default;

// The constants are 1/192 and 1/64, so the factors are canvas pixels per panel pixel: 486 / 192 =
// 2.53125 across and 178 / 64 = 2.78125 down.
float CPaneCtrl::ScaleX() const { return float(m_rcClient.width()) * 0.0052083335f; }
float CPaneCtrl::ScaleY() const { return float(m_rcClient.height()) * 0.015625f; }

// A null element gives an empty rectangle, which Inside never reports as hit.
QRect CPaneCtrl::GetElementRect(const CElement* pElem) const
{
    if (!pElem)
        return QRect();
    return pElem->CanvasRect(m_rcClient);
}

QSize CPaneCtrl::ToolSize(int tool) const
{
    switch (tool) {
    case TOOL_LAMP:
    case TOOL_FUNCKEY:
        return QSize(16, 16);
    case TOOL_STATIC_TEXT:
        // Counts GBK bytes at 8 panel pixels each, so a double-byte character takes 16.
        return QSize(8 * int(LoadStrGbk(kStrStaticText).size()), 16);
    case TOOL_DYN_TEXT:
        return QSize(8 * int(LoadStrGbk(kStrDynText).size()), 16);
    case TOOL_REGISTER:
        return QSize(40, 16);
    case TOOL_BAR_GRAPH:
        return QSize(16, 48);
    case TOOL_LINE_CHART:
        return QSize(56, 48);
    case TOOL_PICTURE:
        return QSize(std::min(m_bmpPicture.width(), kPanelWidth), std::min(m_bmpPicture.height(), kPanelHeight));
    default:
        return QSize(0, 0);
    }
}

// Works in canvas pixels with the tool's panel size scaled up. When the far edge passes the panel,
// that edge is set to the limit and the near edge is recomputed from it, so the frame shifts
// instead of shrinking. A 40 x 16 tool at (480, 100) would end at x 581; right becomes 486 and
// left 384, while top stays 100.
QRect CPaneCtrl::PreviewRect(QPoint cursor) const
{
    const float sx = ScaleX();
    const float sy = ScaleY();
    const QSize sz = ToolSize(m_nTool);
    int left = std::max(cursor.x(), 0);
    int top = std::max(cursor.y(), 0);
    int right = int(float(left) + float(sz.width()) * sx);
    int bottom = int(float(top) + float(sz.height()) * sy);
    if (float(bottom) > float(kPanelHeight) * sy) {
        bottom = int(float(kPanelHeight) * sy);
        top = int(float(bottom) - float(sz.height()) * sy);
    }
    if (float(right) > float(kPanelWidth) * sx) {
        right = int(float(kPanelWidth) * sx);
        left = int(float(right) - float(sz.width()) * sx);
    }
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

// Writes only the low byte of the flag. A null file writes nothing, and the result is still 1.
int CPaneCtrl::WriteFileFlag(CFile* pFile)
{
    if (pFile)
        pFile->WriteByte(std::uint8_t(m_nFileFlag & 0xFF));
    return 1;
}

void CPaneCtrl::DrawSelectionFrame(const QRect& rc, QPainter* pDC) const
{
    // Dotted white line whose gaps show the opaque dark background.
    const QBrush oldBack = pDC->background();
    const Qt::BGMode oldMode = pDC->backgroundMode();
    const QPen oldPen = pDC->pen();
    QPen pen(Qt::white, 1, Qt::DotLine, Qt::FlatCap);
    // A cosmetic pen stays one pixel wide whatever transform the painter carries.
    pen.setCosmetic(true);
    pDC->setPen(pen);
    pDC->setBackground(kGridColour);
    pDC->setBackgroundMode(Qt::OpaqueMode);
    const int l = rc.left();
    const int t = rc.top();
    // Left plus width lies one pixel beyond QRect::right(), so the frame runs along the exclusive
    // edge that Inside leaves out.
    const int r = rc.left() + rc.width();
    const int b = rc.top() + rc.height();
    const QPoint pts[] = {QPoint(l, t), QPoint(l, b), QPoint(r, b), QPoint(r, t), QPoint(l, t)};
    pDC->drawPolyline(pts, 5);
    // The painter is shared with the rest of the paint pass, so pen, background and mode go back
    // to what they were.
    pDC->setPen(oldPen);
    pDC->setBackground(oldBack);
    pDC->setBackgroundMode(oldMode);
}

void CPaneCtrl::paintEvent(QPaintEvent*)
{
    // Refreshed here because the scale factors and GetElementRect work from m_rcClient, not from
    // the live widget size.
    m_rcClient = rect();
    const int W = m_rcClient.width();
    const int H = m_rcClient.height();
    if (W <= 0 || H <= 0)
        return;

    // One off-screen picture, copied to the widget at once.
    QPixmap buffer(m_rcClient.size());
    buffer.fill(Qt::white);
    {
        // This painter lives in its own block so that it is finished before the buffer is copied
        // to the widget.
        QPainter dc(&buffer);
        dc.setPen(QPen(Qt::white, 3));
        dc.setBrush(Qt::white);
        dc.drawRect(m_rcClient);
        dc.setBrush(Qt::NoBrush);
        dc.setPen(Qt::NoPen);

        if (g_bShowGrid == 1 && m_nGridCols > 0 && m_nGridRows > 0) {
            dc.setPen(QPen(kGridColour, 3, Qt::SolidLine, Qt::RoundCap));
            // Points lie only on inner crossings: 24 columns and 8 rows give 23 x 7 dots.
            // Multiplying before dividing keeps rounding errors from adding up: column 1 is at 486
            // * 1 / 24 = 20, column 2 at 40, column 4 at 81.
            for (int r = 1; r < m_nGridRows; ++r)
                for (int c = 1; c < m_nGridCols; ++c)
                    dc.drawPoint(m_rcClient.left() + W * c / m_nGridCols, m_rcClient.top() + H * r / m_nGridRows);
            dc.setPen(Qt::NoPen);
        }

        if (m_pDoc) {
            const std::vector<ElementRef>& list = m_pDoc->GetCurrentElements();
            for (const ElementRef& ref : list) {
                if (!ref.element)
                    continue;
                // Keeps pen, brush or transform changes made by one element from reaching the
                // next.
                dc.save();
                ref.element->Draw(m_rcClient, &dc);
                dc.restore();
            }
            // A second pass, so that no element drawn later covers a selection frame.
            for (const ElementRef& ref : list)
                if (ref.element && ref.element->m_bSelected == 1)
                    DrawSelectionFrame(GetElementRect(ref.element), &dc);
        }

        // Drawn last, so the preview lies above elements and frames. It uses the last cursor
        // point, which is why moves repaint even when nothing is dragged.
        if (m_nTool != TOOL_NONE)
            DrawSelectionFrame(PreviewRect(m_ptCursor), &dc);
    }
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}

// --- input -------------------------------------------------------------------------

void CPaneCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // Stored before the handlers run, so that a repaint they request uses the new point.
    m_ptCursor = pt;
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(pt);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown();
    event->accept();
}

void CPaneCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    m_ptCursor = pt;
    OnMouseMove(pt, (event->buttons() & Qt::LeftButton) != 0);
}

void CPaneCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag is not ended here; OnMouseMove ends it on the first move without the left button.
    event->accept();
}

void CPaneCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        OnKeyDown(event->key());
        event->accept();
        return;
    default:
        // The base class ignores keys it does not use, which lets them travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
    }
}

// The order matters: listeners hear of the press first, then the old selection is dropped, and
// only then is a new element selected or placed. A press outside the canvas stops before that and
// leaves selection and tool alone.
void CPaneCtrl::OnLButtonDown(QPoint pt)
{
    emit pressed();
    m_rcClient = rect();
    if (!Inside(m_rcClient, pt))
        return;
    if (m_pDoc)
        m_pDoc->ClearSelection();
    m_nSelected = -1;

    if (m_nTool == TOOL_NONE)
        SelectAt(pt);
    else
        PlaceAt(pt);

    // Disarmed after one press, whether or not an element was placed, so each further element
    // needs the tool chosen again.
    m_nTool = TOOL_NONE;
    update();
}

void CPaneCtrl::SelectAt(QPoint pt)
{
    if (!m_pDoc) {
        emit selectionCleared();
        return;
    }
    const std::vector<ElementRef>& list = m_pDoc->GetCurrentElements();
    int taken = -1;
    // Searches from the end because later elements are drawn over earlier ones; where two overlap,
    // the click takes the visible one.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (list[size_t(i)].element && Inside(GetElementRect(list[size_t(i)].element), pt)) {
            taken = i;
            break;
        }
    }
    if (taken < 0) {
        emit selectionCleared();
        return;
    }
    // The entry is copied and its position compared before SelectElement, so a change of order
    // made by that call cannot alter which element is reported.
    const ElementRef ref = list[size_t(taken)];
    const bool wasLast = taken == int(list.size()) - 1;
    m_pDoc->SelectElement(size_t(taken));
    // Read after SelectElement. The drag code tests only whether this value is negative.
    m_nSelected = int(list.size());
    // The drag start is kept in two units: the press point in canvas pixels, the element's origin
    // in panel pixels. OnMouseMove combines them.
    m_fPressX = float(pt.x());
    m_fPressY = float(pt.y());
    m_fOrgX = float(ref.element->GetPos().x());
    m_fOrgY = float(ref.element->GetPos().y());
    // Must come before elementSelected: hiding the pages afterwards would also hide the one just
    // bound.
    if (list.size() > 1 && !wasLast)
        emit elementPagesHidden();
    emit elementSelected(ref.kind, ref.element);
}

// Turns a canvas point into a panel position, first pulling it back so that the element fits. A 40
// x 16 element at (480, 100) has 480 / 2.53 + 40 over 192, so px becomes int(152 * 2.53125) = 384,
// which gives x 151 after the second truncation; y is 35.
QPoint CPaneCtrl::PlacementPos(QPoint pt, int w, int h) const
{
    const float sx = ScaleX();
    const float sy = ScaleY();
    int px = pt.x();
    int py = pt.y();
    if (float(px) / sx + float(w) > float(kPanelWidth))
        px = int(float(kPanelWidth - w) * sx);
    if (float(py) / sy + float(h) > float(kPanelHeight))
        py = int(float(kPanelHeight - h) * sy);
    return QPoint(int(float(px) / sx), int(float(py) / sy));
}

// Returns a new element that the caller owns, with the tool's defaults set, and its panel size in
// w and h. Tools without a case, the picture among them, give null.
CElement* CPaneCtrl::CreateToolElement(int tool, int* w, int* h)
{
    const QSize sz = ToolSize(tool);
    *w = sz.width();
    *h = sz.height();
    int dataWidth = 0;
    switch (tool) {
    case TOOL_LAMP: {
        auto* p = new CLampElement;
        p->SetPositive(1);
        p->m_strType = FirstTypeText(0, &dataWidth);
        p->m_nWidth = dataWidth;
        p->m_strGroup.clear();
        p->m_strName.clear();
        return p;
    }
    case TOOL_FUNCKEY: {
        auto* p = new CFuncKeyElement;
        p->SetKeyCode(0);
        p->SetFunction(KeyFunction::SetCoil);
        p->SetAction(CoilAction::On);
        p->SetFormat(1);
        p->SetReverse(0);
        p->SetDoubleSize(0);
        p->SetInvisible(0);
        p->SetNoJump(0);
        p->m_strType = FirstTypeText(0, &dataWidth);
        p->m_nWidth = dataWidth;
        p->m_strGroup.clear();
        p->m_strName.clear();
        return p;
    }
    case TOOL_STATIC_TEXT: {
        auto* p = new CTextElement(false);
        p->SetText(LoadStrGbk(kStrStaticText));
        p->SetReverse(false);
        return p;
    }
    case TOOL_DYN_TEXT: {
        auto* p = new CTextElement(true);
        // Added before SetCurEntry, since index 0 refers to this entry.
        p->AddEntry(LoadStrGbk(kStrDynText), "0");
        p->SetCurEntry(0);
        p->SetReverse(false);
        p->SetHex(false);
        p->m_strType = FirstTypeText(0, &dataWidth);
        p->m_nWidth = dataWidth;
        p->m_strGroup.clear();
        p->m_strName.clear();
        return p;
    }
    case TOOL_REGISTER: {
        auto* p = new CRegisterElement;
        p->SetText("12345");
        p->SetDigits(5);
        p->SetDecimals(0);
        p->SetSettable(0);
        p->SetReverse(0);
        p->SetHex(0);
        p->SetSigned(0);
        p->SetEncrypted(0);
        p->SetScaled(0);
        p->SetAlign(0);
        p->m_strType = FirstTypeText(16, &dataWidth);
        p->m_nWidth = dataWidth;
        p->m_strGroup.clear();
        p->m_strName.clear();
        return p;
    }
    case TOOL_BAR_GRAPH:
    case TOOL_LINE_CHART: {
        // One class serves both charts; the flag is true for the line chart.
        auto* p = new CChartElement(tool == TOOL_LINE_CHART);
        p->m_strType = FirstTypeText(16, &dataWidth);
        p->m_nWidth = dataWidth;
        p->m_strGroup.clear();
        p->m_strName.clear();
        return p;
    }
    default:
        return nullptr;
    }
}

// Builds an element for the armed tool, positions it and offers it to the document. Without a
// document, a known tool or a usable bitmap it returns without placing anything or emitting a
// signal.
void CPaneCtrl::PlaceAt(QPoint pt)
{
    if (!m_pDoc)
        return;
    const int tool = m_nTool;
    const ElementTool* entry = FindElementTool(tool);
    if (!entry)
        return;
    const int kind = entry->kind;
    int w = 0;
    int h = 0;
    CElement* pElem = nullptr;

    if (tool == TOOL_PICTURE) {
        // Nothing to place without a loaded bitmap.
        if (m_bmpPicture.isNull())
            return;
        auto* p = new CPictureElement;
        // The bitmap kept at the command, shrunk to the panel and turned black and white.
        if (!p->ImportImage(m_bmpPicture)) {
            // Not yet handed to the document, so it has to be freed here.
            delete p;
            return;
        }
        w = p->GetSize().width();
        h = p->GetSize().height();
        pElem = p;
    } else {
        pElem = CreateToolElement(tool, &w, &h);
        if (!pElem)
            return;
    }

    const QPoint pos = PlacementPos(pt, w, h);
    pElem->SetPos(pos.x(), pos.y());
    // A picture already has its size from ImportImage; the other kinds take the tool's default
    // size.
    if (tool != TOOL_PICTURE)
        pElem->SetSize(w, h);
    pElem->m_bSelected = 0;

    // Ownership passes to the document only when this succeeds. When it refuses, the element is
    // deleted here before the signal and the message.
    if (!m_pDoc->AddElement(ElementRef{kind, pElem})) {
        delete pElem;
        emit selectionCleared();
        ShowMessage(kMsgScreenElementsFull);
        return;
    }
    m_nSelected = int(m_pDoc->GetCurrentElements().size());
    emit elementPlaced(tool, kind, pElem);
}

void CPaneCtrl::OnMouseMove(QPoint pt, bool leftDown)
{
    // A move with no button held means the drag is over, even if the release happened elsewhere.
    if (m_nSelected >= 0 && !leftDown) {
        m_nSelected = -1;
        return;
    }
    if (m_nSelected >= 0 && m_pDoc) {
        m_rcClient = rect();
        const float W = float(m_rcClient.width());
        const float H = float(m_rcClient.height());
        // The loop walks the document's own list while MoveTo calls into the document, so a move
        // must not add, remove or reorder entries.
        for (const ElementRef& ref : m_pDoc->GetCurrentElements()) {
            CElement* e = ref.element;
            if (!e || e->m_bSelected != 1)
                continue;
            // 10000 * 0.0192 is 192, the panel width, and 10000 * 0.0064 is 64, its height. The
            // offset is measured from the press point rather than the previous move, so truncation
            // does not build up. Dragging 50 pixels right from panel x 10 gives 50 * 192 / 486 +
            // 10 = 29.75, cut to 29.
            int x = int((float(pt.x()) - m_fPressX) * 10000.0f / W * 0.0192f + m_fOrgX);
            int y = int((float(pt.y()) - m_fPressY) * 10000.0f / H * 0.0064f + m_fOrgY);
            const QSize sz = e->GetSize();
            if (x > kPanelWidth - sz.width())
                x = kPanelWidth - sz.width();
            else if (x < 0)
                x = 0;
            if (y > kPanelHeight - sz.height())
                y = kPanelHeight - sz.height();
            else if (y < 0)
                y = 0;
            // Snaps down to a multiple of 4, so 29 becomes 28. Done after the limits, it can only
            // move the element away from the right and bottom edges, never past them.
            x -= x % 4;
            y -= y % 4;
            MoveTo(e, x, y);
        }
    }
    update();
}

void CPaneCtrl::OnRButtonDown()
{
    // Cancels a pending placement; the selection stays as it is.
    m_nTool = TOOL_NONE;
    update();
}

void CPaneCtrl::OnKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Left:
        MoveSelected(-1, 0);
        break;
    case Qt::Key_Right:
        MoveSelected(1, 0);
        break;
    case Qt::Key_Up:
        MoveSelected(0, -1);
        break;
    case Qt::Key_Down:
        MoveSelected(0, 1);
        break;
    case Qt::Key_Delete:
        DeleteSelected();
        break;
    default:
        break;
    }
}

// Relies on the caller to have checked m_pDoc. Drags and arrow keys both change positions through
// here.
void CPaneCtrl::MoveTo(CElement* e, int x, int y)
{
    m_pDoc->MoveElement(e, x, y);
}

// Steps by single panel pixels without the 4-pixel snap of a drag, so keys can reach positions the
// mouse cannot.
void CPaneCtrl::MoveSelected(int dx, int dy)
{
    if (m_pDoc) {
        for (const ElementRef& ref : m_pDoc->GetCurrentElements()) {
            CElement* e = ref.element;
            if (!e || e->m_bSelected != 1)
                continue;
            const QSize sz = e->GetSize();
            // std::clamp needs an upper bound no lower than the lower one; the inner max ensures
            // that, and an element wider than the panel is held at 0. One 40 wide stops at x 152.
            const int x = std::clamp(e->GetPos().x() + dx, 0, std::max(0, kPanelWidth - sz.width()));
            const int y = std::clamp(e->GetPos().y() + dy, 0, std::max(0, kPanelHeight - sz.height()));
            MoveTo(e, x, y);
        }
    }
    update();
}

void CPaneCtrl::DeleteSelected()
{
    if (!m_pDoc)
        return;
    // When nothing was deleted, the pages and the selection state stay untouched.
    if (!m_pDoc->DeleteSelectedElements())
        return;
    m_nSelected = -1;
    update();
    emit selectionCleared();
}

// --- picture -------------------------------------------------------------------------

void CPaneCtrl::SetPicture(const QString& fileName, const QImage& image)
{
    m_strPicture = fileName;
    m_bmpPicture = image;
}

bool CPaneCtrl::ChoosePicture()
{
    QString path;
    // When set, the hook replaces the dialog entirely; its result passes through the same checks
    // below.
    if (m_pictureDialog) {
        path = m_pictureDialog(this);
    } else {
        QFileDialog dlg(window());
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(QStringLiteral("bmp"));
        dlg.setNameFilter(LoadStr(kStrBitmapFiles) + QStringLiteral("(*.bmp)"));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            path = dlg.selectedFiles().first();
    }
    // A cancelled dialog also ends here, and any tool armed earlier is disarmed. The picture
    // chosen before is kept.
    if (path.isEmpty()) {
        m_nTool = TOOL_NONE;
        return false;
    }
    // A FIFO or a device would hold the window; only a regular file is read.
    CFile file;
    QImage image;
    // The size limit applies at opening, and the data is decoded only if that succeeded. The
    // format is fixed to BMP, so the content decides and not the file's extension.
    if (!file.OpenRead(path.toStdString(), CPictureElement::kMaxFileBytes) ||
        !image.loadFromData(reinterpret_cast<const uchar*>(file.Data().data()), qsizetype(file.Data().size()), "BMP") || image.isNull()) {
        ShowMessage(kStrBitmapFailed, MsgButtons::Ok, MsgIcon::None, window());
        m_nTool = TOOL_NONE;
        return false;
    }
    // Stored before the tool is armed, because ToolSize and PlaceAt take the picture from
    // m_bmpPicture.
    SetPicture(QFileInfo(path).fileName(), image);
    m_nTool = TOOL_PICTURE;
    return true;
}
