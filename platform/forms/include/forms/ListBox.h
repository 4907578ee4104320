#pragma once
// A list box: rows of text with a current row (ListIndex, -1 for none).
// SetListIndex outside -1..ListCount()-1 raises 380 ("Invalid property value"), so making row 0
// current on an empty list raises it too. Focus arriving in a list with no current row leaves
// it without one (the toolkit would otherwise make the first row current).
// A single-selection list's current row is always its selected, highlighted row, however it
// became current (ListIndex, keys, clicks, a row removed); nothing deselects it. When the list
// gets the focus, screen readers are told that its current row has it, after the list itself,
// so that they read the row on arrival.
#include <QListWidget>
#include <string>
#include "forms/Control.h"

namespace forms {

class ListBox : public QListWidget, public Control {
public:
    ListBox(Form& form, std::string name);

    // Adds a row at the end, or before row `index`.
    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    // The text of row `index`; empty outside the rows.
    std::string List(int index) const;
    void SetList(int index, const std::string& text);
    int ListIndex() const;
    void SetListIndex(int index);
    // The current row's text; empty when no row is current.
    std::string Text() const;

protected:
    // A row was just added (the check list makes it checkable).
    virtual void ItemAdded(QListWidgetItem& item);
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void KeepCurrentSelected();
    void AnnounceCurrentRow();
};

}  // namespace forms
