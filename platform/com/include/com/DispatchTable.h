#pragma once
// A data-driven IDispatch: an object lists its members once ({name, dispatch identifier, kind,
// types, handler}) and the table answers GetIDsOfNames (letter case ignored) and Invoke, with the
// platform's checks and codes:
//   unknown identifier, or a put of a read-only property    DISP_E_MEMBERNOTFOUND
//   wrong number of arguments                                DISP_E_BADPARAMCOUNT
//   named arguments on a method                              DISP_E_NONAMEDARGS
//   a put without its DISPID_PROPERTYPUT argument            DISP_E_PARAMNOTFOUND
//   an argument that does not convert to its declared type   DISP_E_TYPEMISMATCH (or
//                                                            DISP_E_OVERFLOW), *argErr = its
//                                                            index in rgvarg (reverse order)
//   a handler's DispatchCall::Raise                           DISP_E_EXCEPTION with EXCEPINFO
// Arguments reach the handler in natural order, converted to the declared types (VT_VARIANT
// takes any). It does not know type libraries; GetTypeInfo is the object's own business.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

// One late-bound call, as a handler sees it.
struct DispatchCall {
    std::vector<VARIANT> args;  // natural order; for a property put, the one new value
    VARIANT result;             // a method's result or a property's value, set by the handler
    EXCEPINFO* excep = nullptr;

    // Fills the caller's exception information (when it asked for it) and gives the status
    // the handler returns: DISP_E_EXCEPTION.
    HRESULT Raise(HRESULT scode, std::string description, std::string source = {});
};

enum class DispatchKind { Method, Property, ReadOnlyProperty };

struct DispatchEntry {
    std::string name;
    DISPID id = 0;
    DispatchKind kind = DispatchKind::Method;
    VARTYPE type = VT_VOID;       // a method's result (VT_VOID: none) or a property's type
    std::vector<VARTYPE> params;  // a method's parameters
};

// The part of the table that does not depend on the object's class.
class DispatchTableCore {
public:
    HRESULT GetIDsOfNames(const std::string* names, UINT count, DISPID* ids) const;
    const std::vector<DispatchEntry>& Entries() const { return m_entries; }

protected:
    // Which handler a call runs.
    struct Binding {
        std::size_t index = 0;
        bool put = false;
    };

    void Add(DispatchEntry entry);
    // Finds the member and accessor for a call and fills `call` with its converted arguments.
    HRESULT Bind(DISPID id, WORD flags, const DISPPARAMS* params, DispatchCall* call, Binding* binding,
                 UINT* argErr) const;

private:
    HRESULT BindArguments(const std::vector<VARTYPE>& types, const DISPPARAMS& params, DispatchCall* call,
                          UINT* argErr) const;

    std::vector<DispatchEntry> m_entries;
    std::unordered_map<DISPID, std::size_t> m_byId;
    std::unordered_map<std::string, DISPID> m_byName;  // lower-case names
};

template <class T>
class DispatchTable : public DispatchTableCore {
public:
    using Handler = std::function<HRESULT(T& self, DispatchCall& call)>;

    DispatchTable& Method(std::string name, DISPID id, VARTYPE result, std::vector<VARTYPE> params,
                          Handler run) {
        Add({std::move(name), id, DispatchKind::Method, result, std::move(params)});
        m_handlers.push_back({std::move(run), {}});
        return *this;
    }
    // Without a put handler the property is read-only.
    DispatchTable& Property(std::string name, DISPID id, VARTYPE type, Handler get, Handler put = {}) {
        const DispatchKind kind = put ? DispatchKind::Property : DispatchKind::ReadOnlyProperty;
        Add({std::move(name), id, kind, type, {}});
        m_handlers.push_back({std::move(get), std::move(put)});
        return *this;
    }

    HRESULT Invoke(T& self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr) const {
        DispatchCall call;
        call.excep = excep;
        Binding binding;
        HRESULT hr = Bind(id, flags, params, &call, &binding, argErr);
        if (FAILED(hr)) {
            return hr;
        }
        const Handlers& handlers = m_handlers[binding.index];
        hr = (binding.put ? handlers.put : handlers.run)(self, call);
        if (SUCCEEDED(hr) && result && !binding.put) {
            *result = std::move(call.result);
        }
        return hr;
    }

private:
    struct Handlers {
        Handler run;  // a method, or a property's get
        Handler put;
    };
    std::vector<Handlers> m_handlers;
};

#pragma GCC visibility pop
