#pragma once
// The platform's standard picture page: the objects' picture properties, each loaded from a
// BMP file or cleared, with a preview.
#include "StockPage.h"

class QLabel;

class StockPicturePage final : public StockPage {
public:
    StockPicturePage();

protected:
    void BuildEditor(QWidget* page, QVBoxLayout* layout) override;
    void ShowValue(const VARIANT& value) override;

private:
    void Browse(QWidget* page);

    QLabel* m_preview = nullptr;
};
