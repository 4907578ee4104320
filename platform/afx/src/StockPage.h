#pragma once
// The shared part of the platform's standard pages: a list of the objects' properties of one
// kind, an editor for the chosen one (made by the derived page), and Apply putting the changed
// values to every object.
#include "TypedProperties.h"
#include "afx/PropertyPage.h"
#include "com/ComObject.h"

class QComboBox;
class QVBoxLayout;

class StockPage : public ComObject<IPropertyPage> {
public:
    HRESULT SetObjects(const std::vector<ComPtr<IDispatch>>& objects) override;
    HRESULT GetTitle(std::string* title) override;
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    HRESULT Apply() override;
    HRESULT IsPageDirty() override;
    HRESULT SetChangeHandler(std::function<void()> handler) override;

protected:
    StockPage(std::string title, std::vector<std::string> userTypes, std::vector<std::string> fallback);

    // Adds the editor's widgets below the property list.
    virtual void BuildEditor(QWidget* page, QVBoxLayout* layout) = 0;
    // Shows `value`, the current value of the chosen property.
    virtual void ShowValue(const VARIANT& value) = 0;

    // The editor's new value for the chosen property.
    void SetValue(VARIANT value);
    bool HasProperty() const { return m_current >= 0; }

private:
    void Choose(int index);

    std::string m_title;
    std::vector<std::string> m_userTypes;
    std::vector<std::string> m_fallback;
    std::vector<ComPtr<IDispatch>> m_objects;
    std::vector<TypedProperty> m_properties;
    std::vector<VARIANT> m_values;
    std::vector<bool> m_changed;
    int m_current = -1;
    std::function<void()> m_onChange;
};
