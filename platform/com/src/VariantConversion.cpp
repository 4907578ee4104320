// VariantChangeType: every conversion goes through one of three neutral forms (a number, a text,
// an interface reference), so that each pair of types needs no code of its own.
#include "com/Dispatch.h"
#include "com/Variant.h"

#include "com/NoCase.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

bool IsNumericType(VARTYPE vt) {
    return vt == VT_I2 || vt == VT_I4 || vt == VT_R4 || vt == VT_R8 || vt == VT_UI1 || vt == VT_UI4 ||
           vt == VT_BOOL;
}

double NumberOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_UI1: return v.bVal;
    case VT_UI4: return v.ulVal;
    case VT_BOOL: return v.boolVal != 0 ? -1.0 : 0.0;
    default: return 0.0;
    }
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal number with optional sign, fraction and exponent; nothing else (no hex, no
// infinities), as the platform's conversion accepts.
bool ParseNumber(const std::string& text, double* value) {
    const std::string t = Trimmed(text);
    if (t.empty() || t.find_first_not_of("+-.0123456789eE") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    *value = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size();
}

std::string TextOf(const VARIANT& v) {
    char buffer[32];
    switch (v.vt) {
    case VT_BOOL: return v.boolVal != 0 ? "True" : "False";
    case VT_R4: std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v.fltVal)); break;
    case VT_R8: std::snprintf(buffer, sizeof buffer, "%.15g", v.dblVal); break;
    default: std::snprintf(buffer, sizeof buffer, "%.0f", NumberOf(v)); break;
    }
    return buffer;
}

template <class Int>
HRESULT ToInteger(double x, Int* out) {
    const double r = std::nearbyint(x);  // the default rounding mode rounds halves to even
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          r <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        return DISP_E_OVERFLOW;
    }
    *out = static_cast<Int>(r);
    return S_OK;
}

HRESULT NumberToVariant(double x, VARTYPE vt, VARIANT* out) {
    out->vt = vt;
    switch (vt) {
    case VT_I2: return ToInteger(x, &out->iVal);
    case VT_I4: return ToInteger(x, &out->lVal);
    case VT_UI1: return ToInteger(x, &out->bVal);
    case VT_UI4: return ToInteger(x, &out->ulVal);
    case VT_BOOL: out->boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_R8: out->dblVal = x; return S_OK;
    case VT_R4:
        if (std::isnan(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) {
            return DISP_E_OVERFLOW;
        }
        out->fltVal = static_cast<float>(x);
        return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT TextToVariant(const std::string& text, VARTYPE vt, VARIANT* out) {
    if (vt == VT_BOOL) {
        const std::string t = Trimmed(text);
        if (EqualsNoCase(t, "True") || EqualsNoCase(t, "False")) {
            *out = VARIANT::Bool(EqualsNoCase(t, "True"));
            return S_OK;
        }
    }
    double x = 0;
    if (!ParseNumber(text, &x)) {
        return DISP_E_TYPEMISMATCH;
    }
    return NumberToVariant(x, vt, out);
}

HRESULT ToReference(const VARIANT& src, VARTYPE vt, VARIANT* out) {
    IUnknown* unknown = nullptr;
    if (src.vt == VT_DISPATCH) {
        unknown = src.pdispVal;
    } else if (src.vt == VT_UNKNOWN) {
        unknown = src.punkVal;
    } else if (src.vt != VT_EMPTY) {
        return DISP_E_TYPEMISMATCH;
    }
    if (vt == VT_UNKNOWN) {
        *out = VARIANT::Unknown(unknown);
        return S_OK;
    }
    VARIANT result;
    result.vt = VT_DISPATCH;
    result.pdispVal = nullptr;
    if (unknown &&
        FAILED(unknown->QueryInterface(IDispatch::iid(), reinterpret_cast<void**>(&result.pdispVal)))) {
        return DISP_E_TYPEMISMATCH;
    }
    *out = std::move(result);
    return S_OK;
}

bool IsSupportedTarget(VARTYPE vt) {
    return IsNumericType(vt) || vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN;
}

HRESULT Convert(const VARIANT& src, VARTYPE vt, VARIANT* out) {
    if (!IsSupportedTarget(vt)) {
        return DISP_E_BADVARTYPE;
    }
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        return ToReference(src, vt, out);
    }
    if (src.vt == VT_EMPTY) {
        return vt == VT_BSTR ? (*out = VARIANT::Str({}), S_OK) : NumberToVariant(0, vt, out);
    }
    if (src.vt == VT_BSTR) {
        return TextToVariant(src.bstrVal, vt, out);
    }
    if (!IsNumericType(src.vt)) {
        return DISP_E_TYPEMISMATCH;  // null, error codes and references have no value to convert
    }
    if (vt == VT_BSTR) {
        *out = VARIANT::Str(TextOf(src));
        return S_OK;
    }
    return NumberToVariant(NumberOf(src), vt, out);
}

}  // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t /*flags*/, VARTYPE vt) {
    if (!dest || !src) {
        return E_POINTER;
    }
    if (src->vt == vt) {
        if (dest != src) {
            *dest = *src;
        }
        return S_OK;
    }
    VARIANT converted;
    const HRESULT hr = Convert(*src, vt, &converted);
    if (FAILED(hr)) {
        return hr;
    }
    *dest = std::move(converted);
    return S_OK;
}
