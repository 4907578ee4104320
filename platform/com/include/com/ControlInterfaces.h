#pragma once
// The contract between a control and the site that hosts it. The control side is implemented by
// afx's COleControl; the host side by the control site (site::ControlSite) and the test container.
// Drawing goes into a device context of the gdi piece (HDC), declared here only by name.
#include <cstdint>
#include <vector>
#include "com/ConnectionPoint.h"
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

struct HDC__;
using HDC = HDC__*;

// Mouse messages and key-state flags as the control's handlers receive them.
constexpr UINT WM_MOUSEMOVE = 0x200;
constexpr UINT WM_LBUTTONDOWN = 0x201;
constexpr UINT WM_LBUTTONUP = 0x202;
constexpr UINT WM_LBUTTONDBLCLK = 0x203;
constexpr UINT WM_RBUTTONDOWN = 0x204;
constexpr UINT WM_RBUTTONUP = 0x205;
constexpr UINT WM_MBUTTONDOWN = 0x207;
constexpr UINT WM_MBUTTONUP = 0x208;
constexpr WPARAM MK_LBUTTON = 0x1;
constexpr WPARAM MK_RBUTTON = 0x2;
constexpr WPARAM MK_SHIFT = 0x4;
constexpr WPARAM MK_CONTROL = 0x8;
constexpr WPARAM MK_MBUTTON = 0x10;
// lParam of a mouse message: x in the low 16 bits, y in the high 16 bits, both signed, in pixels
// relative to the control's top-left corner.
constexpr LPARAM MAKELPARAM(int x, int y) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                               static_cast<std::uint16_t>(x));
}
constexpr int GET_X_LPARAM(LPARAM lp) {
    return static_cast<std::int16_t>(lp & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM lp) {
    return static_cast<std::int16_t>((lp >> 16) & 0xFFFF);
}

constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_PROPERTIES = -7;  // verb 1 of the control shows its pages as well

constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// XFORMCOORDS flags for TransformCoords.
constexpr DWORD XFORMCOORDS_POSITION = 0x1;
constexpr DWORD XFORMCOORDS_SIZE = 0x2;
constexpr DWORD XFORMCOORDS_HIMETRICTOCONTAINER = 0x4;
constexpr DWORD XFORMCOORDS_CONTAINERTOHIMETRIC = 0x8;

struct POINTF {
    float x = 0;
    float y = 0;
};

// What the host gives a control. Positions are the control's rectangle in the container's
// pixels.
struct IOleControlSite : IUnknown {
    static const IID& iid();
    // Ambient properties (DISPID_AMBIENT_USERMODE, DISPID_AMBIENT_BACKCOLOR) by property get.
    virtual HRESULT GetAmbientDispatch(IDispatch** ambient) = 0;
    // The control asks to be redrawn (null: all of it).
    virtual HRESULT InvalidateRect(const RECT* rect, bool erase) = 0;
    // The control asks for a new size or position (SetControlSize, SetRectInContainer); the
    // site answers S_OK after moving it (and then calls SetObjectRects), or a failure.
    virtual HRESULT OnPosRectChange(const RECT& rect) = 0;
    virtual HRESULT GetPosRect(RECT* rect) = 0;
    virtual HRESULT TransformCoords(POINT* himetric, POINTF* container, DWORD flags) = 0;
    virtual HRESULT SetCapture(bool capture) = 0;
    // The window the control lives in, as owner for the dialogs it shows (may be null).
    virtual HRESULT GetWindow(HWND* window) = 0;

protected:
    ~IOleControlSite() = default;
};

// What a control offers its host.
struct IOleControl : IUnknown {
    static const IID& iid();
    virtual HRESULT SetClientSite(IOleControlSite* site) = 0;
    virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
    virtual HRESULT DoVerb(LONG verb, HWND parent) = 0;
    // Natural size in HIMETRIC.
    virtual HRESULT GetExtent(SIZE* himetric) = 0;
    virtual HRESULT SetExtent(const SIZE& himetric) = 0;
    // The site tells where the control now is (container pixels).
    virtual HRESULT SetObjectRects(const RECT& pos) = 0;
    // Draws the whole control into `dc`, whose origin is the control's top-left corner.
    virtual HRESULT Draw(HDC dc, const RECT& bounds) = 0;
    virtual HRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    virtual HRESULT GetUserType(std::string* name) = 0;
    virtual HRESULT GetMiscStatus(DWORD* status) = 0;
    // The event interface's IID (the coclass's default source).
    virtual HRESULT GetEventIID(IID* iid) = 0;
    // The property pages to show, in order.
    virtual HRESULT GetPages(std::vector<CLSID>* pages) = 0;
    virtual HRESULT Close() = 0;

protected:
    ~IOleControl() = default;
};

// Saved state: a byte image of the control's own format.
struct IPersistStreamInit : IUnknown {
    static const IID& iid();
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
    virtual HRESULT InitNew() = 0;
    // A damaged image loads the defaults and answers S_FALSE; never crashes.
    virtual HRESULT Load(const std::vector<std::uint8_t>& image) = 0;
    virtual HRESULT Save(std::vector<std::uint8_t>* image, bool clearDirty) = 0;
    virtual HRESULT IsDirty() = 0;

protected:
    ~IPersistStreamInit() = default;
};

#pragma GCC visibility pop
