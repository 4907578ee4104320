#include "LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace a11y {

LineEditAccessible::LineEditAccessible(QLineEdit& edit)
    : QAccessibleWidget(&edit, QAccessible::EditableText) {}

QLineEdit& LineEditAccessible::Edit() const {
    return *static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::Shown() const {
    return Edit().echoMode() == QLineEdit::Normal ? Edit().text() : QString();
}

QString LineEditAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Value ? Shown() : QAccessibleWidget::text(type);
}

void LineEditAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type == QAccessible::Value) {
        if (!Edit().isReadOnly()) {
            Edit().setText(text);
        }
        return;
    }
    QAccessibleWidget::setText(type, text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = Edit().isReadOnly();
    state.passwordEdit = Edit().echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && Edit().hasSelectedText()) {
        *startOffset = Edit().selectionStart();
        *endOffset = Edit().selectionEnd();
    }
}

int LineEditAccessible::selectionCount() const {
    return Edit().hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        Edit().deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        Edit().setSelection(startOffset, endOffset - startOffset);
    }
}

int LineEditAccessible::cursorPosition() const {
    return Edit().cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    Edit().setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) {
        return {};
    }
    return Shown().mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(Shown().size());
}

// Where the character is drawn, from the font, for a text that is not scrolled.
QRect LineEditAccessible::characterRect(int offset) const {
    const QString shown = Shown();
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QFontMetrics metrics(Edit().font());
    const QRect contents = Edit().contentsRect();
    const int left = contents.left() + metrics.horizontalAdvance(shown.left(offset));
    const QRect local(left, contents.top(), metrics.horizontalAdvance(shown.at(offset)), contents.height());
    return QRect(Edit().mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return Edit().cursorPositionAt(Edit().mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Edit().setCursorPosition(endIndex);
    Edit().setCursorPosition(startIndex);
}

// A line edit's text has one look throughout: one run over all of it.
QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int length = characterCount();
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = length;
    return {};
}

}  // namespace a11y
