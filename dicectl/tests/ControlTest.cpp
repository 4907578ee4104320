// The control's properties and drawing, as a host sees them through the dispatch interface.
#include "DiceHost.h"

#include "gdi/Holders.h"

#include "pavdice/PavadiceIds.h"

#include "afx/Picture.h"
#include "afx/PropExchange.h"
#include "afx/PropertyNotifySink.h"
#include "com/ComObject.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace dicetest;
using namespace pavdice;

namespace {

constexpr COLORREF kBack = RGB(0x20, 0x80, 0xE0);

class ControlTest : public DiceHost {};

// A picture of a 2 by 2 bitmap: red, green / blue, white.
ComPtr<IPictureDisp> QuadrantPicture(int size = 2) {
    gdi::OwnedBitmap bitmap(CreateCompatibleBitmap(nullptr, size, size));
    {
        const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
        const gdi::Selection selected(dc.Get(), bitmap.Get());
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool right = x >= size / 2;
                const bool bottom = y >= size / 2;
                SetPixel(dc.Get(), x, y,
                         bottom ? (right ? RGB(255, 255, 255) : RGB(0, 0, 255))
                                : (right ? RGB(0, 255, 0) : RGB(255, 0, 0)));
            }
        }
    }
    ComPtr<IPictureDisp> picture;
    EXPECT_EQ(OleCreatePictureFromBitmap(std::move(bitmap), picture.put()), S_OK);
    return picture;
}

// Saved state written the way the framework writes it, with values a setter would not let in.
std::vector<std::uint8_t> StateWithValue(short value) {
    CPropExchange px = CPropExchange::ForSaving();
    DWORD version = 0x00010000;
    px.ExchangeVersion(version, 0x00010000);
    px.Save("Value", VARIANT::I2(value));
    return px.Image();
}

TEST_F(ControlTest, SiteReportsWhyACreationFailed) {
    site::ControlSite site;
    const CLSID unknown = MakeGuid("{00000000-0000-0000-0000-0000000000AB}");
    EXPECT_EQ(site.create(unknown), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(site.hasControl());
    EXPECT_NE(site.lastError().find("0x80040154"), std::string::npos) << site.lastError();
    EXPECT_NE(site.lastError().find(GuidToString(unknown)), std::string::npos) << site.lastError();
    EXPECT_EQ(site.create(std::string("No.Such.Control")), CO_E_CLASSSTRING);
    EXPECT_NE(site.lastError().find("No.Such.Control"), std::string::npos) << site.lastError();
    EXPECT_EQ(site.create(std::string(ProgIdControl)), S_OK) << site.lastError();
}

TEST_F(ControlTest, NewControlHasTheDefaults) {
    site::ControlSite& site = Create();
    EXPECT_EQ(Value(site), 1);
    EXPECT_EQ(Get(site, DispidAutoSize).boolVal, VARIANT_FALSE);
    for (DISPID id = DispidPicture1; id < DispidPicture1 + 6; ++id) {
        const VARIANT picture = Get(site, id);
        ASSERT_EQ(picture.vt, VT_DISPATCH);
        VARIANT type;
        ASSERT_EQ(DispGetProperty(picture.pdispVal, DISPID_PICT_TYPE, &type), S_OK);
        VariantChangeType(&type, &type, 0, VT_I4);
        EXPECT_EQ(type.lVal, PICTYPE_NONE) << "picture " << id - DispidPicture1 + 1;
    }
}

TEST_F(ControlTest, ValueWrapsAroundInsteadOfClamping) {
    site::ControlSite& site = Create();
    const std::vector<std::pair<short, short>> cases{{0, 6}, {-1, 6}, {-32768, 6}, {7, 1}, {9, 1}, {32767, 1},
                                                     {1, 1}, {2, 2},  {3, 3},      {4, 4}, {5, 5}, {6, 6}};
    for (const auto& [set, want] : cases) {
        Put(site, DispidValue, VARIANT::I2(set));
        EXPECT_EQ(Value(site), want) << "set " << set;
    }
}

TEST_F(ControlTest, LoadedValueIsKeptAsStoredAndDrawsFaceOne) {
    site::ControlSite& site = Load(StateWithValue(9));
    EXPECT_EQ(Value(site), 9);
    Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
    EXPECT_EQ(CountFaceMismatches(Draw(site), 1, 1, kBack, FaceWidth, FaceHeight), 0);
    Put(site, DispidValue, VARIANT::I2(9));
    EXPECT_EQ(Value(site), 1);
}

// Enabled is bindable, so a host hears of every change through IPropertyNotifySink; reading it
// inside OnChanged shows the value the framework was given. Other properties' notices are not
// what this watches.
class EnabledWatcher final : public ComObject<IPropertyNotifySink> {
public:
    explicit EnabledWatcher(IDispatch* control) : m_control(control) {}
    HRESULT OnChanged(DISPID id) override {
        if (id != DISPID_ENABLED) {
            return S_OK;
        }
        VARIANT value;
        DispGetProperty(m_control, id, &value);
        log.push_back("changed " + std::to_string(id) + " " + (value.boolVal ? "true" : "false"));
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID id) override {
        if (id != DISPID_ENABLED) {
            return S_OK;
        }
        log.push_back("request " + std::to_string(id));
        return S_OK;
    }
    std::vector<std::string> log;

private:
    IDispatch* m_control;
};

TEST_F(ControlTest, SettersToggleEnabledTwiceInDesignModeOnly) {
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        std::vector<VARIANT> args;
        bool toggles;
    };
    const std::vector<Case> cases{
        {"Value to its own value", DispidValue, DISPATCH_PROPERTYPUT, {VARIANT::I2(1)}, true},
        {"AutoSize", DispidAutoSize, DISPATCH_PROPERTYPUT, {VARIANT::Bool(false)}, true},
        {"Picture1", DispidPicture1, DISPATCH_PROPERTYPUT, {VARIANT::Dispatch(nullptr)}, true},
        {"RandomDice", DispidRandomDice, DISPATCH_METHOD, {}, false},
        {"MoveImage",
         DispidMoveImage,
         DISPATCH_METHOD,
         {VARIANT::R4(0), VARIANT::R4(0), VARIANT::R4(86), VARIANT::R4(103)},
         false},
        {"BackColor", DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT, {VARIANT::Color(kBack)}, false},
    };
    const std::vector<std::string> twice{"request -514", "changed -514 false", "request -514",
                                         "changed -514 true"};
    for (const Mode mode : {Mode::Design, Mode::Run}) {
        for (const Case& c : cases) {
            site::ControlSite& site = Create(mode);
            const auto container = ComPtr<IDispatch>(site.dispatch()).as<IConnectionPointContainer>();
            ASSERT_TRUE(container);
            ComPtr<IConnectionPoint> point;
            ASSERT_EQ(container->FindConnectionPoint(IPropertyNotifySink::iid(), point.put()), S_OK);
            ComPtr<EnabledWatcher> watcher(new EnabledWatcher(site.dispatch()));
            DWORD cookie = 0;
            ASSERT_EQ(point->Advise(static_cast<IPropertyNotifySink*>(watcher.get()), &cookie), S_OK);
            EXPECT_EQ(site.invoke(c.id, c.flags, c.args), S_OK) << c.what;
            EXPECT_EQ(watcher->log, mode == Mode::Design && c.toggles ? twice : std::vector<std::string>{})
                << c.what << (mode == Mode::Design ? " in design mode" : " in run mode");
            EXPECT_NE(Get(site, DISPID_ENABLED).boolVal, 0) << c.what << ": Enabled did not end as it was";
            point->Unadvise(cookie);
        }
    }
}

TEST_F(ControlTest, FirstDrawAfterResetOnlyResizes) {
    site::ControlSite& site = Create(Mode::Run, 30, 40);
    const Pixels first = Draw(site, RGB(1, 2, 3));
    EXPECT_EQ(std::count(first.data.begin(), first.data.end(), RGB(1, 2, 3)), 30 * 40)
        << "the first draw drew";
    EXPECT_EQ(site.size(), QSize(FaceWidth, FaceHeight));
    Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
    EXPECT_EQ(CountFaceMismatches(Draw(site), 1, 1, kBack, FaceWidth, FaceHeight), 0);
}

TEST_F(ControlTest, FirstDrawAfterResetAtTheFaceSizeShowsTheFace) {
    site::ControlSite& site = Create(Mode::Run, FaceWidth, FaceHeight);
    Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
    EXPECT_EQ(CountFaceMismatches(Draw(site), 1, 1, kBack, FaceWidth, FaceHeight), 0);
    EXPECT_EQ(site.size(), QSize(FaceWidth, FaceHeight));
}

TEST_F(ControlTest, BuiltInFaceShowsThroughTheMaskOverTheBackColor) {
    struct Case {
        int face;
        int scale;
        Mode mode;
    };
    const std::vector<Case> cases{{1, 1, Mode::Run}, {2, 1, Mode::Run},    {3, 1, Mode::Run},
                                  {4, 1, Mode::Run}, {5, 1, Mode::Run},    {6, 1, Mode::Run},
                                  {3, 2, Mode::Run}, {5, 1, Mode::Design}, {6, 2, Mode::Design}};
    for (const Case& c : cases) {
        site::ControlSite& site = Create(c.mode);
        Settle(site, FaceWidth * c.scale, FaceHeight * c.scale);
        Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
        Put(site, DispidValue, VARIANT::I2(static_cast<short>(c.face)));
        const Pixels drawn = Draw(site);
        const int w = FaceWidth * c.scale;
        const int h = FaceHeight * c.scale;
        EXPECT_EQ(drawn.at(0, 0), kBack);
        EXPECT_EQ(drawn.at(w - 1, 0), kBack);
        EXPECT_EQ(drawn.at(0, h - 1), kBack);
        EXPECT_EQ(drawn.at(w - 1, h - 1), kBack);
        EXPECT_EQ(drawn.at(60 * c.scale, 35 * c.scale), RGB(255, 255, 255)) << "the top face is white";
        EXPECT_EQ(CountFaceMismatches(drawn, c.face, c.scale, kBack, w, h), 0)
            << "face " << c.face << " at " << c.scale << "x, " << (c.mode == Mode::Run ? "run" : "design")
            << " mode";
    }
}

// One control drawn again and again: every change of face, size or colour shows, and going back
// to an earlier one shows that one again.
TEST_F(ControlTest, RedrawsShowEachChangeOfFaceSizeAndColor) {
    struct Step {
        int face;
        int scale;
        COLORREF back;
    };
    const COLORREF other = RGB(0xC0, 0x30, 0x10);
    const std::vector<Step> steps{{1, 1, kBack}, {1, 1, kBack}, {4, 1, kBack}, {4, 1, other}, {1, 1, other},
                                  {1, 2, other}, {6, 2, other}, {4, 1, kBack}, {1, 1, kBack}};
    site::ControlSite& site = Create();
    Settle(site, FaceWidth, FaceHeight);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        site.resize(FaceWidth * step.scale, FaceHeight * step.scale);
        Put(site, DISPID_BACKCOLOR, VARIANT::Color(step.back));
        Put(site, DispidValue, VARIANT::I2(static_cast<short>(step.face)));
        EXPECT_EQ(CountFaceMismatches(Draw(site), step.face, step.scale, step.back, FaceWidth * step.scale,
                                      FaceHeight * step.scale),
                  0)
            << "step " << i;
    }
}

TEST_F(ControlTest, EnabledFalseDrawsTheSame) {
    site::ControlSite& site = Create();
    Settle(site, FaceWidth, FaceHeight);
    Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
    Put(site, DISPID_ENABLED, VARIANT::Bool(false));
    EXPECT_EQ(CountFaceMismatches(Draw(site), 1, 1, kBack, FaceWidth, FaceHeight), 0);
}

TEST_F(ControlTest, UserPictureCoversTheControlStretchedAndDropsTheHitMask) {
    struct Case {
        const char* what;
        bool loadedNine;  // Value 9 from saved state shows face 1
        DISPID picture;
    };
    for (const Case& c : {Case{"Value 4, Picture4", false, DispidPicture1 + 3},
                          Case{"loaded 9, Picture1", true, DispidPicture1}}) {
        site::ControlSite& site = c.loadedNine ? Load(StateWithValue(9)) : Create();
        if (!c.loadedNine) {
            Settle(site, FaceWidth, FaceHeight);
            Put(site, DispidValue, VARIANT::I2(4));
        }
        Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
        Draw(site);
        m_events.clear();
        site.sendMouseMessage(WM_MOUSEMOVE, 0, 1, 1);
        ASSERT_EQ(m_events, std::vector<std::string>{"MouseMoveOnImage(true, 1, 1, 0)"}) << c.what;

        const ComPtr<IPictureDisp> picture = QuadrantPicture();
        Put(site, c.picture, VARIANT::Dispatch(picture.get()));
        const Pixels drawn = Draw(site);
        EXPECT_EQ(drawn.at(1, 1), RGB(255, 0, 0)) << c.what;
        EXPECT_EQ(drawn.at(84, 1), RGB(0, 255, 0)) << c.what;
        EXPECT_EQ(drawn.at(1, 101), RGB(0, 0, 255)) << c.what;
        EXPECT_EQ(drawn.at(84, 101), RGB(255, 255, 255)) << c.what;
        EXPECT_EQ(std::count(drawn.data.begin(), drawn.data.end(), kBack), 0)
            << c.what << ": background painted";
        m_events.clear();
        site.sendMouseMessage(WM_MOUSEMOVE, 0, 1, 1);
        EXPECT_EQ(m_events, std::vector<std::string>{"MouseMoveOnImage(false, 1, 1, 0)"})
            << c.what << ": hit mask kept";
    }
}

TEST_F(ControlTest, AutoSizeActsOnceOnTheNextDraw) {
    site::ControlSite& site = Create();
    Settle(site, 200, 50);
    Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
    Put(site, DispidAutoSize, VARIANT::Bool(false));
    Draw(site);
    EXPECT_EQ(site.size(), QSize(200, 50)) << "AutoSize false resized";

    Put(site, DispidAutoSize, VARIANT::Bool(true));
    const Pixels drawn = Draw(site, RGB(1, 2, 3));
    EXPECT_EQ(site.size(), QSize(FaceWidth, FaceHeight));
    // The face at its natural size from the top left corner; the rest of the old bounds untouched.
    EXPECT_EQ(drawn.at(0, 0), kBack);
    EXPECT_EQ(drawn.at(FaceWidth - 1, 0), kBack);
    EXPECT_EQ(drawn.at(FaceWidth, 0), RGB(1, 2, 3));
    EXPECT_EQ(drawn.at(199, 49), RGB(1, 2, 3));
    EXPECT_EQ(drawn.at(43, 40), RGB(255, 255, 255));

    site.resize(200, 50);
    Put(site, DispidValue, VARIANT::I2(2));
    const ComPtr<IPictureDisp> large = QuadrantPicture(300);
    Put(site, DispidPicture1 + 1, VARIANT::Dispatch(large.get()));
    Draw(site);
    EXPECT_EQ(site.size(), QSize(200, 50)) << "AutoSize acted a second time";
}

}  // namespace
