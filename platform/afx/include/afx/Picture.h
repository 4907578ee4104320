#pragma once
// The standard picture object: holds a bitmap (or nothing), reports its type and its size in
// HIMETRIC, renders itself stretched into a device context, and is a dispatch object
// ("IPictureDisp") with the properties Handle, Type, Width and Height so that hosts can pass it
// through dispatch interfaces as a property value.
#include <cstddef>
#include <span>
#include <string>
#include <vector>
#include "com/Dispatch.h"
#include "gdi/Gdi.h"
#include "gdi/Holders.h"

#pragma GCC visibility push(default)

constexpr short PICTYPE_UNINITIALIZED = -1;
constexpr short PICTYPE_NONE = 0;
constexpr short PICTYPE_BITMAP = 1;
constexpr short PICTYPE_METAFILE = 2;
constexpr short PICTYPE_ICON = 3;

constexpr DISPID DISPID_PICT_HANDLE = 0;
constexpr DISPID DISPID_PICT_TYPE = 3;
constexpr DISPID DISPID_PICT_WIDTH = 4;
constexpr DISPID DISPID_PICT_HEIGHT = 5;

using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

// Typed access for the framework and for hosts.
struct IPicture : IUnknown {
    static const IID& iid();
    virtual HRESULT get_Type(short* type) = 0;
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // The bitmap the picture owns; null for an empty picture. Stays owned by the picture.
    virtual HRESULT get_Handle(HBITMAP* bitmap) = 0;
    // Draws the whole picture (or the source part given in HIMETRIC, origin bottom-left as on
    // the platform; pass 0, height, width, -height for all of it) stretched over x, y, cx, cy.
    virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XSIZE_HIMETRIC xSrc,
                           OLE_YSIZE_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                           const RECT* bounds) = 0;

protected:
    ~IPicture() = default;
};

// The dispatch face of the same object. Handle answers VT_I4 1 when a bitmap is held and 0
// otherwise (a bitmap handle does not fit the 32-bit property; use IPicture::get_Handle).
struct IPictureDisp : IDispatch {
    static const IID& iid();

protected:
    ~IPictureDisp() = default;
};

// Picture objects. Each returns a new reference in *picture, null on failure.
// Takes `bitmap`: it goes with the picture, or at once when no picture is made.
HRESULT OleCreatePictureFromBitmap(gdi::OwnedBitmap bitmap, IPictureDisp** picture);
// A picture of type none.
HRESULT OleCreateEmptyPicture(IPictureDisp** picture);
// From BMP bytes or a BMP file; E_INVALIDARG for data that is not a readable BMP, and
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a missing file.
HRESULT OleLoadPictureFromBytes(std::span<const std::byte> data, IPictureDisp** picture);
HRESULT OleLoadPictureFile(const std::string& path, IPictureDisp** picture);
// The picture's bitmap as BMP bytes; empty for a picture of type none.
HRESULT OleSavePictureToBytes(IPictureDisp* picture, std::vector<std::byte>* bytes);

// HIMETRIC of a length in screen pixels and back (with the screen's logical pixels per inch).
LONG AfxPixelsToHimetricX(LONG pixels);
LONG AfxPixelsToHimetricY(LONG pixels);
LONG AfxHimetricToPixelsX(LONG himetric);
LONG AfxHimetricToPixelsY(LONG himetric);

#pragma GCC visibility pop
