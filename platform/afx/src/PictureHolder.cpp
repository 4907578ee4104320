#include "afx/PictureHolder.h"

#include "afx/AfxModule.h"
#include "gdi/Bmp.h"

#include <utility>

namespace {

ComPtr<IPicture> TypedOf(IPictureDisp* picture) {
    ComPtr<IPicture> typed;
    if (picture) {
        picture->QueryInterface(IPicture::iid(), typed.put_void());
    }
    return typed;
}

}  // namespace

bool CPictureHolder::CreateEmpty() {
    ComPtr<IPictureDisp> picture;
    if (FAILED(OleCreateEmptyPicture(picture.put()))) {
        return false;
    }
    m_picture = TypedOf(picture.get());
    return static_cast<bool>(m_picture);
}

bool CPictureHolder::CreateFromBitmap(UINT id) {
    return CreateFromBitmap(AfxGetResourceHandle(), id);
}

bool CPictureHolder::CreateFromBitmap(HMODULE module, UINT id) {
    gdi::OwnedBitmap bitmap(LoadBitmap(module, static_cast<int>(id)));
    return bitmap && CreateFromBitmap(std::move(bitmap));
}

bool CPictureHolder::CreateFromBitmap(gdi::OwnedBitmap bitmap) {
    ComPtr<IPictureDisp> picture;
    if (FAILED(OleCreatePictureFromBitmap(std::move(bitmap), picture.put()))) {
        return false;
    }
    m_picture = TypedOf(picture.get());
    return static_cast<bool>(m_picture);
}

short CPictureHolder::GetType() const {
    short type = PICTYPE_UNINITIALIZED;
    if (m_picture) {
        m_picture->get_Type(&type);
    }
    return type;
}

SIZE CPictureHolder::GetSizeHimetric() const {
    SIZE size;
    if (m_picture) {
        m_picture->get_Width(&size.cx);
        m_picture->get_Height(&size.cy);
    }
    return size;
}

HBITMAP CPictureHolder::GetHandle() const {
    HBITMAP bitmap = nullptr;
    if (m_picture) {
        m_picture->get_Handle(&bitmap);
    }
    return bitmap;
}

IPictureDisp* CPictureHolder::GetPictureDispatch() const {
    IPictureDisp* picture = nullptr;
    if (m_picture) {
        m_picture->QueryInterface(IPictureDisp::iid(), reinterpret_cast<void**>(&picture));
    }
    return picture;
}

void CPictureHolder::SetPictureDispatch(IPictureDisp* picture) {
    m_picture = TypedOf(picture);
}

void CPictureHolder::Render(HDC dc, const RECT& render, const RECT& bounds) const {
    if (!m_picture) {
        return;
    }
    const SIZE size = GetSizeHimetric();
    m_picture->Render(dc, render.left, render.top, render.right - render.left, render.bottom - render.top, 0,
                      size.cy, size.cx, -size.cy, &bounds);
}
