#pragma once
// Plain integer types and handles that the platform's callers spell in their own words.
#include <cstdint>

#pragma GCC visibility push(default)

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using HRESULT = std::int32_t;

// A loaded module (the program itself or a shared module). Opaque to callers.
struct ModuleImpl;
using HMODULE = ModuleImpl*;
using HINSTANCE = HMODULE;

// Yes and no as the platform's functions answer them.
using BOOL = std::int32_t;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// A message's two parameters and its result.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window handle as the system's code passes it around: a type of its own, so that no other
// pointer passes for one. sys/WindowHandle.h turns it into the toolkit's widget and back.
// Null means "no window".
struct HWND__;
using HWND = HWND__*;

// How a window is shown: by the windows pieces, and by the shell for the program it starts.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Geometry shared by the graphics, control and dialog pieces.
struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const SIZE& a, const SIZE& b) {
    return a.cx == b.cx && a.cy == b.cy;
}
inline bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

#pragma GCC visibility pop
