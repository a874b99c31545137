#pragma once
// The static text's page (template 134): position, 倍角, 反相 and the text.
#include "pages/CPropertyDlg.h"

#include "model/CTextElement.h"

class CStaticTextPropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 24;
    static constexpr int kMaxDoubleBytes = 12;

    CStaticTextPropDlg(CKelmTextDoc* doc, QWidget* parent);

    // The page's text field is the element's text first.
    void Bind(CElement* element) override;
    void LoadFromElement() override;
    void RefreshPosition() override;

    int m_nX = 0;
    int m_nY = 0;
    QString m_strText;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CTextElement* Text() const { return Element<CTextElement>(); }
    void OnChangePosition(bool horizontal);
    void OnDoubleSize();
    void OnInverse();
    void OnChangeText();
};
