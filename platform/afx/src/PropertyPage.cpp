#include "afx/PropertyPage.h"

#include "afx/AfxModule.h"
#include "afx/DataExchange.h"
#include "com/Guarded.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

COlePropertyPage::COlePropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId),
      ComObject(&AfxGetComModule(AfxGetResourceHandle())),
      m_caption(AfxLoadString(captionId)) {}

COlePropertyPage::~COlePropertyPage() = default;

HRESULT COlePropertyPage::SetObjects(const std::vector<ComPtr<IDispatch>>& objects) {
    return GuardedCall([&] {
        m_objects = objects;
        return S_OK;
    });
}

HRESULT COlePropertyPage::GetTitle(std::string* title) {
    if (!title) {
        return E_POINTER;
    }
    return GuardedCall([&] {
        *title = m_caption;
        return S_OK;
    });
}

HRESULT COlePropertyPage::Activate(QWidget* parent, QWidget** page) {
    if (!page) {
        return E_POINTER;
    }
    *page = nullptr;
    return GuardedCall([&] {
        if (!Create(parent)) {
            return E_FAIL;
        }
        *page = GetWidget();
        return S_OK;
    });
}

BOOL COlePropertyPage::OnInitDialog() {
    m_filling = true;
    const BOOL result = CDialog::OnInitDialog();
    m_filling = false;
    m_controlChanged.clear();
    m_bModified = FALSE;
    WatchControls();
    return result;
}

void COlePropertyPage::WatchControls() {
    const std::optional<DialogTemplate>& t = GetTemplate();
    if (!t) {
        return;
    }
    for (const DialogItemTemplate& item : t->items) {
        CWnd* wnd = GetDlgItem(item.id);
        QWidget* widget = wnd ? wnd->GetWidget() : nullptr;
        const int id = item.id;
        auto changed = [this, id] { ControlChanged(id); };
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QObject::connect(edit, &QLineEdit::textEdited, edit, changed);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            QObject::connect(plain, &QPlainTextEdit::textChanged, plain, changed);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
            QObject::connect(button, &QAbstractButton::toggled, button, changed);
        }
    }
}

void COlePropertyPage::ControlChanged(int id) {
    if (m_filling) {
        return;
    }
    m_controlChanged[id] = true;
    SetModifiedFlag(TRUE);
}

void COlePropertyPage::SetModifiedFlag(BOOL modified) {
    m_bModified = modified;
    if (modified && m_changed) {
        m_changed();
    }
}

HRESULT COlePropertyPage::Apply() {
    return GuardedCall([&] {
        if (!m_bModified) {
            return S_OK;
        }
        if (!UpdateData(TRUE)) {
            return E_FAIL;
        }
        m_controlChanged.clear();
        m_bModified = FALSE;
        return S_OK;
    });
}

HRESULT COlePropertyPage::IsPageDirty() {
    return m_bModified ? S_OK : S_FALSE;
}

HRESULT COlePropertyPage::SetChangeHandler(std::function<void()> handler) {
    m_changed = std::move(handler);
    return S_OK;
}

bool COlePropertyPage::IsControlChanged(int id) const {
    const auto found = m_controlChanged.find(id);
    return found != m_controlChanged.end() && found->second;
}

void COlePropertyPage::NoteProperty(int id, const std::string& name, VARTYPE type) {
    PendingProperty& noted = m_noted[id];
    noted.name = name;
    noted.type = type;
}

void COlePropertyPage::SetPending(int id, const std::string& name, VARIANT value) {
    PendingProperty& noted = m_noted[id];
    noted.name = name;
    noted.value = std::move(value);
    m_pending.insert(id);
}

std::map<int, COlePropertyPage::PendingProperty> COlePropertyPage::TakePending() {
    std::map<int, PendingProperty> pending;
    for (int id : m_pending) {
        pending[id] = m_noted[id];
    }
    m_pending.clear();
    return pending;
}
