#pragma once
// Modal message boxes. Tests and tools without a screen install a handler that answers instead.
#include <functional>
#include <string>
#include "sys/Types.h"

#pragma GCC visibility push(default)

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows text, caption, the buttons and icon of `flags`; returns the button pressed (IDOK ...).
// `owner` is a CWnd's safe handle or null.
int AfxMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

// Replaces the box by `handler` (empty function: the real box again). The handler receives what
// the box would show and returns the answer.
using AfxMessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, UINT flags)>;
void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);

#pragma GCC visibility pop
