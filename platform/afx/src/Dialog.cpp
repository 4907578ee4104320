/*
 * Builds a Qt dialog from a template resource and runs it. The constructor loads the template,
 * Create makes the window and its controls, and OnInitDialog fills them through UpdateData. Button
 * clicks pass through OnCommand to OnOK or OnCancel and on to EndDialog, which stores the result
 * that DoModal returns. When the window is destroyed, by the dialog or by a Qt parent,
 * WidgetsDestroyed clears the control map and the pointer, so that Create can start afresh.
 */
#include "afx/Dialog.h"

#include "AfxDialogWidget.h"
#include "AfxIcon.h"
#include "QtApplication.h"
#include "afx/AfxModule.h"
#include "afx/DataExchange.h"
#include "afx/DialogUnits.h"

#include <a11y/LineEditAccess.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QRect ToQRect(const RECT& r) {
    // RECT holds edges and QRect takes a size: {10, 10, 50, 24} becomes 40 wide and 14 high.
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

QWidget* MakeStatic(const DialogItemTemplate& item, QWidget* parent) {
    auto* label = new QLabel(Text(item.text), parent);
    label->setWordWrap(true);
    const Qt::Alignment horizontal = item.kind == DialogItemKind::CText   ? Qt::AlignHCenter
                                     : item.kind == DialogItemKind::RText ? Qt::AlignRight
                                                                          : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QWidget* MakeEdit(const DialogItemTemplate& item, QWidget* parent) {
    if (item.flags & DF_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(item.flags & DF_READONLY);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(item.flags & DF_READONLY);
    edit->setFrame(item.flags & DF_BORDER);
    a11y::UseLineEditAccess(*edit);
    return edit;
}

QWidget* MakeIcon(const DialogItemTemplate& item, HMODULE module, QWidget* parent) {
    auto* label = new QLabel(parent);
    // An icon item's text carries its resource number, so "101" loads icon 101. If loading fails
    // the label stays empty.
    if (HICON icon = AfxLoadIcon(module, std::atoi(item.text.c_str()))) {
        label->setPixmap(icon->pixmap);
        // The label holds its own QPixmap by now, so the loaded icon can go.
        DestroyIcon(icon);
    }
    label->setAccessibleName(QStringLiteral("icon"));
    return label;
}

QAbstractButton* MakePushButton(const DialogItemTemplate& item, QWidget* parent) {
    auto* button = new QPushButton(Text(item.text), parent);
    // In a QDialog, Qt would otherwise let a push button become the default on gaining focus.
    // PressEnter relies on isDefault meaning the template's DEFPUSHBUTTON.
    button->setAutoDefault(false);
    button->setDefault(item.kind == DialogItemKind::DefPushButton);
    return button;
}

// The window's kind, title and size from the template; gives the units its controls are laid
// out in.
DialogBaseUnits SetUpWindow(QDialog& dialog, const DialogTemplate& t) {
    // The same font is set on the dialog and measured for the base units, so the layout scales
    // with the text it holds.
    const QFont font = AfxDialogFont(t.fontPoints);
    dialog.setFont(font);
    const DialogBaseUnits base = AfxDialogBaseUnits(font);
    const QRect frame = ToQRect(AfxMapDialogRect(t.rect, base));
    if (t.style & DS_CHILD) {
        // A child dialog is embedded in its parent, so it must not be a window of its own; the
        // frame's position is not applied here either.
        dialog.setWindowFlags(Qt::Widget);
    } else {
        // CustomizeWindowHint switches off Qt's default title bar buttons, so a close button
        // appears only with DS_SYSMENU.
        Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (t.style & DS_SYSMENU) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        dialog.setWindowFlags(flags);
        // The template's position counts from the parent's top left corner. With DS_CENTER, or
        // without a parent, the placing is left to Qt.
        if (!(t.style & DS_CENTER) && dialog.parentWidget()) {
            dialog.move(dialog.parentWidget()->mapToGlobal(frame.topLeft()));
        }
    }
    dialog.setWindowTitle(Text(t.caption));
    dialog.setFixedSize(frame.size());
    return base;
}

void PlaceControl(QWidget& widget, const DialogItemTemplate& item, const DialogBaseUnits& base) {
    widget.setGeometry(ToQRect(AfxMapDialogRect(item.rect, base)));
    if (item.kind == DialogItemKind::Icon) {
        widget.resize(widget.sizeHint());  // icons keep their own size, as on the platform
    }
    // The dialog offers the system menu stand-in for every control.
    widget.setContextMenuPolicy(Qt::NoContextMenu);
}

bool TakesFocus(const DialogItemTemplate& item) {
    return item.kind == DialogItemKind::EditText || item.kind == DialogItemKind::PushButton ||
           item.kind == DialogItemKind::DefPushButton || item.kind == DialogItemKind::AutoCheckBox;
}

bool IsStatic(const DialogItemTemplate& item) {
    return item.kind == DialogItemKind::LText || item.kind == DialogItemKind::CText ||
           item.kind == DialogItemKind::RText;
}

// The focus order is the template's order. The label before a control is its buddy: its access
// letter moves the focus there, and a box without a text of its own takes its screen-reader name
// from it, also after the label's text has changed. A button or check box keeps its own caption.
class FocusChain {
public:
    void Add(QWidget& widget, const DialogItemTemplate& item) {
        if (!TakesFocus(item)) {
            widget.setFocusPolicy(Qt::NoFocus);
            // Any other item that takes no focus, such as an icon, clears the pending label, so a
            // label becomes the buddy only of the item directly after it.
            m_pendingLabel = IsStatic(item) ? static_cast<QLabel*>(&widget) : nullptr;
            return;
        }
        // Without DF_TABSTOP a control can still be focused by clicking, but Tab passes over it.
        widget.setFocusPolicy((item.flags & DF_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if (m_pendingLabel) {
            m_pendingLabel->setBuddy(&widget);
        }
        if (m_previousFocusable) {
            QWidget::setTabOrder(m_previousFocusable, &widget);
        }
        m_previousFocusable = &widget;
        m_pendingLabel = nullptr;
    }

private:
    QWidget* m_previousFocusable = nullptr;
    QLabel* m_pendingLabel = nullptr;
};

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_parent(parent), m_module(AfxGetResourceHandle()) {
    // A load failure is not reported here: m_template stays empty, m_templateError holds the
    // reason, Create returns false and DoModal returns -1.
    m_template = LoadDialogTemplate(m_module, static_cast<int>(templateId), &m_templateError);
    GetSystemMenu(TRUE);
}

CDialog::~CDialog() {
    DestroyWidgets();
}

void CDialog::DestroyWidgets() {
    delete m_dialog;  // its destructor runs WidgetsDestroyed
}

// The widget can also go with a parent that a host destroys first (a page's tab, a frame): the
// dialog then forgets it, its controls with it, and may be created again.
void CDialog::WidgetsDestroyed() {
    // The CWnd wrappers refer to child widgets that are going away with the window, so they are
    // dropped together with it.
    m_items.clear();
    Attach(nullptr);
    m_dialog = nullptr;
}

bool CDialog::Create(QWidget* parent) {
    // A second call keeps the existing window and ignores the new parent.
    if (m_dialog) {
        return true;
    }
    if (!m_template) {
        return false;
    }
    AfxEnsureApplication();
    // The module that was current at construction is made current again while the controls are
    // built and OnInitDialog runs.
    AfxModuleStateScope scope(m_module);
    if (!parent && m_parent) {
        parent = m_parent->GetWidget();
    }
    m_dialog = new AfxDialogWidget(*this, parent);
    Attach(m_dialog);
    BuildControls();
    // Cleared before OnInitDialog, because that may already call EndDialog; DoModal then finds a
    // result and does not start the modal loop.
    m_result.reset();
    OnInitDialog();
    return true;
}

void CDialog::BuildControls() {
    QDialog& dialog = *m_dialog;
    const DialogBaseUnits base = SetUpWindow(dialog, *m_template);
    FocusChain focus;
    for (const DialogItemTemplate& item : m_template->items) {
        QWidget* widget = MakeControl(item, dialog);
        PlaceControl(*widget, item, base);
        focus.Add(*widget, item);
        widget->setVisible(!(item.flags & DF_NOTVISIBLE));
        // Items with id -1 are shown but cannot be reached through GetDlgItem. If an id occurs
        // twice, the later control replaces the earlier one in the map.
        if (item.id != -1) {
            m_items[item.id] = std::make_unique<CWnd>(widget);
        }
    }
}

QWidget* CDialog::MakeControl(const DialogItemTemplate& item, QDialog& dialog) {
    switch (item.kind) {
    case DialogItemKind::EditText: return MakeEdit(item, &dialog);
    case DialogItemKind::PushButton:
    case DialogItemKind::DefPushButton: return SendsCommand(MakePushButton(item, &dialog), item.id);
    case DialogItemKind::AutoCheckBox: return SendsCommand(new QCheckBox(Text(item.text), &dialog), item.id);
    case DialogItemKind::Icon: return MakeIcon(item, m_module, &dialog);
    case DialogItemKind::LText:
    case DialogItemKind::CText:
    case DialogItemKind::RText: break;
    }
    // The three text kinds leave the switch and are made here.
    return MakeStatic(item, &dialog);
}

QWidget* CDialog::SendsCommand(QAbstractButton* button, int id) {
    // The dialog widget is the connection's context object, so the connection ends with it and the
    // captured this is not used after the window has gone.
    QObject::connect(button, &QAbstractButton::clicked, button->parentWidget(),
                     [this, id] { OnCommand(static_cast<UINT>(id)); });
    return button;
}

INT_PTR CDialog::DoModal() {
    if (!Create()) {
        return -1;
    }
    if (!m_result) {
        m_dialog->exec();
    }
    // A window closed without EndDialog leaves no result and counts as cancelled. The value is
    // read before the window is destroyed.
    const int result = m_result.value_or(IDCANCEL);
    // As on the platform, the window and its controls go when the modal loop ends.
    DestroyWidgets();
    return result;
}

void CDialog::EndDialog(int result) {
    // Stored first, since done() ends the loop in DoModal, which reads it. Without a window the
    // result is still kept.
    m_result = result;
    if (m_dialog) {
        m_dialog->done(result);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // If an exchange or validation fails, the dialog stays open with the focus where Fail put it.
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(UINT id) {
    switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

void CDialog::OnSysCommand(UINT id, LPARAM /*param*/) {
    // The low four bits of a system command are not part of its identifier: 0xF063 masks to
    // 0xF060, which is SC_CLOSE.
    if ((id & 0xFFF0) == SC_CLOSE) {
        OnCommand(IDCANCEL);
    }
}

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    // FALSE here means that there is no window to exchange with, so OnOK does not close a dialog
    // that was not created.
    if (!m_dialog) {
        return FALSE;
    }
    AfxModuleStateScope scope(m_module);
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

CWnd* CDialog::GetDlgItem(int id) {
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second.get();
}

void CDialog::SetIcon(HICON icon, BOOL /*bigIcon*/) {
    // One QIcon carries every size; the window manager picks the large or small one.
    if (m_dialog && icon) {
        // Starts from the current icon, so calls with different sizes add up instead of replacing
        // each other.
        QIcon combined = m_dialog->windowIcon();
        combined.addPixmap(icon->pixmap);
        m_dialog->setWindowIcon(combined);
    }
}

BOOL CDialog::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!m_dialog) {
        return FALSE;
    }
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // Has to be read before the flag changes, since that hides the window.
        const bool visible = m_dialog->isVisible();
        m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint, insertAfter == HWND_TOPMOST);
        if (visible) {
            m_dialog->show();  // changing a window flag hides the window
        }
    }
    if (!(flags & SWP_NOMOVE)) {
        m_dialog->move(x, y);
    }
    if (!(flags & SWP_NOSIZE)) {
        // The window has a fixed size from SetUpWindow, so a plain resize would be held to the old
        // limits.
        m_dialog->setFixedSize(cx, cy);
    }
    return TRUE;
}

CMenu* CDialog::GetSystemMenu(BOOL revert) {
    // A true revert rebuilds the menu with Close alone and drops items added since; otherwise the
    // caller gets the menu as it stands and can append to it. The pointer refers to a member and
    // must not be deleted.
    if (revert) {
        m_systemMenu = CMenu();
        m_systemMenu.AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    }
    return &m_systemMenu;
}

void CDialog::ShowSystemMenu() {
    if (!m_dialog) {
        return;
    }
    QMenu menu(m_dialog);
    menu.setAccessibleName(QStringLiteral("System menu"));
    for (const CMenu::Item& item : m_systemMenu.Items()) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        // Copied so that the handler holds the id itself and not a reference to the menu item.
        const UINT id = item.id;
        QObject::connect(menu.addAction(Text(item.text)), &QAction::triggered, m_dialog,
                         [this, id] { OnSysCommand(id, 0); });
    }
    menu.exec(m_dialog->mapToGlobal(QPoint(0, 0)));
}

void CDialog::PressEnter() {
    // Enter goes to the focused push button first, then to the default button if it is enabled and
    // not hidden, and otherwise acts as IDOK. Only buttons with an id other than -1 take part, as
    // the others are not in m_items.
    QWidget* focused = QApplication::focusWidget();
    for (const auto& [id, wnd] : m_items) {
        if (auto* button = qobject_cast<QPushButton*>(wnd->GetWidget()); button && button == focused) {
            button->click();
            return;
        }
    }
    for (const auto& [id, wnd] : m_items) {
        if (auto* button = qobject_cast<QPushButton*>(wnd->GetWidget());
            button && button->isDefault() && button->isEnabled() && !button->isHidden()) {
            button->click();
            return;
        }
    }
    OnCommand(IDOK);
}

int CDialog::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    // An empty caption falls back to the application's name.
    const std::string title = caption.empty() ? QCoreApplication::applicationName().toStdString() : caption;
    return AfxMessageBox(GetSafeHwnd(), text, title, flags);
}
