// The dice control's drawing: a built-in face laid over the background colour through the mask,
// or a user picture stretched over the control; AutoSize and the initial size; the hit mask.
// The built-in pictures are decoded once per module and the composed faces are the module's.
#include "pavdice/PavadiceCtrl.h"

#include "gdi/Holders.h"
#include "gdi/Units.h"
#include "pavdice/BuiltInFaces.h"
#include "pavdice/PavadiceIds.h"

using namespace pavdice;

namespace {

int width(const RECT& r) {
    return r.right - r.left;
}
int height(const RECT& r) {
    return r.bottom - r.top;
}

// Fills `rect` with `color` through a solid brush and pen, as the design-mode draw and the
// run-mode buffer do.
void FillWithColor(HDC dc, const RECT& rect, COLORREF color) {
    const gdi::OwnedBrush brush(CreateSolidBrush(color));
    const gdi::OwnedPen pen(CreatePen(PS_SOLID, 0, color));
    const gdi::Selection brushIn(dc, brush.Get());
    const gdi::Selection penIn(dc, pen.Get());
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// Stretches the whole of a picture's bitmap, selected into `source` for the while, over a
// rectangle of `dc` with a raster operation.
void StretchPicture(HDC dc, const RECT& target, HDC source, const CPictureHolder& picture, int w, int h,
                    DWORD rop) {
    const gdi::Selection selected(source, picture.GetHandle());
    StretchBlt(dc, target.left, target.top, width(target), height(target), source, 0, 0, w, h, rop);
}

// Fills `rect` with `color`, then lays the mask on with OR and the face with AND: the face's
// pixels inside the silhouette, the colour around it.
void LayFace(HDC dc, const RECT& rect, COLORREF color, const CPictureHolder& mask,
             const CPictureHolder& picture, int w, int h) {
    FillWithColor(dc, rect, color);
    const gdi::OwnedDC source(CreateCompatibleDC(nullptr));
    StretchPicture(dc, rect, source.Get(), mask, w, h, SRCPAINT);
    StretchPicture(dc, rect, source.Get(), picture, w, h, SRCAND);
}

// A new bitmap of `width` by `height` with the face laid on over `color`.
gdi::OwnedBitmap ComposedBitmap(HDC dc, int width, int height, COLORREF color, const CPictureHolder& mask,
                                const CPictureHolder& picture, int w, int h) {
    gdi::OwnedBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    const gdi::OwnedDC buffer(CreateCompatibleDC(nullptr));
    const gdi::Selection selected(buffer.Get(), bitmap.Get());
    LayFace(buffer.Get(), RECT{0, 0, width, height}, color, mask, picture, w, h);
    return bitmap;
}

}  // namespace

bool CPavadiceCtrl::IsPictureEmpty(const CPictureHolder& holder) {
    const short type = holder.GetType();
    return type == PICTYPE_NONE || type == PICTYPE_UNINITIALIZED;
}

void CPavadiceCtrl::DrawFace(HDC dc, const RECT& bounds, const RECT& /*invalid*/) {
    if (m_bInitialSizePending) {
        // A control just placed by a designer takes the face's size before it shows anything;
        // one placed at that size already (a window's die) shows its face in this first draw,
        // so that the window's first frame shows it.
        m_bInitialSizePending = FALSE;
        SetControlSize(FaceWidth, FaceHeight);
        if (width(bounds) != FaceWidth || height(bounds) != FaceHeight) {
            return;
        }
    }
    const int face = (m_nValue >= 1 && m_nValue <= 6) ? m_nValue : 1;
    const CPictureHolder& holder = m_pictures[static_cast<std::size_t>(face - 1)];
    if (!IsPictureEmpty(holder)) {
        DrawUserPicture(dc, bounds, holder);
        m_hitMask.reset();
        m_composedFaces.Release();
        return;
    }
    DrawBuiltInFace(dc, bounds, face);
}

void CPavadiceCtrl::ApplyAutoSize(int w, int h, RECT& rect) {
    if (!m_bAutoSize || !m_bAutoSizePending) {
        return;
    }
    m_bAutoSizePending = FALSE;
    SetControlSize(w, h);
    rect = RECT{rect.left, rect.top, rect.left + w, rect.top + h};
}

void CPavadiceCtrl::DrawUserPicture(HDC dc, const RECT& bounds, const CPictureHolder& holder) {
    const SIZE size = holder.GetSizeHimetric();
    const int w = UnitsToScreenPixels(size.cx, HimetricPerInch, LOGPIXELSX);
    const int h = UnitsToScreenPixels(size.cy, HimetricPerInch, LOGPIXELSY);
    RECT rect = bounds;
    ApplyAutoSize(w, h, rect);
    holder.Render(dc, rect, rect);
}

void CPavadiceCtrl::DrawBuiltInFace(HDC dc, const RECT& bounds, int face) {
    const CPictureHolder& picture = BuiltInFace(face);
    const SIZE size = picture.GetSizeHimetric();
    const int w = UnitsToScreenPixels(size.cx, HimetricPerInch, LOGPIXELSX);
    const int h = UnitsToScreenPixels(size.cy, HimetricPerInch, LOGPIXELSY);
    RECT rect = bounds;
    ApplyAutoSize(w, h, rect);
    const CPictureHolder& mask = BuiltInMask();
    if (AmbientUserMode()) {
        RebuildHitMask(dc, bounds, rect, mask, w, h);
        ComposeFace(dc, rect, face, mask, picture, w, h);
        return;
    }
    // Design mode draws straight onto the target and leaves the hit mask as it is.
    LayFace(dc, rect, TranslateColor(GetBackColor()), mask, picture, w, h);
}

// The mask stretched over the bounds depends only on the bounds and the sizes, so a mask built
// for the same ones is kept. It is stretched into a bitmap of the face rectangle's size, as the
// face is drawn, and only its bits are kept.
void CPavadiceCtrl::RebuildHitMask(HDC dc, const RECT& bounds, const RECT& face, const CPictureHolder& mask,
                                   int w, int h) {
    const HitMaskShape shape{bounds, width(face), height(face), w, h};
    if (m_hitMask && shape == m_hitMaskShape) {
        return;
    }
    m_hitMask.reset();
    const gdi::OwnedBitmap bitmap(CreateCompatibleBitmap(dc, width(face), height(face)));
    const gdi::OwnedDC stretched(CreateCompatibleDC(nullptr));
    const gdi::Selection selected(stretched.Get(), bitmap.Get());
    const gdi::OwnedDC source(CreateCompatibleDC(nullptr));
    StretchPicture(stretched.Get(), bounds, source.Get(), mask, w, h, SRCCOPY);
    m_hitMask.emplace(GetDCPixels(stretched.Get()));
    m_hitMaskShape = shape;
}

// The face is composed off-screen once per size and colour and copied to the target in one
// operation, so the window never shows the background without the die.
void CPavadiceCtrl::ComposeFace(HDC dc, const RECT& face, int value, const CPictureHolder& mask,
                                const CPictureHolder& picture, int w, int h) {
    const COLORREF color = TranslateColor(GetBackColor());
    HBITMAP composed = m_composedFaces.Find(value, {width(face), height(face), w, h, color});
    if (!composed) {
        composed = m_composedFaces.Keep(
            value, ComposedBitmap(dc, width(face), height(face), color, mask, picture, w, h));
    }
    const gdi::OwnedDC buffer(CreateCompatibleDC(nullptr));
    const gdi::Selection selected(buffer.Get(), composed);
    BitBlt(dc, face.left, face.top, width(face), height(face), buffer.Get(), 0, 0, SRCCOPY);
}
