#include "com/Variant.h"

#include "com/Dispatch.h"

namespace {

IUnknown* AsUnknown(IDispatch* d) {
    return d;
}

// The reference a variant holds, or null.
IUnknown* HeldReference(const VARIANT& v) {
    if (v.vt == VT_DISPATCH) {
        return AsUnknown(v.pdispVal);
    }
    return v.vt == VT_UNKNOWN ? v.punkVal : nullptr;
}

// Copies the active member of the union, as named by `from.vt`.
void CopyPayload(VARIANT& to, const VARIANT& from) {
    switch (from.vt) {
    case VT_I2: to.iVal = from.iVal; break;
    case VT_I4: to.lVal = from.lVal; break;
    case VT_R4: to.fltVal = from.fltVal; break;
    case VT_R8: to.dblVal = from.dblVal; break;
    case VT_BOOL: to.boolVal = from.boolVal; break;
    case VT_ERROR: to.scode = from.scode; break;
    case VT_UI1: to.bVal = from.bVal; break;
    case VT_UI4: to.ulVal = from.ulVal; break;
    case VT_DISPATCH: to.pdispVal = from.pdispVal; break;
    case VT_UNKNOWN: to.punkVal = from.punkVal; break;
    default: to.lVal = 0; break;
    }
}

}  // namespace

VARIANT::VARIANT(const VARIANT& other) : vt(other.vt), lVal(0), bstrVal(other.bstrVal) {
    CopyPayload(*this, other);
    if (IUnknown* held = HeldReference(*this)) {
        held->AddRef();
    }
}

VARIANT::VARIANT(VARIANT&& other) noexcept : vt(other.vt), lVal(0), bstrVal(std::move(other.bstrVal)) {
    // The reference moves with the value: the source is left empty without a release.
    CopyPayload(*this, other);
    other.vt = VT_EMPTY;
    other.lVal = 0;
    other.bstrVal.clear();
}

VARIANT& VARIANT::operator=(const VARIANT& other) {
    if (this != &other) {
        VARIANT copy(other);
        *this = std::move(copy);
    }
    return *this;
}

VARIANT& VARIANT::operator=(VARIANT&& other) noexcept {
    if (this != &other) {
        VariantClear(this);
        vt = other.vt;
        CopyPayload(*this, other);
        bstrVal = std::move(other.bstrVal);
        other.vt = VT_EMPTY;
        other.lVal = 0;
        other.bstrVal.clear();
    }
    return *this;
}

VARIANT::~VARIANT() {
    VariantClear(this);
}

VARIANT VARIANT::I2(std::int16_t v) {
    VARIANT r;
    r.vt = VT_I2;
    r.iVal = v;
    return r;
}

VARIANT VARIANT::I4(std::int32_t v) {
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}

VARIANT VARIANT::R4(float v) {
    VARIANT r;
    r.vt = VT_R4;
    r.fltVal = v;
    return r;
}

VARIANT VARIANT::Bool(bool v) {
    VARIANT r;
    r.vt = VT_BOOL;
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}

VARIANT VARIANT::Str(std::string v) {
    VARIANT r;
    r.vt = VT_BSTR;
    r.bstrVal = std::move(v);
    return r;
}

VARIANT VARIANT::Dispatch(IDispatch* v) {
    VARIANT r;
    r.vt = VT_DISPATCH;
    r.pdispVal = v;
    if (v) {
        AsUnknown(v)->AddRef();
    }
    return r;
}

VARIANT VARIANT::Unknown(IUnknown* v) {
    VARIANT r;
    r.vt = VT_UNKNOWN;
    r.punkVal = v;
    if (v) {
        v->AddRef();
    }
    return r;
}

VARIANT VARIANT::Error(HRESULT v) {
    VARIANT r;
    r.vt = VT_ERROR;
    r.scode = v;
    return r;
}

VARIANT VARIANT::Color(OLE_COLOR v) {
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = static_cast<std::int32_t>(v);
    return r;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) {
        return E_POINTER;
    }
    if (IUnknown* held = HeldReference(*v)) {
        held->Release();
    }
    v->vt = VT_EMPTY;
    v->lVal = 0;
    v->bstrVal.clear();
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src) {
        return E_POINTER;
    }
    *dest = *src;
    return S_OK;
}
