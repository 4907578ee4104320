#include "forms/ListBox.h"

#include "forms/Err.h"
#include "forms/Form.h"

#include <QAccessible>
#include <QFocusEvent>

namespace forms {

ListBox::ListBox(Form& form, std::string name)
    : QListWidget(&form.ClientArea()), Control(form, *this, std::move(name)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
}

void ListBox::AddItem(const std::string& text, int index) {
    if (index < -1 || index > count()) {
        Err::Raise(vbErrInvalidProcedureCall);
    }
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    ItemAdded(*item);
    insertItem(index == -1 ? count() : index, item);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) {
        Err::Raise(vbErrInvalidProcedureCall);
    }
    delete takeItem(index);
}

void ListBox::Clear() {
    clear();
}

int ListBox::ListCount() const {
    return count();
}

std::string ListBox::List(int index) const {
    const QListWidgetItem* row = item(index);
    return row ? row->text().toStdString() : std::string();
}

void ListBox::SetList(int index, const std::string& text) {
    QListWidgetItem* row = item(index);
    if (!row) {
        Err::Raise(vbErrInvalidPropertyArrayIndex);
    }
    row->setText(QString::fromStdString(text));
}

int ListBox::ListIndex() const {
    return currentRow();
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= count()) {
        Err::Raise(vbErrInvalidPropertyValue);
    }
    setCurrentRow(index);
    if (index == -1) {
        clearSelection();
    }
}

std::string ListBox::Text() const {
    return List(currentRow());
}

void ListBox::ItemAdded(QListWidgetItem&) {}

void ListBox::focusInEvent(QFocusEvent* event) {
    // The item view makes the first row current when focus arrives in a list without one; here
    // the list keeps having none until the user or the program picks a row.
    const bool hadCurrent = currentRow() != -1;
    QListWidget::focusInEvent(event);
    if (!hadCurrent && currentRow() != -1) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    // The toolkit tells screen readers that the list has the focus only once this handler and
    // the form's GotFocus have run; the row goes after it, or the reader stays on the list.
    QMetaObject::invokeMethod(
        this, [this] { AnnounceCurrentRow(); }, Qt::QueuedConnection);
}

void ListBox::AnnounceCurrentRow() {
    const int row = currentRow();
    if (!QAccessible::isActive() || !hasFocus() || row == -1) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

void ListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListWidget::currentChanged(current, previous);
    KeepCurrentSelected();
}

void ListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QListWidget::selectionChanged(selected, deselected);
    KeepCurrentSelected();
}

// The view moves the current row without selecting it where a row is removed, and deselects it
// on Ctrl+Space or a Ctrl+click; a single-selection list box has no current row apart from its
// selection.
void ListBox::KeepCurrentSelected() {
    const QModelIndex current = currentIndex();
    if (selectionMode() == QAbstractItemView::SingleSelection && current.isValid() &&
        !selectionModel()->isSelected(current)) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }
}

}  // namespace forms
