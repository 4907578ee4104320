#include "StockPage.h"

#include "com/Guarded.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>

StockPage::StockPage(std::string title, std::vector<std::string> userTypes, std::vector<std::string> fallback)
    : m_title(std::move(title)), m_userTypes(std::move(userTypes)), m_fallback(std::move(fallback)) {}

HRESULT StockPage::SetObjects(const std::vector<ComPtr<IDispatch>>& objects) {
    return GuardedCall([&] {
        m_objects = objects;
        m_properties = FindTypedProperties(m_objects.empty() ? nullptr : m_objects.front().get(), m_userTypes,
                                           m_fallback);
        m_values.assign(m_properties.size(), VARIANT());
        m_changed.assign(m_properties.size(), false);
        for (std::size_t i = 0; i < m_properties.size(); ++i) {
            DispGetProperty(m_objects.front().get(), m_properties[i].id, &m_values[i]);
        }
        return S_OK;
    });
}

HRESULT StockPage::GetTitle(std::string* title) {
    if (!title) {
        return E_POINTER;
    }
    return GuardedCall([&] {
        *title = m_title;
        return S_OK;
    });
}

HRESULT StockPage::Activate(QWidget* parent, QWidget** page) {
    if (!page) {
        return E_POINTER;
    }
    *page = nullptr;
    return GuardedCall([&] {
        auto widget = std::make_unique<QWidget>(parent);
        auto* layout = new QVBoxLayout(widget.get());
        auto* label = new QLabel(QStringLiteral("&Properties:"), widget.get());
        auto* names = new QComboBox(widget.get());
        label->setBuddy(names);
        names->setAccessibleName(QStringLiteral("Properties"));
        for (const TypedProperty& property : m_properties) {
            names->addItem(QString::fromStdString(property.name));
        }
        layout->addWidget(label);
        layout->addWidget(names);
        BuildEditor(widget.get(), layout);
        layout->addStretch();
        QObject::connect(names, &QComboBox::currentIndexChanged, widget.get(),
                         [this](int index) { Choose(index); });
        Choose(m_properties.empty() ? -1 : 0);
        *page = widget.release();  // the parent owns it from here
        return S_OK;
    });
}

void StockPage::Choose(int index) {
    m_current = index;
    if (index >= 0) {
        ShowValue(m_values[static_cast<std::size_t>(index)]);
    }
}

void StockPage::SetValue(VARIANT value) {
    if (m_current < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(m_current);
    m_values[at] = std::move(value);
    m_changed[at] = true;
    ShowValue(m_values[at]);
    if (m_onChange) {
        m_onChange();
    }
}

HRESULT StockPage::Apply() {
    return GuardedCall([&] {
        HRESULT result = S_OK;
        for (std::size_t i = 0; i < m_properties.size(); ++i) {
            if (!m_changed[i]) {
                continue;
            }
            bool all = true;
            for (const ComPtr<IDispatch>& object : m_objects) {
                const HRESULT hr = DispPutProperty(object.get(), m_properties[i].id, m_values[i]);
                all = all && SUCCEEDED(hr);
                if (FAILED(hr) && SUCCEEDED(result)) {
                    result = hr;
                }
            }
            m_changed[i] = !all;  // a value that did not reach every object stays to be applied
        }
        return result;
    });
}

HRESULT StockPage::IsPageDirty() {
    return std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end() ? S_OK : S_FALSE;
}

HRESULT StockPage::SetChangeHandler(std::function<void()> handler) {
    m_onChange = std::move(handler);
    return S_OK;
}
