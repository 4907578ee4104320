#pragma once
// The About property page: the maker's logo and texts; it edits nothing.
#include "afx/PropertyPage.h"

class CAboutPropPage final : public COlePropertyPage {
public:
    CAboutPropPage();

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
