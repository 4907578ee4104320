#pragma once
// The dispatch table of a control, written with member functions of the control class:
//
//     static const AfxDispatchMap<CMyCtrl> map = AfxDispatchMap<CMyCtrl>()
//         .Property("Value", 1, VT_I2, &CMyCtrl::GetValue, &CMyCtrl::SetValue)
//         .PropertyNotify("Caption", 2, VT_BSTR, &CMyCtrl::m_caption, &CMyCtrl::OnCaptionChanged)
//         .Method("Move", 3, VT_EMPTY, {VT_R4, VT_R4}, &CMyCtrl::Move)
//         .StockEnabled().StockBackColor().StockAboutBox();
//
// It is a com DispatchTable over COleControl, so the table's checks and status codes apply.
// Values cross as: VT_I2 short, VT_I4 and OLE_COLOR long/unsigned, VT_R4 float, VT_BOOL BOOL or
// bool, VT_BSTR std::string, VT_DISPATCH an interface pointer (a getter returns a new reference;
// a setter receives a borrowed one, null for an empty value).
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "afx/OleControl.h"
#include "com/DispatchTable.h"

#pragma GCC visibility push(default)

namespace afx_detail {

template <class V>
VARIANT ToVariant(V value, VARTYPE vt) {
    if constexpr (std::is_pointer_v<V>) {
        VARIANT v = VARIANT::Dispatch(nullptr);
        if (value) {
            IDispatch* dispatch = nullptr;
            value->QueryInterface(IDispatch::iid(), reinterpret_cast<void**>(&dispatch));
            v = VARIANT::Dispatch(dispatch);
            if (dispatch) {
                dispatch->Release();
            }
            value->Release();  // the getter's new reference
        }
        return v;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return VARIANT::Str(std::move(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        return vt == VT_R8 ? [&] { VARIANT v; v.vt = VT_R8; v.dblVal = value; return v; }()
                           : VARIANT::R4(static_cast<float>(value));
    } else {
        switch (vt) {
        case VT_BOOL: return VARIANT::Bool(value != 0);
        case VT_I2: return VARIANT::I2(static_cast<std::int16_t>(value));
        default: return VARIANT::I4(static_cast<std::int32_t>(value));
        }
    }
}

// `v` already holds the declared type (the table converted it).
template <class V>
HRESULT FromVariant(const VARIANT& v, V* out) {
    if constexpr (std::is_pointer_v<V>) {
        using I = std::remove_pointer_t<V>;
        *out = nullptr;
        if (!v.pdispVal) {
            return S_OK;
        }
        if constexpr (std::is_same_v<I, IDispatch>) {
            *out = v.pdispVal;
            return S_OK;
        } else {
            // Borrowed: the variant keeps the caller's reference for the call's duration.
            I* found = nullptr;
            if (FAILED(v.pdispVal->QueryInterface(I::iid(), reinterpret_cast<void**>(&found)))) {
                return DISP_E_TYPEMISMATCH;
            }
            found->Release();
            *out = found;
            return S_OK;
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        *out = v.bstrVal;
        return S_OK;
    } else if constexpr (std::is_floating_point_v<V>) {
        *out = static_cast<V>(v.vt == VT_R8 ? v.dblVal : v.fltVal);
        return S_OK;
    } else {
        switch (v.vt) {
        case VT_BOOL: *out = static_cast<V>(v.boolVal != 0); return S_OK;
        case VT_I2: *out = static_cast<V>(v.iVal); return S_OK;
        default: *out = static_cast<V>(v.lVal); return S_OK;
        }
    }
}

template <class T>
using Plain = std::remove_cvref_t<T>;

}  // namespace afx_detail

template <class Derived>
class AfxDispatchMap : public DispatchTable<COleControl> {
public:
    template <class V, class S>
    AfxDispatchMap& Property(std::string name, DISPID id, VARTYPE vt, V (Derived::*get)(),
                             void (Derived::*set)(S)) {
        DispatchTable::Property(std::move(name), id, vt, Getter(get, vt), Setter(set));
        return *this;
    }
    template <class V>
    AfxDispatchMap& ReadOnlyProperty(std::string name, DISPID id, VARTYPE vt, V (Derived::*get)()) {
        DispatchTable::Property(std::move(name), id, vt, Getter(get, vt));
        return *this;
    }
    // A member variable, and a function called after each put.
    template <class V>
    AfxDispatchMap& PropertyNotify(std::string name, DISPID id, VARTYPE vt, V Derived::*member,
                                   void (Derived::*notify)()) {
        DispatchTable::Property(
            std::move(name), id, vt,
            [member, vt](COleControl& self, DispatchCall& call) {
                call.result = afx_detail::ToVariant(static_cast<Derived&>(self).*member, vt);
                return S_OK;
            },
            [member, notify](COleControl& self, DispatchCall& call) {
                Derived& control = static_cast<Derived&>(self);
                const HRESULT hr = afx_detail::FromVariant(call.args[0], &(control.*member));
                if (SUCCEEDED(hr) && notify) {
                    (control.*notify)();
                }
                return hr;
            });
        return *this;
    }
    template <class R, class... A>
    AfxDispatchMap& Method(std::string name, DISPID id, VARTYPE result, std::vector<VARTYPE> params,
                           R (Derived::*method)(A...)) {
        DispatchTable::Method(std::move(name), id, result == VT_EMPTY ? VT_VOID : result, std::move(params),
                              Caller(method, result, std::index_sequence_for<A...>{}));
        return *this;
    }

    // The framework's stock members.
    AfxDispatchMap& StockBackColor() {
        DispatchTable::Property(
            "BackColor", DISPID_BACKCOLOR, VT_I4,
            [](COleControl& self, DispatchCall& call) {
                call.result = VARIANT::Color(self.GetBackColor());
                return S_OK;
            },
            [](COleControl& self, DispatchCall& call) {
                self.SetBackColor(static_cast<OLE_COLOR>(call.args[0].lVal));
                return S_OK;
            });
        return *this;
    }
    AfxDispatchMap& StockEnabled() {
        DispatchTable::Property(
            "Enabled", DISPID_ENABLED, VT_BOOL,
            [](COleControl& self, DispatchCall& call) {
                call.result = VARIANT::Bool(self.GetEnabled() != FALSE);
                return S_OK;
            },
            [](COleControl& self, DispatchCall& call) {
                self.SetEnabled(call.args[0].boolVal != 0 ? TRUE : FALSE);
                return S_OK;
            });
        return *this;
    }
    AfxDispatchMap& StockAboutBox() {
        DispatchTable::Method("AboutBox", DISPID_ABOUTBOX, VT_VOID, {}, [](COleControl& self, DispatchCall&) {
            self.AboutBox();
            return S_OK;
        });
        return *this;
    }

private:
    template <class V>
    static Handler Getter(V (Derived::*get)(), VARTYPE vt) {
        return [get, vt](COleControl& self, DispatchCall& call) {
            call.result = afx_detail::ToVariant((static_cast<Derived&>(self).*get)(), vt);
            return S_OK;
        };
    }
    template <class S>
    static Handler Setter(void (Derived::*set)(S)) {
        return [set](COleControl& self, DispatchCall& call) {
            afx_detail::Plain<S> value{};
            const HRESULT hr = afx_detail::FromVariant(call.args[0], &value);
            if (SUCCEEDED(hr)) {
                (static_cast<Derived&>(self).*set)(value);
            }
            return hr;
        };
    }
    template <class R, class... A, std::size_t... I>
    static Handler Caller(R (Derived::*method)(A...), VARTYPE result, std::index_sequence<I...>) {
        return [method, result](COleControl& self, DispatchCall& call) {
            std::tuple<afx_detail::Plain<A>...> args{};
            HRESULT hr = S_OK;
            ((hr = SUCCEEDED(hr) ? afx_detail::FromVariant(call.args[I], &std::get<I>(args)) : hr), ...);
            if (FAILED(hr)) {
                return hr;
            }
            Derived& control = static_cast<Derived&>(self);
            if constexpr (std::is_void_v<R>) {
                (void)result;
                (control.*method)(std::get<I>(args)...);
            } else {
                call.result = afx_detail::ToVariant((control.*method)(std::get<I>(args)...), result);
            }
            return S_OK;
        };
    }
};

#pragma GCC visibility pop
