#pragma once
// The platform's standard colour page: the objects' OLE_COLOR properties, each chosen from the
// standard colours or any colour.
#include "StockPage.h"

class QComboBox;
class QLabel;

class StockColorPage final : public StockPage {
public:
    StockColorPage();

protected:
    void BuildEditor(QWidget* page, QVBoxLayout* layout) override;
    void ShowValue(const VARIANT& value) override;

private:
    QComboBox* m_colors = nullptr;
    QLabel* m_sample = nullptr;
};
