#include "pages/CPropertyDlg.h"

#include "model/CKelmTextDoc.h"
#include "res/StringTable.h"

#include <QComboBox>

CPropertyDlg::CPropertyDlg(int templateNumber, CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(templateNumber, parent, Mode::Child), m_pDoc(doc)
{
    if (!m_pDoc)
        return;
    CDocumentEvents* events = &m_pDoc->Events();
    connect(events, &CDocumentEvents::elementAboutToBeDeleted, this, [this](CElement* e) {
        if (e == m_pElement)
            m_pElement = nullptr;
    });
    connect(events, &CDocumentEvents::elementChanged, this, [this](CElement* e) {
        if (e && e == m_pElement && m_committing == 0)
            LoadFromElement();
    });
    connect(events, &CDocumentEvents::addressTableChanged, this, [this] { OnAddressTableChanged(); });
    connect(events, &CDocumentEvents::passwordLevelsChanged, this,
            [this](int level, CElement* e, int kind) { OnPasswordLevels(level, e, kind); });
}

void CPropertyDlg::Bind(CElement* element)
{
    m_pElement = element;
    if (m_pElement)
        LoadFromElement();
}

void CPropertyDlg::RefreshCanvas()
{
    if (!m_pDoc || !m_pElement)
        return;
    ++m_committing;
    m_pDoc->ElementChanged(m_pElement);
    --m_committing;
}

void CPropertyDlg::SetModified()
{
    if (m_pDoc)
        m_pDoc->SetProjModified();
}

void CPropertyDlg::Commit()
{
    SetModified();
    RefreshCanvas();
}

bool CPropertyDlg::AcceptPosition(int& x, int& y, bool horizontal)
{
    const int oldX = x, oldY = y;
    UpdateData(true);
    if (!m_pElement)
        return false;
    const QSize size = m_pElement->GetSize();
    const bool outside = horizontal ? (192 - x < size.width() || x < 0) : (64 - y < size.height() || y < 0);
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
        Commit();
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
    constexpr int kStrNoPassword = 61380;  // then 61381..61383 "低级", "中级", "高级"
    if (maxLevel < 0 || maxLevel > 3)
        return false;
    QStringList levels;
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
