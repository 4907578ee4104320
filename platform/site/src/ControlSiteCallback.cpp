/*
 * Supplies the two dispatch objects a site hands to its control: one answers ambient property
 * reads, the other receives fired events. Both are the same reference-counted class around a
 * different callback. Each callback holds a weak handle and locks it on every call, so the object
 * can outlive the site and still be called.
 */
#include "site/ControlSite.h"

#include <atomic>

namespace site {

// A dispatch object without type information whose Invoke is a callback.
class ControlSite::CallbackDispatch final : public IDispatch {
public:
    CallbackDispatch(DispatchFn call, const IID& alsoIid) : m_call(std::move(call)), m_alsoIid(alsoIid) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        // The event interface gets the same pointer as IDispatch, because events arrive through
        // Invoke and not through methods of their own.
        if (iid == IUnknown::iid() || iid == IDispatch::iid() || iid == m_alsoIid) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override {
        // The count is copied first, because no member may be read after `delete this`.
        const std::uint32_t left = --m_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) {
            *info = nullptr;
        }
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(const IID&, const std::string*, UINT count, LCID, DISPID* ids) override {
        // Every name is unknown, so callers have to use the numeric identifiers. A null array is
        // skipped.
        for (UINT i = 0; ids && i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
        }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override {
        // Missing parameters become an empty set, so the callback need not test for null.
        return m_call(id, flags, params ? *params : DISPPARAMS{}, result);
    }

private:
    // Private, so the object can be destroyed only from within, by the last Release().
    ~CallbackDispatch() = default;

    DispatchFn m_call;
    IID m_alsoIid;
    // Starts at 0: nobody owns the object until makeCallbackDispatch() wraps it in a ComPtr.
    std::atomic<std::uint32_t> m_references{0};
};

ComPtr<IDispatch> ControlSite::makeCallbackDispatch(DispatchFn call, const IID& alsoIid) {
    return ComPtr<IDispatch>(new CallbackDispatch(std::move(call), alsoIid));
}

ComPtr<IDispatch> ControlSite::makeAmbient() const {
    return makeCallbackDispatch(
        [site = Handle(m_self)](DISPID id, WORD flags, const DISPPARAMS&, VARIANT* result) -> HRESULT {
            const auto self = site.lock();
            // Ambient properties are read-only for the control, so a call without the property-get
            // flag is answered like an unknown member.
            if (!self || !(flags & DISPATCH_PROPERTYGET)) {
                return DISP_E_MEMBERNOTFOUND;
            }
            VARIANT value;
            switch (id) {
            // Read from the site at the time of the call, so an object the control kept from
            // earlier still gives the value after setUserMode() or setAmbientBackColor() changed
            // it.
            case DISPID_AMBIENT_USERMODE: value = VARIANT::Bool((*self)->m_userMode); break;
            case DISPID_AMBIENT_BACKCOLOR: value = VARIANT::Color((*self)->m_backColor); break;
            default: return DISP_E_MEMBERNOTFOUND;
            }
            // A caller that passes no result still learns that the property exists.
            if (result) {
                *result = std::move(value);
            }
            return S_OK;
        },
        IDispatch::iid());
}

ComPtr<IDispatch> ControlSite::makeEventSink(const IID& eventIid) {
    return makeCallbackDispatch(
        [site = Handle(m_self)](DISPID id, WORD, const DISPPARAMS& params, VARIANT*) -> HRESULT {
            // An event fired after the site is gone is dropped, and the control still gets S_OK.
            if (const auto self = site.lock()) {
                (*self)->deliverEvent(id, params);
            }
            return S_OK;
        },
        eventIid);
}

}  // namespace site
