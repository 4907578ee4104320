#include "HelpAccessible.h"

#include "HelpView.h"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <vector>

namespace {

const char* const OptedIn = "helpAccessible";

// One heading of the document, for a reader's list of them.
class HeadingAccessible final : public QAccessibleInterface {
public:
    HeadingAccessible(QAccessibleInterface& document, HelpView& view, int position)
        : m_document(document), m_view(view), m_position(position) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return &m_document; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name ? Block().text().trimmed() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QTextCursor cursor(Block());
        const QRect local = m_view.cursorRect(cursor);
        return QRect(m_view.viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Heading; }
    QAccessible::State state() const override { return {}; }

private:
    QTextBlock Block() const { return m_view.document()->findBlock(m_position); }

    QAccessibleInterface& m_document;
    HelpView& m_view;
    int m_position;
};

class HelpViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpViewAccessible(HelpView& view) : QAccessibleWidget(&view, QAccessible::Document) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    ~HelpViewAccessible() override {
        for (const QAccessible::Id id : m_headings) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // The headings; the view's scroll bars and viewport are of no use to a reader of the help.
    int childCount() const override { return static_cast<int>(Headings().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessible::Id>& headings = Headings();
        return index >= 0 && index < static_cast<int>(headings.size())
                   ? QAccessible::accessibleInterface(headings[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessible::Id>& headings = Headings();
        for (std::size_t i = 0; i < headings.size(); ++i) {
            if (QAccessible::accessibleInterface(headings[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The text as the view holds it: a line ends at each of the document's own line ends, which
    // the reader's line and paragraph steps then follow.
    QString text(int startOffset, int endOffset) const override {
        return PlainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(PlainText().size()); }
    int cursorPosition() const override { return View().textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = View().textCursor();
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        View().setTextCursor(cursor);
    }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = View().textCursor();
        const bool any = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = any ? cursor.selectionStart() : 0;
        *endOffset = any ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return View().textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            QTextCursor cursor = View().textCursor();
            cursor.clearSelection();
            View().setTextCursor(cursor);
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            QTextCursor cursor = View().textCursor();
            cursor.setPosition(startOffset);
            cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
            View().setTextCursor(cursor);
        }
    }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(View().document());
        cursor.setPosition(std::clamp(offset, 0, characterCount()));
        const QRect local = View().cursorRect(cursor);
        return QRect(View().viewport()->mapToGlobal(local.topLeft()), QSize(std::max(1, local.width()), local.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return View().cursorForPosition(View().viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int startIndex, int) override {
        QTextCursor cursor(View().document());
        cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
        View().setTextCursor(cursor);
        View().ensureCursorVisible();
    }
    // The help's looks say nothing a reader needs: one run without attributes over each line.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const QTextBlock block = View().document()->findBlock(offset);
        *startOffset = block.isValid() ? block.position() : -1;
        *endOffset = block.isValid() ? block.position() + block.length() : -1;
        return {};
    }

private:
    HelpView& View() const { return *static_cast<HelpView*>(widget()); }
    QString PlainText() const { return View().document()->toPlainText(); }
    // Made at the first question: the document does not change once shown.
    const std::vector<QAccessible::Id>& Headings() const {
        if (!m_headingsMade) {
            m_headingsMade = true;
            auto& self = *const_cast<HelpViewAccessible*>(this);
            for (QTextBlock block = View().document()->begin(); block.isValid(); block = block.next()) {
                if (block.blockFormat().headingLevel() > 0) {
                    m_headings.push_back(QAccessible::registerAccessibleInterface(
                        new HeadingAccessible(self, View(), block.position())));
                }
            }
        }
        return m_headings;
    }

    mutable bool m_headingsMade = false;
    mutable std::vector<QAccessible::Id> m_headings;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* view = dynamic_cast<HelpView*>(object);
    return view && view->property(OptedIn).toBool() ? new HelpViewAccessible(*view) : nullptr;
}

}  // namespace

void UseHelpAccessible(HelpView& view) {
    // Asked before the toolkit's own factory, which the application installed first.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    view.setProperty(OptedIn, true);
    // Filling the view made the toolkit's interface already: make it anew.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view);
        made && !dynamic_cast<HelpViewAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}
