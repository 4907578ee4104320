#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/Twips.h"

#include <QWidget>

namespace forms {

Control::Control(Form& form, QWidget& widget, std::string name)
    : m_form(&form), m_widget(&widget), m_name(std::move(name)) {
    m_widget->setObjectName(QString::fromStdString(m_name));
    // Controls are visible from the start, also when added to a form already shown.
    if (m_form->ClientArea().isVisible() && !m_widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        m_widget->show();
    }
    m_form->AddControl(*this);
}

Control::~Control() {
    m_form->RemoveControl(*this);
}

void Control::Move(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                          TwipsToPixelsY(height));
}

void Control::SetVisible(bool visible) {
    m_widget->setVisible(visible);
}

bool Control::Visible() const {
    return !m_widget->isHidden();
}

void Control::SetEnabled(bool enabled) {
    m_widget->setEnabled(enabled);
}

bool Control::Enabled() const {
    return m_widget->isEnabled();
}

void Control::SetTabIndex(int index) {
    m_tabIndex = index;
    m_form->UpdateTabOrder();
}

void Control::SetTabStop(bool tabStop) {
    m_tabStop = tabStop;
    m_form->UpdateTabOrder();
}

void Control::SetFocus() {
    m_widget->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const {
    return m_widget->hasFocus();
}

void Control::SetAccessibleName(const std::string& name) {
    m_widget->setAccessibleName(QString::fromStdString(name));
}

bool Control::HandleOwnKey(int, int) {
    return false;
}

}  // namespace forms
