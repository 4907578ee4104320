#pragma once
// One row of a check list as a screen reader sees it: a list item that is checkable, with its
// checked, selected and focused states, its text as name, and a Toggle action.
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

namespace forms {

class CheckListBox;

class CheckListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CheckListRowAccessible(CheckListBox& list, int row);

    int Row() const { return m_row; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<CheckListBox> m_list;
    int m_row;
};

}  // namespace forms
