#include "CheckListRowAccessible.h"

#include "RunGuarded.h"
#include "forms/CheckListBox.h"

#include <QWidget>

namespace forms {

CheckListRowAccessible::CheckListRowAccessible(CheckListBox& list, int row) : m_list(&list), m_row(row) {}

bool CheckListRowAccessible::isValid() const {
    return m_list && m_row < m_list->count();
}

QObject* CheckListRowAccessible::object() const {
    return nullptr;
}

QWindow* CheckListRowAccessible::window() const {
    return m_list ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CheckListRowAccessible::parent() const {
    return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
}

QAccessibleInterface* CheckListRowAccessible::child(int) const {
    return nullptr;
}

int CheckListRowAccessible::childCount() const {
    return 0;
}

int CheckListRowAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* CheckListRowAccessible::childAt(int, int) const {
    return nullptr;
}

QString CheckListRowAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Name || !isValid()) {
        return {};
    }
    return m_list->item(m_row)->text();
}

void CheckListRowAccessible::setText(QAccessible::Text, const QString&) {}

QRect CheckListRowAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect local = m_list->visualItemRect(m_list->item(m_row));
    return QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// A check box, not a list item: the toolkit's bridge passes no checkable state on, and a screen
// reader says "checked" and "not checked" only for what it knows can be checked.
QAccessible::Role CheckListRowAccessible::role() const {
    return QAccessible::CheckBox;
}

QAccessible::State CheckListRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QListWidgetItem* item = m_list->item(m_row);
    state.focusable = true;
    state.selectable = true;
    state.checkable = true;
    state.checked = item->checkState() == Qt::Checked;
    state.selected = item->isSelected();
    state.focused = m_list->hasFocus() && m_list->currentRow() == m_row;
    state.invisible = !m_list->isVisible();
    state.disabled = !m_list->isEnabled();
    return state;
}

void* CheckListRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList CheckListRowAccessible::actionNames() const {
    return isValid() ? QStringList{toggleAction()} : QStringList{};
}

void CheckListRowAccessible::doAction(const QString& actionName) {
    if (actionName == toggleAction() && isValid()) {
        RunGuarded([this] { m_list->SetSelected(m_row, !m_list->Selected(m_row)); });
    }
}

QStringList CheckListRowAccessible::keyBindingsForAction(const QString& actionName) const {
    return actionName == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
}

}  // namespace forms
