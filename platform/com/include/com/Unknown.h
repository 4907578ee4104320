#pragma once
// Reference-counted interfaces. Interfaces are abstract classes; objects that implement several
// derive from each and answer QueryInterface for every IID they carry.
#include <cstdint>
#include <utility>
#include "com/Guid.h"
#include "com/Status.h"

#pragma GCC visibility push(default)

// Each interface names its IID as `static const IID& iid()`, so that typed helpers (ComPtr's
// queries, CoCreateInstanceAs) ask for it without a cast at the call site.
struct IUnknown {
    static const IID& iid();
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Owning smart pointer for a reference-counted interface.
template <class I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference.
    explicit ComPtr(I* p) : m_p(p) {
        if (m_p) {
            m_p->AddRef();
        }
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Adopts a reference the caller already owns.
    static ComPtr adopt(I* p) {
        ComPtr result;
        result.m_p = p;
        return result;
    }
    void reset() {
        if (m_p) {
            std::exchange(m_p, nullptr)->Release();
        }
    }
    I* get() const { return m_p; }
    I* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For out parameters: releases what is held and gives the slot.
    I** put() {
        reset();
        return &m_p;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    I* detach() { return std::exchange(m_p, nullptr); }

    template <class J>
    ComPtr<J> as() const {
        ComPtr<J> result;
        if (m_p) {
            m_p->QueryInterface(J::iid(), result.put_void());
        }
        return result;
    }

private:
    I* m_p = nullptr;
};

#pragma GCC visibility pop
