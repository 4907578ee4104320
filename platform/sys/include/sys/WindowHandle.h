#pragma once
// The one conversion between a window handle and the toolkit's widget it stands for. Only the
// pieces that own windows (afx, forms, site) use it; to everyone else a handle is opaque.
#include "sys/Types.h"

#pragma GCC visibility push(default)

class QWidget;

inline HWND HandleOf(QWidget* widget) {
    return reinterpret_cast<HWND>(widget);
}
inline QWidget* WidgetOf(HWND window) {
    return reinterpret_cast<QWidget*>(window);
}

#pragma GCC visibility pop
