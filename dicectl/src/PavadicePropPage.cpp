#include "pavdice/PavadicePropPage.h"

#include "pavdice/PavadiceIds.h"

#include "afx/DataExchange.h"

CPavadicePropPage::CPavadicePropPage()
    : COlePropertyPage(pavdice::IddGeneralPage, pavdice::IdsGeneralPageCaption) {}

void CPavadicePropPage::DoDataExchange(CDataExchange* dx) {
    DDP_Check(dx, 202, m_bAutoSize, "AutoSize");
    DDX_Check(dx, 202, m_bAutoSize);
    DDP_Check(dx, 203, m_bEnabled, "Enabled");
    DDX_Check(dx, 203, m_bEnabled);
    DDP_Text(dx, 204, m_strValue, "Value");
    DDX_Text(dx, 204, m_strValue);
    DDV_MaxChars(dx, m_strValue, 1);
    DDP_PostProcessing(dx);
}
