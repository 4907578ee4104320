#include "forms/Form.h"

#include "FormAccessible.h"

#include "ReturnActivation.h"
#include "RunGuarded.h"
#include "forms/Application.h"
#include "forms/CommandButton.h"
#include "forms/Control.h"
#include "forms/Help.h"
#include "forms/HostedControl.h"
#include "forms/KeyCodes.h"
#include "forms/Menu.h"
#include "forms/Twips.h"
#include "sys/WindowHandle.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace forms {
namespace {

std::vector<Form*>& LoadedForms() {
    static std::vector<Form*> forms;
    return forms;
}

void RemoveLoaded(Form* form) {
    auto& forms = LoadedForms();
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= vbShiftMask;
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= vbCtrlMask;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= vbAltMask;
    }
    return mask;
}

bool MenuHasShortcut(const QList<QAction*>& actions, const QKeySequence& keys) {
    return std::any_of(actions.begin(), actions.end(), [&keys](const QAction* action) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == keys) {
            return true;
        }
        return action->menu() && MenuHasShortcut(action->menu()->actions(), keys);
    });
}

// Twips of room right and below the last control when the program sets no client size.
constexpr int kDefaultMargin = 120;

}  // namespace

std::vector<Form*> Forms() {
    return LoadedForms();
}

Form::Form() : m_layout(new QVBoxLayout(this)), m_client(new QWidget(this)) {
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&FormAccessible::Factory);
        return true;
    }();
    (void)accessibleFactoryInstalled;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_client);
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

Form::~Form() {
    // Controls unregister themselves while this object is still whole, and no focus move during
    // the teardown reaches a handler of the half-destroyed form.
    disconnect(m_focusConnection);
    RemoveLoaded(this);
    m_hosted.clear();
    delete m_client;
    m_client = nullptr;
}

void Form::Load() {
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    LoadedForms().push_back(this);
    Form_Load();
}

void Form::Show(FormShowConstants mode, Form* owner) {
    Load();
    if (!m_loaded) {
        return;
    }
    SizeClientArea();
    Control* first = ChooseFirstFocus();
    if (mode == vbModal) {
        ShowModal(owner, first);
        return;
    }
    if (isVisible()) {
        raise();
    }
    show();
    Activate();
    EnterFirstFocus(first);
}

void Form::Activate() {
    // Showing a window activates it at once on the platform, so the keys that follow reach it
    // without waiting for the window system to report the activation; never past a modal
    // window that is up.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        return;
    }
    ActivateAtOnce(this);
}

void Form::SizeClientArea() {
    if (m_clientSized) {
        return;
    }
    int right = 0;
    int bottom = 0;
    for (const Control* control : m_controls) {
        right = std::max(right, control->Left() + control->Width());
        bottom = std::max(bottom, control->Top() + control->Height());
    }
    m_client->setMinimumSize(TwipsToPixelsX(right + kDefaultMargin), TwipsToPixelsY(bottom + kDefaultMargin));
}

Control* Form::ChooseFirstFocus() {
    if (isVisible() || m_activeControl) {
        return nullptr;
    }
    // The control with the lowest tab index that can take focus gets it as the form appears.
    std::vector<Control*> order = m_controls;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (Control* control : order) {
        QWidget& widget = control->Widget();
        if (control->TabStop() && widget.focusPolicy() != Qt::NoFocus && widget.isEnabled() &&
            !widget.isHidden()) {
            widget.setFocus(Qt::OtherFocusReason);
            return control;
        }
    }
    return nullptr;
}

void Form::EnterFirstFocus(Control* first) {
    // The form's first control has the focus as soon as the form is shown, so its GotFocus runs
    // within Show even where the window is not active yet (behind a modal window, or while the
    // window system has not got round to it); the activation then finds it there and raises
    // nothing more.
    if (!first || m_activeControl || !isVisible()) {
        return;
    }
    m_activeControl = first;
    if (first->GotFocus) {
        RunGuarded(first->GotFocus);
    }
}

void Form::ShowModal(Form* owner, Control* first) {
    setWindowModality(Qt::ApplicationModal);
    if (owner) {
        winId();
        owner->window()->winId();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous && owner) {
        previous = owner->window();
    }
    QEventLoop loop;
    QEventLoop* outer = std::exchange(m_modalLoop, &loop);
    QPointer<Form> self(this);
    show();
    Activate();
    EnterFirstFocus(first);
    if (self && isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    if (!self) {
        return;
    }
    m_modalLoop = outer;
    if (!isVisible()) {
        setWindowModality(Qt::NonModal);
        if (windowHandle()) {
            windowHandle()->setTransientParent(nullptr);
        }
        ReturnActivation(previous, this);
    }
}

void Form::Hide() {
    hide();
}

bool Form::Unload() {
    if (!m_loaded) {
        return true;
    }
    if (!RunUnload()) {
        return false;
    }
    m_closingAfterUnload = true;
    close();
    m_closingAfterUnload = false;
    return true;
}

bool Form::RunUnload() {
    if (m_inUnload) {
        return false;
    }
    bool cancel = false;
    m_inUnload = true;
    QPointer<Form> self(this);
    try {
        Form_Unload(cancel);
    } catch (...) {
        if (self) {
            m_inUnload = false;
        }
        throw;
    }
    if (!self) {
        return true;
    }
    m_inUnload = false;
    if (cancel) {
        return false;
    }
    m_loaded = false;
    m_activeControl = nullptr;
    RemoveLoaded(this);
    return true;
}

void Form::Form_Unload(bool&) {}

void Form::Form_KeyDown(Integer&, Integer) {}

void Form::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

std::string Form::Caption() const {
    return windowTitle().toStdString();
}

void Form::SetClientSize(int width, int height) {
    m_clientSized = true;
    m_client->setMinimumSize(TwipsToPixelsX(width), TwipsToPixelsY(height));
    m_client->resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
    adjustSize();
}

void Form::SetBorderStyle(BorderStyle style) {
    if (style == BorderStyle::FixedDialog) {
        m_layout->setSizeConstraint(QLayout::SetFixedSize);
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    } else {
        m_layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        setWindowFlags(Qt::Window);
    }
}

Menu& Form::AddMenu(const std::string& caption) {
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_layout->setMenuBar(m_menuBar);
    }
    QMenu* menu = m_menuBar->addMenu(QString::fromStdString(caption));
    m_menus.push_back(std::make_unique<Menu>(*menu));
    return *m_menus.back();
}

HostedControl& Form::Host(QWidget& widget, const std::string& name) {
    m_hosted.push_back(std::make_unique<HostedControl>(*this, widget, name));
    HostedControl* hosted = m_hosted.back().get();
    connect(&widget, &QObject::destroyed, this, [this, hosted] {
        m_hosted.erase(std::remove_if(m_hosted.begin(), m_hosted.end(),
                                      [hosted](const auto& h) { return h.get() == hosted; }),
                       m_hosted.end());
    });
    return *hosted;
}

void Form::AddControl(Control& control) {
    m_controls.push_back(&control);
    control.Widget().installEventFilter(this);
    UpdateTabOrder();
}

void Form::RemoveControl(Control& control) {
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), &control), m_controls.end());
    control.Widget().removeEventFilter(this);
    if (m_activeControl == &control) {
        m_activeControl = nullptr;
    }
    if (m_defaultButton == &control) {
        m_defaultButton = nullptr;
    }
    if (m_cancelButton == &control) {
        m_cancelButton = nullptr;
    }
}

void Form::UpdateTabOrder() {
    std::vector<Control*> order;
    for (Control* control : m_controls) {
        QWidget& widget = control->Widget();
        if (widget.focusPolicy() == Qt::NoFocus) {
            continue;
        }
        widget.setFocusPolicy(control->TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        order.push_back(control);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(&order[i - 1]->Widget(), &order[i]->Widget());
    }
}

void Form::SetDefaultButton(CommandButton* button, ButtonRole role) {
    if (role == ButtonRole::Taken) {
        if (m_defaultButton && m_defaultButton != button) {
            m_defaultButton->setDefault(false);
        }
        m_defaultButton = button;
    } else if (m_defaultButton == button) {
        m_defaultButton = nullptr;
    }
}

void Form::SetCancelButton(CommandButton* button, ButtonRole role) {
    if (role == ButtonRole::Taken) {
        m_cancelButton = button;
    } else if (m_cancelButton == button) {
        m_cancelButton = nullptr;
    }
}

Control* Form::ControlOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w && w != m_client && w != this; w = w->parentWidget()) {
        for (Control* control : m_controls) {
            if (&control->Widget() == w) {
                return control;
            }
        }
    }
    return nullptr;
}

void Form::OnFocusChanged(QWidget* now) {
    // Focus leaving the program, or going to another window (a message box, a modal form),
    // keeps the form's own record, so coming back is no move between controls.
    if (!now || now->window() != this) {
        return;
    }
    Control* control = ControlOf(now);
    if (control == m_activeControl) {
        return;
    }
    m_activeControl = control;
    if (control && control->GotFocus) {
        RunGuarded(control->GotFocus);
    }
}

void Form::closeEvent(QCloseEvent* event) {
    bool close = true;
    if (!m_closingAfterUnload && m_loaded) {
        close = false;
        RunGuarded([&] { close = RunUnload(); });
    }
    event->setAccepted(close);
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising hides the window spontaneously; only the program's own hiding ends Show.
    if (m_modalLoop && !event->spontaneous()) {
        m_modalLoop->quit();
    }
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Keys a control left unused bubble up here; those were dispatched already.
    bool used = false;
    if (ControlOf(focusWidget()) == nullptr) {
        RunGuarded([&] { used = DispatchKey(nullptr, *event); });
    }
    if (used) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return QWidget::eventFilter(watched, event);
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // A menu shortcut wins over a control's own use of the key (a text box's Ctrl+A).
        if (IsMenuShortcut(*keyEvent)) {
            event->ignore();
            return true;
        }
        return false;
    }
    Control* control = watched->isWidgetType() ? ControlOf(static_cast<QWidget*>(watched)) : nullptr;
    bool used = false;
    if (control) {
        RunGuarded([&] { used = DispatchKey(control, *keyEvent); });
    }
    if (used) {
        event->accept();
    }
    return used;
}

bool Form::IsMenuShortcut(const QKeyEvent& event) const {
    return m_menuBar && MenuHasShortcut(m_menuBar->actions(), QKeySequence(event.keyCombination()));
}

// A key on its way through the handlers. A handler may set KeyCode to 0 to swallow the key, or
// unload the form or remove the control; in each case the key goes no further.
struct Form::KeyInFlight {
    int code;         // as pressed: the control's and the runtime's own keys go by this
    Integer keyCode;  // as the handlers leave it
    int shift;
    QPointer<Form> form;
    QPointer<QWidget> target;  // the control's widget, null when the key came to the form
};

bool Form::DispatchKey(Control* control, const QKeyEvent& event) {
    const int code = KeyCodeFromQtKey(event.key());
    // Tab and Shift+Tab belong to the focus movement of the window.
    if (code == 0 || code == vbKeyTab) {
        return false;
    }
    KeyInFlight key{code, code, ShiftMask(event.modifiers()), this, control ? &control->Widget() : nullptr};
    if ((m_keyPreview || !control) && !PassToForm(key)) {
        return true;
    }
    // The form's handler may have removed the control.
    if (control && (!key.target || !PassToControl(*control, key))) {
        return true;
    }
    return RunDefaultKeys(code);
}

bool Form::PassToForm(KeyInFlight& key) {
    Form_KeyDown(key.keyCode, key.shift);
    return key.form && key.keyCode != 0;
}

bool Form::PassToControl(Control& control, KeyInFlight& key) {
    if (control.KeyDown) {
        control.KeyDown(key.keyCode, key.shift);
        if (!key.form || !key.target || key.keyCode == 0) {
            return false;
        }
    }
    if (control.HandleOwnKey(key.code, key.shift)) {
        return false;
    }
    return key.form && key.target;
}

bool Form::RunDefaultKeys(int keyCode) {
    if (keyCode == vbKeyReturn && m_defaultButton && m_defaultButton->isEnabled()) {
        m_defaultButton->PerformClick();
        return true;
    }
    if (keyCode == vbKeyEscape && m_cancelButton && m_cancelButton->isEnabled()) {
        m_cancelButton->PerformClick();
        return true;
    }
    if (keyCode == vbKeyF1 && !App.HelpFile().empty()) {
        // The help support opens the file with its registered viewer and does not wait.
        OpenHelpFile(HandleOf(this), "open", App.HelpFile(), "");
        return true;
    }
    return false;
}

}  // namespace forms
