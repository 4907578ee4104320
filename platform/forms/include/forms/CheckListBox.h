#pragma once
// A list box with a check box on each row. Selected(i) is row i's check state; every change of
// it (Space on the current row, a click on the row's box, SetSelected) raises ItemCheck(i) at
// once, before the code that made the change goes on. Setting a row to the state it has raises
// nothing. Screen readers see each row as a checkable list item with its checked state. Each
// toggle sends them one state change per row whose check state differs once the toggle and the
// ItemCheck handlers it ran are done (a handler that rebuilds the rows does not make the toggled
// row be announced twice).
#include <functional>
#include <vector>
#include "forms/ListBox.h"

namespace forms {

class CheckListBox : public ListBox {
public:
    CheckListBox(Form& form, std::string name);

    // Raises 381 ("Invalid property array index") outside the rows.
    bool Selected(int index) const;
    void SetSelected(int index, bool checked);

    std::function<void(Integer Item)> ItemCheck;

protected:
    void ItemAdded(QListWidgetItem& item) override;
    bool HandleOwnKey(int keyCode, int shift) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool IsOnCheckBox(const QPoint& position, int row);
    std::vector<bool> CheckStates() const;
    void NotifyCheckChanges(const std::vector<bool>& before);

    int m_checkDepth = 0;
};

}  // namespace forms
