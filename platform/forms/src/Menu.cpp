#include "forms/Menu.h"

#include "RunGuarded.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace forms {

Menu::Menu(QMenu& menu) : m_action(menu.menuAction()), m_submenu(&menu) {}

Menu::Menu(Menu& parent, const std::string& caption, const std::string& shortcut)
    : m_action(parent.Submenu().addAction(QString::fromStdString(caption))) {
    if (!shortcut.empty()) {
        m_action->setShortcut(QKeySequence::fromString(QString::fromStdString(shortcut)));
    }
    m_connection = QObject::connect(m_action, &QAction::triggered, m_action, [this] {
        if (Click) {
            RunGuarded(Click);
        }
    });
}

Menu::~Menu() {
    QObject::disconnect(m_connection);
}

Menu& Menu::AddItem(const std::string& caption, const std::string& shortcut) {
    m_items.push_back(std::make_unique<Menu>(*this, caption, shortcut));
    return *m_items.back();
}

void Menu::AddSeparator() {
    Submenu().addSeparator();
}

QMenu& Menu::Submenu() {
    if (!m_submenu) {
        m_submenu = new QMenu(qobject_cast<QWidget*>(m_action->parent()));
        m_action->setMenu(m_submenu);
    }
    return *m_submenu;
}

std::string Menu::Caption() const {
    return m_action->text().toStdString();
}

void Menu::SetEnabled(bool enabled) {
    m_action->setEnabled(enabled);
}

bool Menu::Enabled() const {
    return m_action->isEnabled();
}

void Menu::SetChecked(bool checked) {
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

bool Menu::Checked() const {
    return m_action->isChecked();
}

void Menu::PerformClick() {
    m_action->trigger();
}

}  // namespace forms
