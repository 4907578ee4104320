#pragma once
// IDispatch: late-bound calls by dispatch identifier and by name.
#include <string>
#include <vector>
#include "com/Variant.h"

#pragma GCC visibility push(default)

struct ITypeInfo;

constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_ENABLED = -514;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_CLICK = -600;
constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_NEUTRAL = 0;

// Arguments stand in reverse order, the last argument first, as the platform passes them.
struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    UINT cArgs = 0;
    UINT cNamedArgs = 0;
};

struct EXCEPINFO {
    WORD wCode = 0;
    std::string bstrSource;
    std::string bstrDescription;
    std::string bstrHelpFile;
    DWORD dwHelpContext = 0;
    HRESULT scode = 0;
};

struct IDispatch : IUnknown {
    static const IID& iid();
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    // Names compare without regard to letter case; unknown names get DISPID_UNKNOWN and
    // DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(const IID& riid, const std::string* names, UINT count, LCID lcid,
                                  DISPID* ids) = 0;
    // A property put passes its value as one argument named DISPID_PROPERTYPUT.
    virtual HRESULT Invoke(DISPID id, const IID& riid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excep, UINT* argErr) = 0;

protected:
    ~IDispatch() = default;
};

// Caller helpers: arguments in natural order.
HRESULT DispInvoke(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args,
                   VARIANT* result = nullptr, EXCEPINFO* excep = nullptr);
HRESULT DispGetProperty(IDispatch* target, DISPID id, VARIANT* result);
HRESULT DispPutProperty(IDispatch* target, DISPID id, VARIANT value);
HRESULT DispCallByName(IDispatch* target, const std::string& name, WORD flags, std::vector<VARIANT> args,
                       VARIANT* result = nullptr, EXCEPINFO* excep = nullptr);

#pragma GCC visibility pop
