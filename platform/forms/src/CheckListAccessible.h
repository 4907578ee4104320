#pragma once
// What a screen reader sees of a check list: a list whose rows are check boxes
// (CheckListRowAccessible). The toolkit's own interface for item views reports no checkable
// state, so its readers say nothing when a row is toggled.
#include <QAccessibleWidget>
#include <vector>

namespace forms {

class CheckListBox;

class CheckListAccessible : public QAccessibleWidget {
public:
    explicit CheckListAccessible(CheckListBox& list);
    ~CheckListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    CheckListBox& List() const;

    // Installed once as a factory: builds this interface for every CheckListBox.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

private:
    // Row interfaces by row index, made on demand and kept (registered with the accessibility
    // cache) until the rows shrink below them or the list goes.
    mutable std::vector<QAccessible::Id> m_rows;
};

}  // namespace forms
