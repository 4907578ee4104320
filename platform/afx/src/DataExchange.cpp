/*
 * Moves values between a dialog's controls and its member variables, in the direction that
 * m_bSaveAndValidate gives. Once Fail has been called the later exchange calls return at once, so
 * the user gets one message and the focus stays on the control at fault. For property pages,
 * filling reads the first object's property, while saving queues changed values on the page.
 * DDP_PostProcessing then converts the queue and writes it to the page's objects, so it has to
 * come after the DDP_ calls.
 */
#include "afx/DataExchange.h"

#include "afx/Dialog.h"
#include "afx/MessageBox.h"
#include "afx/PropertyPage.h"

#include <QCheckBox>
#include <QLineEdit>

#include <type_traits>

CDataExchange::CDataExchange(CDialog* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

CWnd* CDataExchange::PrepareCtrl(int id) {
    // Fail and DDV_MaxChars refer to this control, which is why a DDV_ call has to follow directly
    // after the DDX_ call for the same control.
    m_lastCtrl = id;
    return m_pDlgWnd->GetDlgItem(id);
}

void CDataExchange::Fail() {
    m_failed = true;
    if (CWnd* control = m_pDlgWnd->GetDlgItem(m_lastCtrl)) {
        control->SetFocus();
    }
}

namespace {

QCheckBox* CheckBoxOf(CWnd* wnd) {
    return wnd ? qobject_cast<QCheckBox*>(wnd->GetWidget()) : nullptr;
}

COlePropertyPage* PageOf(CDataExchange* dx) {
    // Null for a dialog that is not a property page; the DDP_ functions then do nothing.
    return dynamic_cast<COlePropertyPage*>(dx->m_pDlgWnd);
}

// The property `name` of the page's first object, and its dispatch identifier.
bool ReadProperty(COlePropertyPage& page, const char* name, VARIANT* value) {
    if (page.GetObjects().empty()) {
        return false;
    }
    IDispatch* object = page.GetObjects().front().get();
    const std::string member = name;
    DISPID id = DISPID_UNKNOWN;
    return SUCCEEDED(object->GetIDsOfNames(IID{}, &member, 1, LOCALE_USER_DEFAULT, &id)) &&
           SUCCEEDED(DispGetProperty(object, id, value));
}

// Filling: the property's value as `vt` for the member, remembering the property's own type.
// Saving: when the user changed the control, its value goes to the page's pending list.
template <class Member>
void ExchangeProperty(CDataExchange* dx, int id, Member& member, const char* name, VARTYPE vt,
                      VARIANT (*controlValue)(CWnd*)) {
    COlePropertyPage* page = PageOf(dx);
    if (!page || dx->Failed()) {
        return;
    }
    CWnd* control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        // Untouched controls are not queued, so their properties are not written back. The member
        // itself keeps its value while saving.
        if (control && page->IsControlChanged(id)) {
            page->SetPending(id, name, controlValue(control));
        }
        return;
    }
    VARIANT value;
    VARIANT converted;
    if (!ReadProperty(*page, name, &value)) {
        return;
    }
    // Records the property's own type rather than vt, and does so before the conversion, so that a
    // value that cannot be shown still has its type known.
    page->NoteProperty(id, name, value.vt);
    if (SUCCEEDED(VariantChangeType(&converted, &value, 0, vt))) {
        if constexpr (std::is_same_v<Member, std::string>) {
            member = converted.bstrVal;
        } else {
            member = converted.boolVal ? TRUE : FALSE;
        }
    }
}

VARIANT CheckValue(CWnd* control) {
    QCheckBox* box = CheckBoxOf(control);
    // A missing control, or one that is not a check box, reads as unchecked.
    return VARIANT::Bool(box && box->isChecked());
}

VARIANT TextValue(CWnd* control) {
    return VARIANT::Str(control->GetWindowText());
}

}  // namespace

void DDX_Check(CDataExchange* dx, int id, BOOL& value) {
    if (dx->Failed()) {
        return;
    }
    QCheckBox* box = CheckBoxOf(dx->PrepareCtrl(id));
    if (!box) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = box->isChecked() ? TRUE : FALSE;
    } else {
        box->setChecked(value != FALSE);
    }
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    if (dx->Failed()) {
        return;
    }
    CWnd* control = dx->PrepareCtrl(id);
    if (!control) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = control->GetWindowText();
    } else {
        control->SetWindowText(value);
    }
}

void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count) {
    if (dx->Failed()) {
        return;
    }
    CWnd* control = dx->m_pDlgWnd->GetDlgItem(dx->CurrentCtrl());
    if (!dx->m_bSaveAndValidate) {
        // While filling, the limit goes into the line edit itself, so typing stops at count; the
        // check below covers saving.
        if (auto* edit = control ? qobject_cast<QLineEdit*>(control->GetWidget()) : nullptr) {
            edit->setMaxLength(count);
        }
        return;
    }
    // Compares UTF-16 units after decoding, not bytes: "é" counts as 1 although it takes 2 bytes
    // in the std::string.
    if (QString::fromStdString(value).size() > count) {
        dx->m_pDlgWnd->MessageBox("Enter no more than " + std::to_string(count) + " characters.", {},
                                  MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
    }
}

void DDP_Check(CDataExchange* dx, int id, BOOL& member, const char* name) {
    ExchangeProperty(dx, id, member, name, VT_BOOL, &CheckValue);
}

void DDP_Text(CDataExchange* dx, int id, std::string& member, const char* name) {
    ExchangeProperty(dx, id, member, name, VT_BSTR, &TextValue);
}

void DDP_PostProcessing(CDataExchange* dx) {
    COlePropertyPage* page = PageOf(dx);
    if (!page || dx->Failed() || !dx->m_bSaveAndValidate) {
        return;
    }
    for (auto& [id, pending] : page->TakePending()) {
        VARIANT converted;
        if (pending.type != VT_EMPTY &&
            FAILED(VariantChangeType(&converted, &pending.value, 0, pending.type))) {
            // Called for its side effect: it makes this entry's control the current one, so that
            // Fail puts the focus there.
            dx->PrepareCtrl(id);
            dx->m_pDlgWnd->MessageBox("Invalid property value", {}, MB_OK | MB_ICONEXCLAMATION);
            dx->Fail();
            return;
        }
        // An entry without a recorded type (VT_EMPTY) is passed on just as the control gave it.
        const VARIANT& value = pending.type == VT_EMPTY ? pending.value : converted;
        for (const ComPtr<IDispatch>& object : page->GetObjects()) {
            DISPID member = DISPID_UNKNOWN;
            // The name is looked up for each object separately, since identifiers may differ
            // between them; an object without the property is skipped.
            if (SUCCEEDED(object->GetIDsOfNames(IID{}, &pending.name, 1, LOCALE_USER_DEFAULT, &member))) {
                DispPutProperty(object.get(), member, value);
            }
        }
    }
}
