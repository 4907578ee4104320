#pragma once
// Holders for the handles of Gdi.h, so that no caller pairs a creation with its deletion or a
// selection with its restore by hand, and an early return or an exception on the way (a bitmap
// too large for the memory left) leaves nothing behind.
//
// The members live in pavgdi (instantiated there for each handle), so a module using them adds
// no code or exported symbols of its own for them.
#include "gdi/Gdi.h"

#pragma GCC visibility push(default)

namespace gdi {

// Owns a memory DC (CreateCompatibleDC, CreateDCOverBuffer) or a created bitmap, brush or pen
// and deletes it once, when the holder goes or holds another. Moving hands the handle on and
// leaves the source empty. Not for GetDC's screen DC, which is released, not deleted.
template <class Handle>
class Owned {
public:
    Owned() noexcept = default;
    explicit Owned(Handle handle) noexcept;
    Owned(Owned&& other) noexcept;
    Owned& operator=(Owned&& other) noexcept;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned();

    Handle Get() const noexcept;
    explicit operator bool() const noexcept;
    // Gives the handle up without deleting it: whoever takes it owns it.
    Handle Release() noexcept;
    // Deletes the handle held and holds `handle` (null: nothing).
    void Reset(Handle handle = nullptr) noexcept;

private:
    Handle m_handle = nullptr;
};

using OwnedDC = Owned<HDC>;
using OwnedBitmap = Owned<HBITMAP>;
using OwnedBrush = Owned<HBRUSH>;
using OwnedPen = Owned<HPEN>;

extern template class Owned<HDC>;
extern template class Owned<HBITMAP>;
extern template class Owned<HBRUSH>;
extern template class Owned<HPEN>;

// Selects a bitmap, brush or pen into a DC for the holder's scope and puts back what it
// replaced when it goes. A selection that failed (a bitmap already selected into another DC, a
// dead handle) has nothing to put back and tests false. Declare it after the holders of the DC
// and of the object, so that it ends first: a selected object cannot be deleted.
template <class Handle>
class Selection {
public:
    Selection(HDC dc, Handle object) noexcept;
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection();

    explicit operator bool() const noexcept;

private:
    HDC m_dc;
    Handle m_previous;
};

extern template class Selection<HBITMAP>;
extern template class Selection<HBRUSH>;
extern template class Selection<HPEN>;

}  // namespace gdi

#pragma GCC visibility pop
