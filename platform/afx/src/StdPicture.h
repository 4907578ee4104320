#pragma once
// The platform's picture object behind IPicture and IPictureDisp.
#include "afx/Picture.h"
#include "com/ComObject.h"
#include "com/DispatchTable.h"
#include "gdi/Holders.h"

class StdPicture final : public ComObject<IPictureDisp, IPicture> {
public:
    // `bitmap` empty: a picture of type none.
    explicit StdPicture(gdi::OwnedBitmap bitmap);

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& riid, const std::string* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const IID& riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr) override;

    // IPicture
    HRESULT get_Type(short* type) override;
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override;
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override;
    HRESULT get_Handle(HBITMAP* bitmap) override;
    HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XSIZE_HIMETRIC xSrc, OLE_YSIZE_HIMETRIC ySrc,
                   OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT* bounds) override;

private:
    static const DispatchTable<StdPicture>& Members();

    gdi::OwnedBitmap m_bitmap;
    SIZE m_pixels{};
    SIZE m_himetric{};
};
