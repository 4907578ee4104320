#include "StockColorPage.h"

#include "afx/OleControl.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

struct NamedColor {
    const char* name;
    OLE_COLOR value;
};

constexpr std::array<NamedColor, 19> kColors{{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Grey", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
    {"Window background", 0x80000005},
    {"Button face", 0x8000000F},
    {"Window text", 0x80000008},
}};

QColor ToQColor(OLE_COLOR color) {
    const COLORREF rgb = COleControl::TranslateColor(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

}  // namespace

StockColorPage::StockColorPage() : StockPage("Color", {"OLE_COLOR"}, {"BackColor"}) {}

void StockColorPage::BuildEditor(QWidget* page, QVBoxLayout* layout) {
    auto* label = new QLabel(QStringLiteral("&Color:"), page);
    m_colors = new QComboBox(page);
    label->setBuddy(m_colors);
    m_colors->setAccessibleName(QStringLiteral("Color"));
    for (const NamedColor& color : kColors) {
        m_colors->addItem(QString::fromLatin1(color.name), QVariant::fromValue(color.value));
    }
    m_sample = new QLabel(page);
    m_sample->setMinimumHeight(24);
    m_sample->setAutoFillBackground(true);
    auto* choose = new QPushButton(QStringLiteral("C&hoose..."), page);
    layout->addWidget(label);
    layout->addWidget(m_colors);
    layout->addWidget(m_sample);
    layout->addWidget(choose);
    QObject::connect(m_colors, &QComboBox::activated, page, [this](int index) {
        SetValue(VARIANT::Color(m_colors->itemData(index).value<OLE_COLOR>()));
    });
    QObject::connect(choose, &QPushButton::clicked, page, [this, page] {
        const QColor picked = QColorDialog::getColor(Qt::white, page);
        if (picked.isValid()) {
            SetValue(VARIANT::Color(RGB(static_cast<BYTE>(picked.red()), static_cast<BYTE>(picked.green()),
                                        static_cast<BYTE>(picked.blue()))));
        }
    });
}

void StockColorPage::ShowValue(const VARIANT& value) {
    const auto color = static_cast<OLE_COLOR>(value.lVal);
    const int index = m_colors->findData(QVariant::fromValue(color));
    if (index < 0) {
        const QString custom = QStringLiteral("Custom %1").arg(ToQColor(color).name());
        m_colors->addItem(custom, QVariant::fromValue(color));
        m_colors->setCurrentIndex(m_colors->count() - 1);
    } else {
        m_colors->setCurrentIndex(index);
    }
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    m_sample->setPalette(palette);
    m_sample->setAccessibleName(m_colors->currentText());
}
