// The handle holders, instantiated here for every handle they take.
#include "gdi/Holders.h"

#include <utility>

namespace gdi {
namespace {

void Delete(HDC dc) {
    DeleteDC(dc);
}

template <class Object>
void Delete(Object object) {
    DeleteObject(object);
}

}  // namespace

template <class Handle>
Owned<Handle>::Owned(Handle handle) noexcept : m_handle(handle) {}

template <class Handle>
Owned<Handle>::Owned(Owned&& other) noexcept : m_handle(other.Release()) {}

template <class Handle>
Owned<Handle>& Owned<Handle>::operator=(Owned&& other) noexcept {
    Reset(other.Release());  // on itself: releases, then holds the same handle again
    return *this;
}

template <class Handle>
Owned<Handle>::~Owned() {
    Reset();
}

template <class Handle>
Handle Owned<Handle>::Get() const noexcept {
    return m_handle;
}

template <class Handle>
Owned<Handle>::operator bool() const noexcept {
    return m_handle != nullptr;
}

template <class Handle>
Handle Owned<Handle>::Release() noexcept {
    return std::exchange(m_handle, nullptr);
}

template <class Handle>
void Owned<Handle>::Reset(Handle handle) noexcept {
    const Handle old = std::exchange(m_handle, handle);
    if (old && old != handle) {
        Delete(old);
    }
}

template class Owned<HDC>;
template class Owned<HBITMAP>;
template class Owned<HBRUSH>;
template class Owned<HPEN>;

template <class Handle>
Selection<Handle>::Selection(HDC dc, Handle object) noexcept
    : m_dc(dc), m_previous(SelectObject(dc, object)) {}

template <class Handle>
Selection<Handle>::~Selection() {
    if (m_previous) {
        SelectObject(m_dc, m_previous);
    }
}

template <class Handle>
Selection<Handle>::operator bool() const noexcept {
    return m_previous != nullptr;
}

template class Selection<HBITMAP>;
template class Selection<HBRUSH>;
template class Selection<HPEN>;

}  // namespace gdi
