#pragma once
// Reference counting and QueryInterface for an object that implements the listed interfaces, so
// that a class only writes its own members:
//
//     class Thing final : public ComObject<IDispatch, IConnectionPointContainer> { ... };
//
// QueryInterface answers IUnknown, each listed interface and IDispatch for a listed interface
// derived from it; a class overrides FindInterface to answer more (embedded parts, say). The
// object deletes itself when the last reference goes. Given a ComModule, the object counts as one
// of that module's live objects for its whole life.
#include <atomic>
#include <tuple>
#include <type_traits>
#include "com/ComModule.h"
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

template <class... Interfaces>
class ComObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "an object implements at least one interface");
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        *object = FindInterface(iid);
        if (!*object) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    std::uint32_t Release() override {
        const std::uint32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // The object's identity: the IUnknown that QueryInterface answers.
    IUnknown* Identity() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

protected:
    explicit ComObject(ComModule* module = nullptr) : m_module(module) {
        if (m_module) {
            m_module->Lock();
        }
    }
    virtual ~ComObject() {
        if (m_module) {
            m_module->Unlock();
        }
    }

    // The interface pointer for `iid`, without a reference added; null if not carried.
    virtual void* FindInterface(const IID& iid) {
        if (iid == IUnknown::iid()) {
            return Identity();
        }
        void* found = nullptr;
        ((found = found ? found : Match<Interfaces>(iid)), ...);
        return found;
    }

private:
    template <class I>
    void* Match(const IID& iid) {
        if (iid == I::iid()) {
            return static_cast<I*>(this);
        }
        if constexpr (std::is_base_of_v<IDispatch, I> && !std::is_same_v<IDispatch, I>) {
            if (iid == IDispatch::iid()) {
                return static_cast<IDispatch*>(static_cast<I*>(this));
            }
        }
        return nullptr;
    }

    std::atomic<std::uint32_t> m_refs{0};
    ComModule* m_module;
};

// Hands a newly made object (reference count 0) to a caller asking for `iid`; the object is
// released, and so deleted, when it does not carry the interface.
template <class T>
HRESULT QueryNewObject(T* object, const IID& iid, void** result) {
    object->AddRef();
    if (!result) {
        object->Release();
        return E_POINTER;
    }
    *result = nullptr;
    const HRESULT hr = object->QueryInterface(iid, result);
    object->Release();
    return hr;
}

#pragma GCC visibility pop
