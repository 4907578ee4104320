#pragma once
// Test doubles: an IDispatch whose Invoke records each call (a sink), and a plain IUnknown,
// both counting their references so tests can see who holds them.
#include <functional>
#include <vector>
#include "com/ComObject.h"

struct RecordedCall {
    DISPID id;
    std::vector<VARIANT> args;  // natural order
};

class RecordingSink final : public ComObject<IDispatch> {
public:
    RecordingSink() = default;
    std::uint32_t RefCount() {
        AddRef();
        return Release();
    }

    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, const std::string*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        RecordedCall call{id, {}};
        for (UINT i = params->cArgs; i > 0; --i) {
            call.args.push_back(params->rgvarg[i - 1]);
        }
        calls.push_back(std::move(call));
        if (onCall) {
            onCall();
        }
        return S_OK;
    }

    std::vector<RecordedCall> calls;
    std::function<void()> onCall;
};

struct IPlain : IUnknown {
    static const IID& iid() {
        static const IID id = MakeGuid("{7C1E0001-0000-4000-8000-00000000AAAA}");
        return id;
    }

protected:
    ~IPlain() = default;
};

class PlainObject final : public ComObject<IPlain> {
public:
    std::uint32_t RefCount() {
        AddRef();
        return Release();
    }
};
