#include "forms/CheckListBox.h"

#include "CheckListAccessible.h"
#include "RunGuarded.h"
#include "forms/Err.h"
#include "forms/KeyCodes.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace forms {
namespace {

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&CheckListAccessible::Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace

CheckListBox::CheckListBox(Form& form, std::string name) : ListBox(form, std::move(name)) {
    InstallAccessibleFactory();
    // With a reader listening, the item view's own construction may already have had the
    // toolkit's interface made for it (the object was no check list yet); replace it.
    if (QAccessible::isActive()) {
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
        if (made && !dynamic_cast<CheckListAccessible*>(made)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        }
    }
}

bool CheckListBox::Selected(int index) const {
    const QListWidgetItem* row = item(index);
    if (!row) {
        Err::Raise(vbErrInvalidPropertyArrayIndex);
    }
    return row->checkState() == Qt::Checked;
}

void CheckListBox::SetSelected(int index, bool checked) {
    QListWidgetItem* row = item(index);
    if (!row) {
        Err::Raise(vbErrInvalidPropertyArrayIndex);
    }
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    if (row->checkState() == state) {
        return;
    }
    const bool outermost = m_checkDepth == 0;
    const std::vector<bool> before = outermost ? CheckStates() : std::vector<bool>();
    QPointer<CheckListBox> self(this);
    ++m_checkDepth;
    row->setCheckState(state);
    auto finish = [&] {
        if (!self) {
            return;
        }
        --m_checkDepth;
        if (outermost) {
            NotifyCheckChanges(before);
        }
    };
    try {
        if (ItemCheck) {
            ItemCheck(index);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void CheckListBox::ItemAdded(QListWidgetItem& item) {
    // The box is drawn from the state; the item is not user-checkable, so that every toggle goes
    // through SetSelected (and raises ItemCheck) rather than the view's own editing.
    item.setCheckState(Qt::Unchecked);
    item.setFlags(item.flags() & ~Qt::ItemIsUserCheckable);
}

std::vector<bool> CheckListBox::CheckStates() const {
    std::vector<bool> states;
    for (int i = 0; i < count(); ++i) {
        states.push_back(item(i)->checkState() == Qt::Checked);
    }
    return states;
}

void CheckListBox::NotifyCheckChanges(const std::vector<bool>& before) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    if (!list) {
        return;
    }
    const std::vector<bool> after = CheckStates();
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool was = i < before.size() && before[i];
        if (was == after[i]) {
            continue;
        }
        if (QAccessibleInterface* rowInterface = list->child(static_cast<int>(i))) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(rowInterface, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

bool CheckListBox::HandleOwnKey(int keyCode, int) {
    if (keyCode != vbKeySpace) {
        return false;
    }
    const int row = currentRow();
    if (row != -1) {
        SetSelected(row, !Selected(row));
    }
    return true;
}

bool CheckListBox::IsOnCheckBox(const QPoint& position, int row) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item(row));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    return box.contains(position);
}

void CheckListBox::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    QPointer<CheckListBox> self(this);
    ListBox::mousePressEvent(event);
    if (self && event->button() == Qt::LeftButton && index.isValid() && IsOnCheckBox(position, index.row())) {
        const int row = index.row();
        RunGuarded([this, row] { SetSelected(row, !Selected(row)); });
    }
}

void CheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click on the box toggles it again, as a second click would.
    mousePressEvent(event);
}

}  // namespace forms
