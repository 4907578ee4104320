// The dice control's rolling, moving and mouse reports.
#include "pavdice/PavadiceCtrl.h"

#include "gdi/Units.h"
#include "pavdice/PavadiceIds.h"
#include "pavdice/RandomFace.h"

using namespace pavdice;

UINT CPavadiceCtrl::ButtonFlag(Button button) {
    switch (button) {
    case Button::Left: return MK_LBUTTON;
    case Button::Middle: return MK_MBUTTON;
    case Button::Right: return MK_RBUTTON;
    }
    return 0;
}

void CPavadiceCtrl::RandomDice() {
    m_nValue = NextFace();
    InvalidateControl();
}

void CPavadiceCtrl::MoveImage(float left, float top, float width, float height) {
    // Both pairs convert as positions, as the container's transformation gives them.
    const auto toPixels = [this](float cx, float cy, short* x, short* y) {
        POINTF container{cx, cy};
        POINT himetric{};
        TransformCoords(&himetric, &container, XFORMCOORDS_POSITION | XFORMCOORDS_CONTAINERTOHIMETRIC);
        *x = static_cast<short>(UnitsToScreenPixels(himetric.x, HimetricPerInch, LOGPIXELSX));
        *y = static_cast<short>(UnitsToScreenPixels(himetric.y, HimetricPerInch, LOGPIXELSY));
    };
    short x = 0;
    short y = 0;
    short w = 0;
    short h = 0;
    toPixels(left, top, &x, &y);
    toPixels(width, height, &w, &h);
    SetRectInContainer(RECT{x, y, x + w, y + h});
}

CPavadiceCtrl::Hit CPavadiceCtrl::HitTest(int x, int y) const {
    if (!m_hitMask) {
        return Hit::NoMask;
    }
    if (!m_hitMask->Contains(x, y)) {
        return Hit::Outside;
    }
    return m_hitMask->OnDie(x, y) ? Hit::Image : Hit::Background;
}

void CPavadiceCtrl::FireMouseEvent(DISPID id, Hit hit, UINT flags, POINT point) {
    FireEvent(
        id, {VARIANT::Bool(hit == Hit::Background), VARIANT::I2(static_cast<std::int16_t>(point.x)),
             VARIANT::I2(static_cast<std::int16_t>(point.y)), VARIANT::I2(static_cast<std::int16_t>(flags))});
}

void CPavadiceCtrl::OnMouseMove(UINT flags, POINT point) {
    FireMouseEvent(DispidMouseMoveOnImage, HitTest(point.x, point.y), flags, point);
    COleControl::OnMouseMove(flags, point);
}

void CPavadiceCtrl::OnButtonDown(Button button, UINT flags, POINT point) {
    const UINT pressed = flags | ButtonFlag(button);
    const Hit hit = HitTest(point.x, point.y);
    if (button == Button::Left) {
        m_bPressedOnTransparent = hit == Hit::Background;
        m_bPressedOnImage = !m_bPressedOnTransparent;
    }
    FireMouseEvent(DispidMouseDownOnImage, hit, pressed, point);
    switch (button) {
    case Button::Left: COleControl::OnLButtonDown(pressed, point); break;
    case Button::Middle: COleControl::OnMButtonDown(pressed, point); break;
    case Button::Right: COleControl::OnRButtonDown(pressed, point); break;
    }
}

void CPavadiceCtrl::OnButtonUp(Button button, UINT flags, POINT point) {
    const UINT released = flags | ButtonFlag(button);
    const Hit hit = HitTest(point.x, point.y);
    FireMouseEvent(DispidMouseUpOnImage, hit, released, point);
    if (button == Button::Left) {
        // A click counts only when press and release were on the same kind of area, and never
        // for a release outside the hit mask.
        if (hit != Hit::Outside) {
            if (m_bPressedOnTransparent && hit == Hit::Background) {
                FireEvent(DispidClickImage, {VARIANT::Bool(true)});
            }
            if (m_bPressedOnImage && hit != Hit::Background) {
                FireEvent(DispidClickImage, {VARIANT::Bool(false)});
            }
        }
        m_bPressedOnTransparent = FALSE;
        m_bPressedOnImage = FALSE;
    }
    switch (button) {
    case Button::Left: COleControl::OnLButtonUp(released, point); break;
    case Button::Middle: COleControl::OnMButtonUp(released, point); break;
    case Button::Right: COleControl::OnRButtonUp(released, point); break;
    }
}

void CPavadiceCtrl::OnLButtonDown(UINT flags, POINT point) {
    OnButtonDown(Button::Left, flags, point);
}
void CPavadiceCtrl::OnLButtonUp(UINT flags, POINT point) {
    OnButtonUp(Button::Left, flags, point);
}
void CPavadiceCtrl::OnMButtonDown(UINT flags, POINT point) {
    OnButtonDown(Button::Middle, flags, point);
}
void CPavadiceCtrl::OnMButtonUp(UINT flags, POINT point) {
    OnButtonUp(Button::Middle, flags, point);
}
void CPavadiceCtrl::OnRButtonDown(UINT flags, POINT point) {
    OnButtonDown(Button::Right, flags, point);
}
void CPavadiceCtrl::OnRButtonUp(UINT flags, POINT point) {
    OnButtonUp(Button::Right, flags, point);
}

void CPavadiceCtrl::ClickHook(int button) {
    if (button == LEFT_BUTTON) {
        FireEvent(DISPID_CLICK);
    }
}
