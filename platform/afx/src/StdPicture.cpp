#include "StdPicture.h"

#include "gdi/Bmp.h"
#include "gdi/Units.h"
#include "sys/Errors.h"

#include <utility>

StdPicture::StdPicture(gdi::OwnedBitmap bitmap) : m_bitmap(std::move(bitmap)) {
    BITMAP info;
    if (m_bitmap && GetObject(m_bitmap.Get(), &info)) {
        m_pixels = {info.bmWidth, info.bmHeight};
        m_himetric = {AfxPixelsToHimetricX(info.bmWidth), AfxPixelsToHimetricY(info.bmHeight)};
    }
}

const DispatchTable<StdPicture>& StdPicture::Members() {
    static const DispatchTable<StdPicture> table = [] {
        DispatchTable<StdPicture> t;
        t.Property("Handle", DISPID_PICT_HANDLE, VT_I4, [](StdPicture& self, DispatchCall& call) {
            call.result = VARIANT::I4(self.m_bitmap ? 1 : 0);
            return S_OK;
        });
        t.Property("Type", DISPID_PICT_TYPE, VT_I2, [](StdPicture& self, DispatchCall& call) {
            short type = 0;
            self.get_Type(&type);
            call.result = VARIANT::I2(type);
            return S_OK;
        });
        t.Property("Width", DISPID_PICT_WIDTH, VT_I4, [](StdPicture& self, DispatchCall& call) {
            call.result = VARIANT::I4(self.m_himetric.cx);
            return S_OK;
        });
        t.Property("Height", DISPID_PICT_HEIGHT, VT_I4, [](StdPicture& self, DispatchCall& call) {
            call.result = VARIANT::I4(self.m_himetric.cy);
            return S_OK;
        });
        return t;
    }();
    return table;
}

HRESULT StdPicture::GetTypeInfoCount(UINT* count) {
    if (!count) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT StdPicture::GetTypeInfo(UINT /*index*/, LCID /*lcid*/, ITypeInfo** info) {
    if (info) {
        *info = nullptr;
    }
    return DISP_E_BADINDEX;
}

HRESULT StdPicture::GetIDsOfNames(const IID& /*riid*/, const std::string* names, UINT count, LCID /*lcid*/,
                                  DISPID* ids) {
    return Members().GetIDsOfNames(names, count, ids);
}

HRESULT StdPicture::Invoke(DISPID id, const IID& /*riid*/, LCID /*lcid*/, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
    return Members().Invoke(*this, id, flags, params, result, excep, argErr);
}

HRESULT StdPicture::get_Type(short* type) {
    if (!type) {
        return E_POINTER;
    }
    *type = m_bitmap ? PICTYPE_BITMAP : PICTYPE_NONE;
    return S_OK;
}

HRESULT StdPicture::get_Width(OLE_XSIZE_HIMETRIC* width) {
    if (!width) {
        return E_POINTER;
    }
    *width = m_himetric.cx;
    return S_OK;
}

HRESULT StdPicture::get_Height(OLE_YSIZE_HIMETRIC* height) {
    if (!height) {
        return E_POINTER;
    }
    *height = m_himetric.cy;
    return S_OK;
}

HRESULT StdPicture::get_Handle(HBITMAP* bitmap) {
    if (!bitmap) {
        return E_POINTER;
    }
    *bitmap = m_bitmap.Get();
    return S_OK;
}

HRESULT StdPicture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XSIZE_HIMETRIC xSrc,
                           OLE_YSIZE_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                           const RECT* /*bounds*/) {
    if (!m_bitmap) {
        return S_OK;
    }
    if (m_himetric.cx <= 0 || m_himetric.cy <= 0) {
        return S_OK;  // a bitmap without pixels draws nothing
    }
    // HIMETRIC source coordinates have their origin at the bottom left; a negative height
    // runs downwards, which is the usual way of asking for the picture upright.
    const int left = MulDiv(xSrc, m_pixels.cx, m_himetric.cx);
    const int width = MulDiv(cxSrc, m_pixels.cx, m_himetric.cx);
    const int top = MulDiv(m_himetric.cy - ySrc, m_pixels.cy, m_himetric.cy);
    const int height = MulDiv(-cySrc, m_pixels.cy, m_himetric.cy);
    const gdi::OwnedDC memory(CreateCompatibleDC(dc));
    const gdi::Selection selected(memory.Get(), m_bitmap.Get());
    const BOOL drawn =
        selected && StretchBlt(dc, x, y, cx, cy, memory.Get(), left, top, width, height, SRCCOPY);
    return drawn ? S_OK : E_FAIL;
}

HRESULT OleCreatePictureFromBitmap(gdi::OwnedBitmap bitmap, IPictureDisp** picture) {
    if (!picture) {
        return E_POINTER;
    }
    *picture = nullptr;
    BITMAP info;
    if (!bitmap || !GetObject(bitmap.Get(), &info)) {
        return E_INVALIDARG;
    }
    return QueryNewObject(new StdPicture(std::move(bitmap)), IPictureDisp::iid(),
                          reinterpret_cast<void**>(picture));
}

HRESULT OleCreateEmptyPicture(IPictureDisp** picture) {
    if (!picture) {
        return E_POINTER;
    }
    return QueryNewObject(new StdPicture(gdi::OwnedBitmap()), IPictureDisp::iid(),
                          reinterpret_cast<void**>(picture));
}

HRESULT OleLoadPictureFromBytes(std::span<const std::byte> data, IPictureDisp** picture) {
    if (!picture) {
        return E_POINTER;
    }
    *picture = nullptr;
    gdi::OwnedBitmap bitmap(LoadBitmapFromBytes(data));
    return bitmap ? OleCreatePictureFromBitmap(std::move(bitmap), picture) : E_INVALIDARG;
}

HRESULT OleLoadPictureFile(const std::string& path, IPictureDisp** picture) {
    if (!picture) {
        return E_POINTER;
    }
    *picture = nullptr;
    gdi::OwnedBitmap bitmap(LoadBitmapFromFile(path));
    if (!bitmap) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
                                                      : E_INVALIDARG;
    }
    return OleCreatePictureFromBitmap(std::move(bitmap), picture);
}

HRESULT OleSavePictureToBytes(IPictureDisp* picture, std::vector<std::byte>* bytes) {
    if (!bytes) {
        return E_POINTER;
    }
    bytes->clear();
    ComPtr<IPicture> typed;
    if (!picture || FAILED(picture->QueryInterface(IPicture::iid(), typed.put_void()))) {
        return E_INVALIDARG;
    }
    HBITMAP bitmap = nullptr;
    typed->get_Handle(&bitmap);
    if (bitmap) {
        *bytes = SaveBitmapToBytes(bitmap);
    }
    return S_OK;
}

LONG AfxPixelsToHimetricX(LONG pixels) {
    return ScreenPixelsToUnits(pixels, HimetricPerInch, LOGPIXELSX);
}
LONG AfxPixelsToHimetricY(LONG pixels) {
    return ScreenPixelsToUnits(pixels, HimetricPerInch, LOGPIXELSY);
}
LONG AfxHimetricToPixelsX(LONG himetric) {
    return UnitsToScreenPixels(himetric, HimetricPerInch, LOGPIXELSX);
}
LONG AfxHimetricToPixelsY(LONG himetric) {
    return UnitsToScreenPixels(himetric, HimetricPerInch, LOGPIXELSY);
}
