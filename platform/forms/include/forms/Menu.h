#pragma once
// A menu of a form's menu bar, or an item of one. Captions mark the access letter with "&";
// a shortcut ("Ctrl+N") works while the form's window is active and raises Click once per press
// (the focused control's KeyDown does not see that key). Owned by the form.
#include <QMetaObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace forms {

class Menu {
public:
    // A top-level menu (the form creates these).
    explicit Menu(QMenu& menu);
    // An item of `parent`.
    Menu(Menu& parent, const std::string& caption, const std::string& shortcut);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    ~Menu();

    // Adds an item at the end of this menu; `shortcut` in the toolkit's text form, "" for none.
    Menu& AddItem(const std::string& caption, const std::string& shortcut = {});
    void AddSeparator();

    std::string Caption() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetChecked(bool checked);
    bool Checked() const;
    // Raises Click as choosing the item does.
    void PerformClick();
    QAction& Action() const { return *m_action; }

    std::function<void()> Click;

private:
    QMenu& Submenu();

    QAction* m_action;
    QMenu* m_submenu = nullptr;
    QMetaObject::Connection m_connection;
    std::vector<std::unique_ptr<Menu>> m_items;
};

}  // namespace forms
