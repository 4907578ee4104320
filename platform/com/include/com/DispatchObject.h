#pragma once
// An object whose IDispatch is a DispatchTable: the class supplies
//     static const DispatchTable<Derived>& DispatchMembers();
// It gives no type information of its own: hosts find the members by name through the table.
//
//     class Thing final : public DispatchObject<Thing, IConnectionPointContainer> { ... };
#include "com/ComObject.h"
#include "com/DispatchTable.h"
#include "com/Guarded.h"
#include "com/TypeInfo.h"

#pragma GCC visibility push(default)

template <class Derived, class... More>
class DispatchObject : public ComObject<IDispatch, More...> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT /*index*/, LCID /*lcid*/, ITypeInfo** info) override {
        if (!info) {
            return E_POINTER;
        }
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(const IID& /*riid*/, const std::string* names, UINT count, LCID /*lcid*/,
                          DISPID* ids) override {
        return GuardedCall([&] { return Derived::DispatchMembers().GetIDsOfNames(names, count, ids); });
    }
    HRESULT Invoke(DISPID id, const IID& /*riid*/, LCID /*lcid*/, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excep, UINT* argErr) override {
        return GuardedCall([&] {
            return Derived::DispatchMembers().Invoke(static_cast<Derived&>(*this), id, flags, params, result,
                                                     excep, argErr);
        });
    }

protected:
    explicit DispatchObject(ComModule* module = nullptr) : ComObject<IDispatch, More...>(module) {}
};

#pragma GCC visibility pop
