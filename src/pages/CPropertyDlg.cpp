/*
 * Ties a property page to one element and to the document's events. Changes reported from outside
 * reload the page with the rules of loading off, while the page's own reports are recognised by
 * m_committing and skipped. Around a handler the element's record is taken and compared, and a
 * difference is reported through RefreshCanvas(true). The element is not owned here: the pointers
 * are cleared when the document announces its deletion.
 */
#include "pages/CPropertyDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "model/PanelGeometry.h"
#include "res/StringTable.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QComboBox>

namespace {

// A page with no kind gets -1, for which SavedBytes returns an empty string; its handlers then
// find no difference and report nothing.
int KindOfPage(int templateNumber)
{
    switch (templateNumber) {
    case 133: return ELEM_FUNCKEY;
    case 141: return ELEM_LAMP;
    case 136: return ELEM_REGISTER;
    case 134:
    case 135: return ELEM_TEXT;
    case 137:
    case 138: return ELEM_CHART;
    case 139: return ELEM_PICTURE;
    default: return -1;
    }
}

}  // namespace

CPropertyDlg::CPropertyDlg(int templateNumber, CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(templateNumber, parent, Mode::Child), m_pDoc(doc), m_nKind(KindOfPage(templateNumber))
{
    if (!m_pDoc)
        return;
    CDocumentEvents* events = &m_pDoc->Events();
    QObject* context = HandlerContext();
    connect(events, &CDocumentEvents::elementAboutToBeDeleted, context, [this](CElement* e) {
        if (e == m_pElement)
            m_pElement = nullptr;
        // The snapshot pointer must go as well. If the element is deleted inside a handler, both
        // pointers are null at its end, and RefreshCanvas returns because nothing is bound.
        if (e == m_snapElement)
            m_snapElement = nullptr;
    });
    connect(events, &CDocumentEvents::elementChanged, context, [this](CElement* e) {
        // Without the m_committing test, each repaint asked for by a handler would reload the page
        // in the middle of that handler.
        if (e && e == m_pElement && m_committing == 0)
            ShowElement();
    });
    connect(events, &CDocumentEvents::addressTableChanged, context, [this] { ShowOnly([this] { OnAddressTableChanged(); }); });
    connect(events, &CDocumentEvents::passwordLevelsChanged, context, [this](int level, CElement* e, int kind) {
        ShowOnly([&] { OnPasswordLevels(level, e, kind); });
    });
}

void CPropertyDlg::Bind(CElement* element)
{
    m_pElement = element;
    if (m_pElement)
        RunGuarded([this] { LoadFromElement(); });
}

void CPropertyDlg::ShowElement()
{
    if (m_pElement)
        ShowOnly([this] { LoadFromElement(); });
}

void CPropertyDlg::ShowElement(CElement* element)
{
    // Bind's own work (a page may end a cell edit of the element it had) runs as usual.
    ++m_showOnly;
    Bind(element);
    --m_showOnly;
}

void CPropertyDlg::ShowOnly(const std::function<void()>& show)
{
    ++m_showOnly;
    RunGuarded(show);
    --m_showOnly;
}

std::string CPropertyDlg::SavedBytes()
{
    if (!m_pDoc || !m_pElement || m_nKind < 0)
        return {};
    return ElementRecordBytes(*m_pDoc, ElementRef{m_nKind, m_pElement});
}

void CPropertyDlg::OnHandlerBegin()
{
    m_snapElement = m_pElement;
    m_snapBytes = SavedBytes();
}

void CPropertyDlg::OnHandlerEnd()
{
    // A page bound to another element (or to none) since the start compares nothing.
    if (!m_pDoc || m_pElement != m_snapElement)
        return;
    if (SavedBytes() == m_snapBytes)
        return;
    RefreshCanvas(true);
}

void CPropertyDlg::OnHandlerFailed()
{
    if (m_pElement)
        ShowElement();
    else
        UpdateData(false);
}

void CPropertyDlg::RefreshCanvas(bool saved)
{
    if (!m_pDoc || !m_pElement)
        return;
    ++m_committing;
    m_pDoc->ElementChanged(m_pElement, saved);
    --m_committing;
}

void CPropertyDlg::SetPositionSpinRanges()
{
    if (CSpinButtonCtrl* s = Spin(1009))
        s->SetRange(0, kPanelWidth);
    if (CSpinButtonCtrl* s = Spin(1010))
        s->SetRange(0, kPanelHeight);
}

bool CPropertyDlg::AcceptPosition(int& x, int& y, bool horizontal)
{
    // x and y refer to the page's own fields, which UpdateData(true) overwrites, so they are
    // copied first.
    const int oldX = x, oldY = y;
    UpdateData(true);
    if (!m_pElement)
        return false;
    const QSize size = m_pElement->GetSize();
    // Only the edited axis is checked. An element 16 wide is accepted at kPanelWidth - 16; one
    // pixel further right leaves 15 and is refused.
    const bool outside = horizontal ? (kPanelWidth - x < size.width() || x < 0) : (kPanelHeight - y < size.height() || y < 0);
    if (outside) {
        x = oldX;
        y = oldY;
        return false;
    }
    return true;
}

void CPropertyDlg::ChangePosition(int& x, int& y, bool horizontal)
{
    if (!m_pElement)
        return;
    if (AcceptPosition(x, y, horizontal)) {
        m_pElement->SetPos(x, y);
        RefreshCanvas();
    }
    UpdateData(false);
}

void CPropertyDlg::ShowPosition(int& x, int& y)
{
    if (m_pElement) {
        x = m_pElement->GetPos().x();
        y = m_pElement->GetPos().y();
    }
    UpdateData(false);
    RefreshCanvas();
}

bool CPropertyDlg::FillPasswordLevels(int id, int maxLevel)
{
    if (maxLevel < 0 || maxLevel > 3)
        return false;
    QStringList levels;
    // The "no password" row exists only for 0; a highest level of 2 gives two rows, at indexes 0
    // and 1.
    if (maxLevel == 0)
        levels << LoadStr(kStrNoPassword);
    for (int level = 1; level <= maxLevel; ++level)
        levels << LoadStr(kStrNoPassword + level);
    FillingGuard filling(this);
    ComboSetStrings(id, levels);
    return true;
}

void CPropertyDlg::SelectListRow(int id, int level)
{
    QComboBox* list = Combo(id);
    if (!list)
        return;
    FillingGuard filling(this);
    list->setCurrentIndex(level >= 0 && level < list->count() ? level : -1);
}
