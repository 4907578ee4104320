// The control base as a host sees it: click detection and its order, the stock properties and
// their notifications, dispatch through the table, sizing through the site, saved state.
#include "TestControl.h"

#include "afx/Picture.h"
#include "gdi/Bmp.h"
#include "gdi/Holders.h"

#include <gtest/gtest.h>

namespace afxtest {
namespace {

Log Without(const Log& log, const std::string& noise) {
    Log kept;
    for (const std::string& line : log) {
        if (line != noise)
            kept.push_back(line);
    }
    return kept;
}

TEST(ControlTest, ClickIsFiredFromTheReleaseAfterTheControlsOwnEvents) {
    Hosted host;
    host.Connect();
    host.Message(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 5, 6);
    host.Message(WM_LBUTTONUP, MK_SHIFT, 7, 8);
    EXPECT_EQ(host.log,
              (Log{"event 1 5 5", "capture on", "event 2 7 4", "capture off", "hook 1", "event -600"}));
}

TEST(ControlTest, ClickNeedsPressAndReleaseOfTheSameButtonInsideTheControl) {
    struct Case {
        const char* name;
        std::vector<std::tuple<UINT, int, int>> messages;
        Log hooks;
    };
    const Case cases[] = {
        {"release outside", {{WM_LBUTTONDOWN, 1, 1}, {WM_LBUTTONUP, 30, 1}}, {}},
        {"release at a negative point", {{WM_LBUTTONDOWN, 1, 1}, {WM_LBUTTONUP, -1, 5}}, {}},
        {"release without press", {{WM_LBUTTONUP, 1, 1}}, {}},
        {"other button released", {{WM_LBUTTONDOWN, 1, 1}, {WM_RBUTTONUP, 1, 1}}, {}},
        {"right click", {{WM_RBUTTONDOWN, 1, 1}, {WM_RBUTTONUP, 29, 39}}, {"hook 2"}},
        {"middle click", {{WM_MBUTTONDOWN, 1, 1}, {WM_MBUTTONUP, 0, 0}}, {"hook 4"}},
        {"two buttons",
         {{WM_LBUTTONDOWN, 1, 1}, {WM_RBUTTONDOWN, 1, 1}, {WM_RBUTTONUP, 1, 1}, {WM_LBUTTONUP, 1, 1}},
         {"hook 2", "hook 1"}},
    };
    for (const Case& c : cases) {
        Hosted host;  // 30 by 40 pixels
        for (const auto& [msg, x, y] : c.messages) {
            host.Message(msg, 0, x, y);
        }
        Log hooks;
        for (const std::string& line : host.log) {
            if (line.rfind("hook", 0) == 0)
                hooks.push_back(line);
        }
        EXPECT_EQ(hooks, c.hooks) << c.name;
    }
}

TEST(ControlTest, CaptureIsHeldFromTheFirstPressToTheLastRelease) {
    Hosted host;
    host.Message(WM_LBUTTONDOWN, 0, 1, 1);
    host.Message(WM_RBUTTONDOWN, 0, 1, 1);
    host.Message(WM_LBUTTONUP, 0, 1, 1);
    host.Message(WM_RBUTTONUP, 0, 1, 1);
    Log capture;
    for (const std::string& line : host.log) {
        if (line.rfind("capture", 0) == 0)
            capture.push_back(line);
    }
    EXPECT_EQ(capture, (Log{"capture on", "capture off"}));
}

TEST(ControlTest, EnabledChangesAreRequestedNotifiedAndRepaint) {
    Hosted host;
    host.Connect();
    host.control->SetEnabled(FALSE);
    host.control->SetEnabled(TRUE);
    host.control->SetEnabled(TRUE);  // no change: nothing happens
    EXPECT_EQ(host.log, (Log{"request -514", "changed -514", "invalidate", "request -514", "changed -514",
                             "invalidate"}));
    EXPECT_EQ(host.control->IsDirty(), S_OK);
}

TEST(ControlTest, RefusedEditKeepsTheValue) {
    Hosted host;
    host.Connect(Edits::Refused);
    host.control->SetEnabled(FALSE);
    EXPECT_EQ(host.control->GetEnabled(), TRUE);
    EXPECT_EQ(host.log, (Log{"request -514"}));
}

TEST(ControlTest, DisabledControlReceivesNoMouseMessages) {
    Hosted host;
    host.Connect();
    host.control->SetEnabled(FALSE);
    host.log.clear();
    host.Message(WM_LBUTTONDOWN, 0, 1, 1);
    host.Message(WM_LBUTTONUP, 0, 1, 1);
    EXPECT_TRUE(host.log.empty());
}

TEST(ControlTest, DispatchReachesMembersAndStockProperties) {
    Hosted host;
    IDispatch* control = host.control.get();
    EXPECT_EQ(DispPutProperty(control, TestControl::kDispValue, VARIANT::Str("9")), S_OK);
    EXPECT_EQ(host.control->m_value, 9);
    VARIANT value;
    EXPECT_EQ(DispGetProperty(control, TestControl::kDispValue, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I2);
    EXPECT_EQ(value.iVal, 9);

    host.log.clear();
    EXPECT_EQ(DispPutProperty(control, TestControl::kDispFlag, VARIANT::Bool(true)), S_OK);
    EXPECT_EQ(host.control->m_flag, TRUE);
    EXPECT_EQ(host.log, (Log{"flag changed"}));

    VARIANT sum;
    EXPECT_EQ(
        DispInvoke(control, TestControl::kDispAdd, DISPATCH_METHOD, {VARIANT::I4(2), VARIANT::I2(40)}, &sum),
        S_OK);
    EXPECT_EQ(sum.lVal, 42);

    EXPECT_EQ(DispPutProperty(control, DISPID_BACKCOLOR, VARIANT::Color(0x80000005)), S_OK);
    EXPECT_EQ(COleControl::TranslateColor(host.control->GetBackColor()), RGB(255, 255, 255));
    EXPECT_EQ(DispPutProperty(control, DISPID_ENABLED, VARIANT::Bool(false)), S_OK);
    EXPECT_EQ(host.control->GetEnabled(), FALSE);
    EXPECT_EQ(DispInvoke(control, DISPID_ABOUTBOX, DISPATCH_METHOD, {}), S_OK);

    DISPID id = 0;
    const std::string name = "bAcKcOlOr";
    EXPECT_EQ(control->GetIDsOfNames(IID{}, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, DISPID_BACKCOLOR);
    EXPECT_EQ(DispPutProperty(control, TestControl::kDispPicture, VARIANT::Dispatch(control)),
              DISP_E_TYPEMISMATCH);
}

TEST(ControlTest, TranslateColorResolvesSystemColours) {
    struct Case {
        OLE_COLOR in;
        COLORREF out;
    };
    const Case cases[] = {{0x00123456, 0x123456},
                          {0x8000000F, RGB(192, 192, 192)},
                          {0x80000005, RGB(255, 255, 255)},
                          {0x02123456, 0x123456}};
    for (const Case& c : cases) {
        EXPECT_EQ(COleControl::TranslateColor(c.in), c.out) << std::hex << c.in;
    }
}

TEST(ControlTest, SizeAndPlacementGoThroughTheSite) {
    Hosted host;
    EXPECT_TRUE(host.control->SetControlSize(86, 103));
    EXPECT_TRUE(host.control->SetRectInContainer(RECT{0, 0, 0, 0}));
    EXPECT_EQ(Without(host.log, "invalidate"), (Log{"move 10,20,96,123", "move 0,0,0,0"}));
    EXPECT_EQ(host.control->GetPosRect(), (RECT{0, 0, 0, 0}));
    SIZE extent;
    host.control->GetExtent(&extent);
    EXPECT_EQ(extent, (SIZE{2275, 2725}));  // 86 by 103 pixels at 96 per inch

    POINTF container{3.5f, 7.0f};
    POINT himetric;
    EXPECT_TRUE(host.control->TransformCoords(&himetric, &container, XFORMCOORDS_POSITION));
    EXPECT_EQ(himetric, (POINT{35, 70}));
}

TEST(ControlTest, AmbientUserModeComesFromTheSiteAndDefaultsToRunMode) {
    Hosted host;
    EXPECT_TRUE(host.control->AmbientUserMode());
    host.site->userMode = false;
    EXPECT_FALSE(host.control->AmbientUserMode());
    host.control->SetClientSite(nullptr);
    EXPECT_TRUE(host.control->AmbientUserMode());
}

TEST(ControlTest, SavedStateRoundTripsAndDamagedStateLoadsTheDefaults) {
    Hosted saved;
    saved.control->m_value = -7;
    saved.control->m_flag = TRUE;
    saved.control->SetBackColor(0x00010203);
    saved.control->SetEnabled(FALSE);
    ASSERT_TRUE(
        saved.control->m_picture.CreateFromBitmap(gdi::OwnedBitmap(CreateCompatibleBitmap(nullptr, 3, 2))));
    std::vector<std::uint8_t> image;
    ASSERT_EQ(saved.control->Save(&image, true), S_OK);
    EXPECT_EQ(saved.control->IsDirty(), S_FALSE);

    Hosted loaded;
    ASSERT_EQ(loaded.control->Load(image), S_OK);
    EXPECT_EQ(loaded.control->m_value, -7);
    EXPECT_EQ(loaded.control->m_flag, TRUE);
    EXPECT_EQ(loaded.control->GetBackColor(), 0x00010203u);
    EXPECT_EQ(loaded.control->GetEnabled(), FALSE);
    EXPECT_EQ(loaded.control->m_picture.GetType(), PICTYPE_BITMAP);
    EXPECT_EQ(loaded.control->m_picture.GetSizeHimetric(),
              (SIZE{AfxPixelsToHimetricX(3), AfxPixelsToHimetricY(2)}));

    std::vector<std::uint8_t> damaged = image;
    damaged.resize(damaged.size() / 2);
    ASSERT_EQ(loaded.control->Load(damaged), S_FALSE);
    EXPECT_EQ(loaded.control->m_value, 3);
    EXPECT_EQ(loaded.control->m_flag, FALSE);
    EXPECT_EQ(loaded.control->GetEnabled(), TRUE);
    EXPECT_EQ(loaded.control->GetBackColor(), loaded.site->backColor);  // the ambient colour
    EXPECT_EQ(loaded.control->m_picture.GetType(), PICTYPE_NONE);
}

TEST(ControlTest, DrawPassesTheBoundsToTheControl) {
    Hosted host;
    host.control->SetBackColor(RGB(1, 2, 3));
    std::vector<std::uint32_t> pixels(4 * 4, 0xFF000000u);
    const gdi::OwnedDC dc(CreateDCOverBuffer(pixels.data(), 4, 4, 4));
    EXPECT_EQ(host.control->Draw(dc.Get(), RECT{1, 1, 3, 3}), S_OK);
    EXPECT_EQ(GetPixel(dc.Get(), 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc.Get(), 2, 2), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc.Get(), 3, 3), RGB(0, 0, 0));
}

}  // namespace
}  // namespace afxtest
