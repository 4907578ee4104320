#pragma once
// The General property page: Value as one character, AutoSize and Enabled as check boxes.
#include "afx/PropertyPage.h"

#include <string>

class CPavadicePropPage final : public COlePropertyPage {
public:
    CPavadicePropPage();

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    BOOL m_bAutoSize = FALSE;
    BOOL m_bEnabled = FALSE;
    std::string m_strValue;
};
