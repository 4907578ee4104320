// Caller helpers: they turn arguments in natural order into the platform's reversed DISPPARAMS.
#include "com/Dispatch.h"

#include <algorithm>

HRESULT DispInvoke(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result,
                   EXCEPINFO* excep) {
    if (!target) {
        return E_POINTER;
    }
    std::reverse(args.begin(), args.end());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = args.empty() ? nullptr : args.data();
    params.cArgs = static_cast<UINT>(args.size());
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    UINT argErr = 0;
    return target->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excep, &argErr);
}

HRESULT DispGetProperty(IDispatch* target, DISPID id, VARIANT* result) {
    return DispInvoke(target, id, DISPATCH_PROPERTYGET, {}, result);
}

HRESULT DispPutProperty(IDispatch* target, DISPID id, VARIANT value) {
    std::vector<VARIANT> args;
    args.push_back(std::move(value));
    return DispInvoke(target, id, DISPATCH_PROPERTYPUT, std::move(args));
}

HRESULT DispCallByName(IDispatch* target, const std::string& name, WORD flags, std::vector<VARIANT> args,
                       VARIANT* result, EXCEPINFO* excep) {
    if (!target) {
        return E_POINTER;
    }
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = target->GetIDsOfNames(GUID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        return hr;
    }
    return DispInvoke(target, id, flags, std::move(args), result, excep);
}
