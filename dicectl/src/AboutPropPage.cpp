#include "pavdice/AboutPropPage.h"

#include "pavdice/PavadiceIds.h"

#include "afx/DataExchange.h"

CAboutPropPage::CAboutPropPage() : COlePropertyPage(pavdice::IddAboutPage, pavdice::IdsAboutPageCaption) {}

void CAboutPropPage::DoDataExchange(CDataExchange* dx) {
    DDP_PostProcessing(dx);
}
