#pragma once
// The indicator lamp's page (template 141): position, 倍角, shape, logic and the bit element
// it shows, through the address picker.
#include "widgets/CAddressPicker.h"
#include "pages/CPropertyDlg.h"

#include "model/CLampElement.h"

class CLampPropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    CLampPropDlg(CKelmTextDoc* doc, QWidget* parent);

    void LoadFromElement() override;
    void RefreshPosition() override;
    void OnAddressTableChanged() override;
    void FillTypeAndGroupCombos();
    void ReloadAddressCombos();
    CAddressPicker& Picker() { return *m_picker; }

    int m_nStation = 1;
    int m_nX = 0;
    int m_nY = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CLampElement* Lamp() const { return Element<CLampElement>(); }
    void OnChangePosition(bool horizontal);
    void OnDoubleSize();
    void OnSelchangeShape();
    void OnSelchangeLogic();
    void OnChangeStation();

    CAddressPicker* m_picker;
};
