#include "CheckListAccessible.h"

#include "CheckListRowAccessible.h"
#include "forms/CheckListBox.h"

namespace forms {

CheckListAccessible::CheckListAccessible(CheckListBox& list) : QAccessibleWidget(&list, QAccessible::List) {}

CheckListAccessible::~CheckListAccessible() {
    for (QAccessible::Id id : m_rows) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

CheckListBox& CheckListAccessible::List() const {
    return *static_cast<CheckListBox*>(widget());
}

int CheckListAccessible::childCount() const {
    return List().count();
}

QAccessibleInterface* CheckListAccessible::child(int index) const {
    const int rows = List().count();
    while (static_cast<int>(m_rows.size()) > rows) {
        QAccessible::deleteAccessibleInterface(m_rows.back());
        m_rows.pop_back();
    }
    if (index < 0 || index >= rows) {
        return nullptr;
    }
    while (static_cast<int>(m_rows.size()) <= index) {
        auto* row = new CheckListRowAccessible(List(), static_cast<int>(m_rows.size()));
        m_rows.push_back(QAccessible::registerAccessibleInterface(row));
    }
    return QAccessible::accessibleInterface(m_rows[static_cast<std::size_t>(index)]);
}

int CheckListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const CheckListRowAccessible*>(child);
    return row && row->isValid() && row->parent() == this ? row->Row() : -1;
}

QAccessibleInterface* CheckListAccessible::childAt(int x, int y) const {
    CheckListBox& list = List();
    const QPoint local = list.viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = list.indexAt(local);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* CheckListAccessible::focusChild() const {
    CheckListBox& list = List();
    return list.hasFocus() ? child(list.currentRow()) : nullptr;
}

QAccessibleInterface* CheckListAccessible::Factory(const QString&, QObject* object) {
    auto* list = dynamic_cast<CheckListBox*>(object);
    return list ? new CheckListAccessible(*list) : nullptr;
}

}  // namespace forms
