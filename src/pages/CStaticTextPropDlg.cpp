#include "pages/CStaticTextPropDlg.h"

#include "model/CTextElement.h"
#include "model/Converters.h"
#include "model/PanelGeometry.h"
#include "platform/TextCodec.h"
#include "widgets/CDataExchange.h"

#include <algorithm>

namespace {
constexpr int kX = 1029, kY = 1030, kDouble = 1033, kInverse = 1034, kText = 1002;
}  // namespace

CStaticTextPropDlg::CStaticTextPropDlg(CKelmTextDoc* doc, QWidget* parent) : CPropertyDlg(134, doc, parent)
{
    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
    OnClicked(kDouble, [this] { OnDoubleSize(); });
    OnClicked(kInverse, [this] { OnInverse(); });
    OnEditChange(kText, [this] { OnChangeText(); });
}

bool CStaticTextPropDlg::OnInitDialog()
{
    UpdateData(false);
    SetPositionSpinRanges();
    return true;
}

void CStaticTextPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
    dx.Text(kText, m_strText);
}

void CStaticTextPropDlg::Bind(CElement* element)
{
    if (auto* text = static_cast<CTextElement*>(element))
        m_strText = FromGbk(text->GetText());
    CPropertyDlg::Bind(element);
}

void CStaticTextPropDlg::RefreshPosition()
{
    ShowPosition(m_nX, m_nY);
}

void CStaticTextPropDlg::LoadFromElement()
{
    CTextElement* text = Text();
    if (!text)
        return;
    m_strText = FromGbk(text->GetText());
    RefreshPosition();
    CheckDlgButton(kDouble, text->IsDoubleSize());
    CheckDlgButton(kInverse, text->IsReverse());
    UpdateData(false);
}

void CStaticTextPropDlg::OnChangePosition(bool horizontal)
{
    ChangePosition(m_nX, m_nY, horizontal);
}

void CStaticTextPropDlg::OnChangeText()
{
    CTextElement* text = Text();
    if (!text)
        return;
    const QString previous = m_strText;
    UpdateData(true);
    const int limit = text->IsDoubleSize() ? kMaxDoubleBytes : kMaxBytes;
    const std::string bytes = ToGbk(m_strText);
    if (int(bytes.size()) > limit) {
        m_strText = previous;
        UpdateData(false);
        return;
    }
    text->SetText(bytes);
    const int width = int(bytes.size()) * (text->IsDoubleSize() ? 16 : 8);
    text->SetSize(width, text->GetSize().height());
    const int y = m_nY;
    UpdateData(true);
    if (kPanelWidth - m_nX < width) {
        m_nX = kPanelWidth - width;
        m_nY = y;
        text->SetPos(m_nX, m_nY);
        UpdateData(false);
    } else {
        text->SetPos(m_nX, m_nY);
    }
    RefreshCanvas();
}

void CStaticTextPropDlg::OnDoubleSize()
{
    CTextElement* text = Text();
    if (!text)
        return;
    if (IsDlgButtonChecked(kDouble)) {
        if (!text->IsDoubleSize()) {
            const std::string cut = CutGbk(text->GetText(), kMaxDoubleBytes);
            text->SetText(cut);
            text->SetSize(int(cut.size()) * 8, text->GetSize().height());
            m_strText = FromGbk(cut);
            UpdateData(false);
        }
        const int w = text->GetSize().width(), h = text->GetSize().height();
        text->SetSize(2 * w, 2 * h);
        int x = text->GetPos().x();
        if (x + 2 * w > kPanelWidth) {
            x = std::max(0, kPanelWidth - 2 * w);
            text->SetPos(x, text->GetPos().y());
            RefreshPosition();
        }
        if (text->GetPos().y() + 2 * h > kPanelHeight) {
            text->SetPos(x, kPanelHeight - 2 * h);
            RefreshPosition();
        }
        text->SetDoubleSize(true);
    } else {
        text->SetSize(text->GetSize().width() / 2, text->GetSize().height() / 2);
        text->SetDoubleSize(false);
    }
    RefreshCanvas();
}

void CStaticTextPropDlg::OnInverse()
{
    if (CTextElement* text = Text()) {
        text->SetReverse(IsDlgButtonChecked(kInverse));
        RefreshCanvas();
    }
}
