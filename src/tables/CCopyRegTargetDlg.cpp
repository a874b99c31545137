#include "tables/CCopyRegTargetDlg.h"

#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "tables/TableEditors.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace {

constexpr int kStation = 1237, kStationSpin = 1234, kRs485 = 1201, kGroup = 1246, kElement = 1022;

}  // namespace

CCopyRegTargetDlg::CCopyRegTargetDlg(CKelmTextDoc* doc, QWidget* parent) : CTemplateDialog(235, parent), m_pDoc(doc)
{
    OnEditChange(kStation, [this] { OnChangeStation(); });
    // The port is taken at OK.
    OnClicked(kRs485, [] {});
    OnSelChange(kGroup, [this] { OnSelchangeGroup(); });
    ConnectElementCombo(this, Item<CComboBox>(kElement),
                        {nullptr, [this] { OnCloseupStartElement(); }, [this] { OnSelchangeStartElement(); },
                         [this] { OnEditchangeStartElement(); }});
}

CCopyRegTargetDlg::~CCopyRegTargetDlg() { DetachControls(this); }

void CCopyRegTargetDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kStation, m_nStation, 1, 255);
    dx.Radio(kRs485, m_nPort);
}

QStringList CCopyRegTargetDlg::ChosenElements() const
{
    QComboBox* group = Combo(kGroup);
    return group->currentIndex() < 0 ? QStringList() : GroupElementNames(*m_pDoc, group->currentText());
}

bool CCopyRegTargetDlg::OnInitDialog()
{
    const QStringList groups = GroupNamesOfWidth(*m_pDoc, 16);
    ComboSetStrings(kGroup, groups);
    if (!groups.isEmpty()) {
        FillingGuard filling(this);
        Combo(kGroup)->setCurrentIndex(0);
        m_strGroup = groups.front();
        const QStringList elements = ChosenElements();
        if (!elements.isEmpty())
            m_strStartElement = elements.front();
        ComboSetStrings(kElement, elements);
        Combo(kElement)->setCurrentIndex(elements.isEmpty() ? -1 : 0);
    }
    if (CSpinButtonCtrl* spin = Spin(kStationSpin))
        spin->SetRange(1, 255);
    UpdateData(false);
    m_bInitialised = 1;
    return true;
}

void CCopyRegTargetDlg::OnOK()
{
    // A station outside 1 to 255 keeps the dialog open after the exchange's message.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CCopyRegTargetDlg::OnChangeStation()
{
    if (!m_bInitialised)
        return;
    const int previous = m_nStation;
    if (!UpdateData(true) || m_nStation < 1 || m_nStation > 255) {
        m_nStation = previous;
        UpdateData(false);
    }
}

void CCopyRegTargetDlg::OnSelchangeGroup()
{
    QComboBox* group = Combo(kGroup);
    if (group->currentIndex() < 0)
        return;
    m_strGroup = group->currentText();
    const QStringList elements = ChosenElements();
    // A group without elements has no start element: the editor refuses the target then,
    // rather than take a name of another group.
    m_strStartElement = elements.isEmpty() ? QString() : elements.front();
    FillingGuard filling(this);
    ComboSetStrings(kElement, elements);
    Combo(kElement)->setCurrentIndex(elements.isEmpty() ? -1 : 0);
}

void CCopyRegTargetDlg::OnEditchangeStartElement()
{
    auto* combo = Item<CComboBox>(kElement);
    m_strTyped = combo->currentText();
    const int row = int(ChosenElements().indexOf(m_strTyped));
    if (row < 0)
        return;
    m_strStartElement = m_strTyped;
    const bool open = !combo->IsDroppedDown();
    if (open)
        m_bTypedOpen = 1;
    TypeAheadSelect(this, combo, row, open, true);
}

void CCopyRegTargetDlg::OnSelchangeStartElement()
{
    auto* combo = Item<CComboBox>(kElement);
    const int row = ComboSelRow(combo);
    FillingGuard filling(this);
    if (row < 0) {
        const QStringList elements = ChosenElements();
        if (elements.contains(m_strTyped)) {
            m_strStartElement = m_strTyped;
            combo->setCurrentIndex(int(elements.indexOf(m_strTyped)));
        } else {
            combo->setCurrentIndex(int(elements.indexOf(m_strStartElement)));
        }
    } else if (combo->IsDroppedDown()) {
        m_strTyped = combo->itemText(row);
    } else {
        m_strStartElement = combo->itemText(row);
    }
}

void CCopyRegTargetDlg::OnCloseupStartElement()
{
    auto* combo = Item<CComboBox>(kElement);
    if (combo->currentIndex() < 0)
        return;
    if (m_bTypedOpen) {
        const QStringList elements = ChosenElements();
        const int row = int(elements.indexOf(m_strTyped));
        FillingGuard filling(this);
        if (row >= 0 && (row == combo->currentIndex() || m_strStartElement == m_strTyped)) {
            m_strStartElement = m_strTyped;
            combo->setCurrentIndex(row);
        } else {
            combo->setCurrentIndex(int(elements.indexOf(m_strStartElement)));
            combo->setEditText(m_strStartElement);
        }
    }
    m_bTypedOpen = 0;
}
