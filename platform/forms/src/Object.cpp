#include "forms/Object.h"

#include "com/Activation.h"
#include "forms/Err.h"

namespace forms {
namespace {

IDispatch* Require(const ComPtr<IDispatch>& dispatch) {
    if (!dispatch) {
        Err::Raise(vbErrObjectNotSet);
    }
    return dispatch.get();
}

}  // namespace

DISPID Object::IdOfName(const std::string& name) {
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = Require(m_dispatch)->GetIDsOfNames(GUID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        throw Err::FromHResult(hr);
    }
    return id;
}

VARIANT Object::Invoke(DISPID id, WORD flags, std::vector<VARIANT> args) {
    VARIANT result;
    EXCEPINFO excep;
    const HRESULT hr = DispInvoke(Require(m_dispatch), id, flags, std::move(args), &result, &excep);
    if (FAILED(hr)) {
        throw Err::FromHResult(hr, &excep);
    }
    return result;
}

VARIANT Object::Call(const std::string& name, std::vector<VARIANT> args) {
    return CallId(IdOfName(name), std::move(args));
}

VARIANT Object::Get(const std::string& name) {
    return GetId(IdOfName(name));
}

void Object::Let(const std::string& name, VARIANT value) {
    LetId(IdOfName(name), std::move(value));
}

VARIANT Object::CallId(DISPID id, std::vector<VARIANT> args) {
    // A method call may also read a parameterless property, as the runtime allows.
    return Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args));
}

VARIANT Object::GetId(DISPID id) {
    return Invoke(id, DISPATCH_PROPERTYGET, {});
}

void Object::LetId(DISPID id, VARIANT value) {
    std::vector<VARIANT> args;
    args.push_back(std::move(value));
    Invoke(id, DISPATCH_PROPERTYPUT, std::move(args));
}

Object CreateObject(const std::string& progId) {
    static const bool initialized = SUCCEEDED(CoInitialize(nullptr));
    (void)initialized;
    CLSID clsid;
    ComPtr<IDispatch> dispatch;
    if (FAILED(CLSIDFromProgID(progId, &clsid)) || FAILED(CoCreateInstanceAs<IDispatch>(clsid, &dispatch)) ||
        !dispatch) {
        Err::Raise(vbErrCantCreateObject);
    }
    return Object(std::move(dispatch));
}

}  // namespace forms
