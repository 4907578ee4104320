// Hit testing and the mouse events, from the control's messages and from Qt's mouse events.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"

#include <QMouseEvent>

#include <algorithm>
#include <string>
#include <vector>

using namespace dicetest;
using namespace pavdice;

namespace {

struct Message {
    UINT msg;
    WPARAM keys;
    int x;
    int y;
};

// Points of a control of 86 by 103 pixels after a run-mode draw.
constexpr int DieX = 43, DieY = 50;   // on the die
constexpr int BgX = 1, BgY = 1;       // on the background, the top left corner
constexpr int OutX = -5, OutY = 120;  // beyond the hit mask's bitmap

class MouseTest : public DiceHost {
protected:
    site::ControlSite& DrawnControl() {
        site::ControlSite& site = Create();
        Settle(site, FaceWidth, FaceHeight);
        Draw(site);
        m_events.clear();
        return site;
    }
    std::vector<std::string> Send(site::ControlSite& site, const std::vector<Message>& messages) {
        m_events.clear();
        for (const Message& m : messages) {
            EXPECT_TRUE(SUCCEEDED(site.sendMouseMessage(m.msg, m.keys, m.x, m.y)));
        }
        return m_events;
    }
};

TEST_F(MouseTest, MovesReportTheFourHitOutcomes) {
    struct Case {
        const char* what;
        bool drawn;
        int x;
        int y;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"die", true, DieX, DieY, "MouseMoveOnImage(false, 43, 50, 0)"},
        {"background", true, BgX, BgY, "MouseMoveOnImage(true, 1, 1, 0)"},
        {"outside, negative", true, OutX, OutY, "MouseMoveOnImage(false, -5, 120, 0)"},
        {"outside, right", true, 86, 10, "MouseMoveOnImage(false, 86, 10, 0)"},
        {"no mask before a run-mode draw", false, BgX, BgY, "MouseMoveOnImage(false, 1, 1, 0)"},
    };
    for (const Case& c : cases) {
        site::ControlSite& site = c.drawn ? DrawnControl() : Create();
        EXPECT_EQ(Send(site, {{WM_MOUSEMOVE, 0, c.x, c.y}}), std::vector<std::string>{c.expected}) << c.what;
    }
}

TEST_F(MouseTest, PressAndReleaseGiveTheExactEventSequence) {
    struct Case {
        const char* what;
        std::vector<Message> messages;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"left on the die",
         {{WM_LBUTTONDOWN, MK_LBUTTON, DieX, DieY}, {WM_LBUTTONUP, 0, DieX, DieY}},
         {"MouseDownOnImage(false, 43, 50, 1)", "MouseUpOnImage(false, 43, 50, 1)", "ClickImage(false)",
          "Click()"}},
        {"left on the background",
         {{WM_LBUTTONDOWN, MK_LBUTTON, BgX, BgY}, {WM_LBUTTONUP, 0, BgX, BgY}},
         {"MouseDownOnImage(true, 1, 1, 1)", "MouseUpOnImage(true, 1, 1, 1)", "ClickImage(true)", "Click()"}},
        {"left from the die to the background",
         {{WM_LBUTTONDOWN, MK_LBUTTON, DieX, DieY}, {WM_LBUTTONUP, 0, BgX, BgY}},
         {"MouseDownOnImage(false, 43, 50, 1)", "MouseUpOnImage(true, 1, 1, 1)", "Click()"}},
        {"left from the background to the die",
         {{WM_LBUTTONDOWN, MK_LBUTTON, BgX, BgY}, {WM_LBUTTONUP, 0, DieX, DieY}},
         {"MouseDownOnImage(true, 1, 1, 1)", "MouseUpOnImage(false, 43, 50, 1)", "Click()"}},
        {"left from the die, released outside",
         {{WM_LBUTTONDOWN, MK_LBUTTON, DieX, DieY}, {WM_LBUTTONUP, 0, OutX, OutY}},
         {"MouseDownOnImage(false, 43, 50, 1)", "MouseUpOnImage(false, -5, 120, 1)"}},
        {"middle without modifiers",
         {{WM_MBUTTONDOWN, MK_MBUTTON, DieX, DieY}, {WM_MBUTTONUP, 0, DieX, DieY}},
         {"MouseDownOnImage(false, 43, 50, 16)", "MouseUpOnImage(false, 43, 50, 16)"}},
        {"right released with Shift",
         {{WM_RBUTTONDOWN, MK_RBUTTON, BgX, BgY}, {WM_RBUTTONUP, MK_SHIFT, BgX, BgY}},
         {"MouseDownOnImage(true, 1, 1, 2)", "MouseUpOnImage(true, 1, 1, 6)"}},
        {"left with Ctrl",
         {{WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, DieX, DieY}, {WM_LBUTTONUP, MK_CONTROL, DieX, DieY}},
         {"MouseDownOnImage(false, 43, 50, 9)", "MouseUpOnImage(false, 43, 50, 9)", "ClickImage(false)",
          "Click()"}},
        {"a right click inside a left click leaves the left press alone",
         {{WM_LBUTTONDOWN, MK_LBUTTON, DieX, DieY},
          {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, BgX, BgY},
          {WM_RBUTTONUP, MK_LBUTTON, BgX, BgY},
          {WM_LBUTTONUP, 0, DieX, DieY}},
         {"MouseDownOnImage(false, 43, 50, 1)", "MouseDownOnImage(true, 1, 1, 3)",
          "MouseUpOnImage(true, 1, 1, 3)", "MouseUpOnImage(false, 43, 50, 1)", "ClickImage(false)",
          "Click()"}},
    };
    for (const Case& c : cases) {
        site::ControlSite& site = DrawnControl();
        EXPECT_EQ(Send(site, c.messages), c.expected) << c.what;
    }
}

TEST_F(MouseTest, WithoutAHitMaskEveryLeftClickIsOnTheDie) {
    site::ControlSite& site = Create();
    EXPECT_EQ(Send(site, {{WM_LBUTTONDOWN, MK_LBUTTON, BgX, BgY}, {WM_LBUTTONUP, 0, BgX, BgY}}),
              (std::vector<std::string>{"MouseDownOnImage(false, 1, 1, 1)", "MouseUpOnImage(false, 1, 1, 1)",
                                        "ClickImage(false)", "Click()"}));
}

TEST_F(MouseTest, DesignModeDrawKeepsTheRunModeHitMask) {
    site::ControlSite& site = DrawnControl();
    site.setUserMode(false);
    Draw(site);
    EXPECT_EQ(Send(site, {{WM_MOUSEMOVE, 0, BgX, BgY}}),
              std::vector<std::string>{"MouseMoveOnImage(true, 1, 1, 0)"});
}

// A point on the background of a control at twice the face's size lies beyond the face's own
// size: the hit mask follows each new size, and a draw at the same size keeps answering the same.
TEST_F(MouseTest, HitMaskFollowsTheControlsSize) {
    site::ControlSite& site = Create();
    const std::vector<std::string> onBackground{"MouseMoveOnImage(true, 150, 20, 0)"};
    const std::vector<std::string> beyondMask{"MouseMoveOnImage(false, 150, 20, 0)"};
    Settle(site, 2 * FaceWidth, 2 * FaceHeight);
    Draw(site);
    EXPECT_EQ(Send(site, {{WM_MOUSEMOVE, 0, 150, 20}}), onBackground);
    Draw(site);
    EXPECT_EQ(Send(site, {{WM_MOUSEMOVE, 0, 150, 20}}), onBackground) << "redrawn at the same size";
    site.resize(FaceWidth, FaceHeight);
    Draw(site);
    EXPECT_EQ(Send(site, {{WM_MOUSEMOVE, 0, 150, 20}}), beyondMask) << "shrunk";
    site.resize(2 * FaceWidth, 2 * FaceHeight);
    Draw(site);
    EXPECT_EQ(Send(site, {{WM_MOUSEMOVE, 0, 150, 20}}), onBackground) << "grown again";
}

// What a left press beyond the control and a release at (x, y) report: 'B' for the background,
// 'I' for the die (the release completes a click on it), 'O' for outside the hit mask.
char HitAt(site::ControlSite& site, std::vector<std::string>& events, int x, int y) {
    events.clear();
    site.sendMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, -1, -1);
    site.sendMouseMessage(WM_LBUTTONUP, 0, x, y);
    const std::string up = "MouseUpOnImage(true, " + std::to_string(x) + ", " + std::to_string(y) + ", 1)";
    if (std::find(events.begin(), events.end(), up) != events.end()) {
        return 'B';
    }
    return std::find(events.begin(), events.end(), "ClickImage(false)") != events.end() ? 'I' : 'O';
}

// Every point of a control drawn at several sizes, and a two-pixel ring around it, against the
// mask file stretched by the nearest pixel over the bounds the control was drawn in: black is
// the background, beyond the face rectangle is outside, and what the bounds do not cover of the
// face rectangle (after AutoSize shrank the bounds' height) is background.
TEST_F(MouseTest, HitMaskIsTheMaskStretchedOverTheDrawnBounds) {
    struct Case {
        const char* what;
        int width;  // the bounds of the draw
        int height;
        bool autoSize;
    };
    const Pixels mask = LoadBmpPixels(FacesFolder() + "/mask.bmp");
    ASSERT_EQ(mask.width, FaceWidth);
    for (const Case& c : {Case{"face size", FaceWidth, FaceHeight, false},
                          Case{"twice the face size", 2 * FaceWidth, 2 * FaceHeight, false},
                          Case{"wider and flatter", 130, 77, false}, Case{"smaller", 40, 50, false},
                          Case{"AutoSize from 200 by 50", 200, 50, true}}) {
        site::ControlSite& site = Create();
        Settle(site, c.width, c.height);
        Put(site, DispidAutoSize, VARIANT::Bool(c.autoSize));
        Draw(site);
        const int faceWidth = c.autoSize ? FaceWidth : c.width;
        const int faceHeight = c.autoSize ? FaceHeight : c.height;
        std::string expected;
        std::string found;
        for (int y = -2; y < faceHeight + 2; ++y) {
            for (int x = -2; x < faceWidth + 2; ++x) {
                char want = 'O';
                if (x >= 0 && y >= 0 && x < faceWidth && y < faceHeight) {
                    const bool covered = x < c.width && y < c.height;
                    want =
                        covered && mask.at(x * FaceWidth / c.width, y * FaceHeight / c.height) != RGB(0, 0, 0)
                            ? 'I'
                            : 'B';
                }
                expected += want;
                found += HitAt(site, m_events, x, y);
            }
        }
        const int row = faceWidth + 4;
        const auto first = static_cast<int>(
            std::mismatch(expected.begin(), expected.end(), found.begin()).first - expected.begin());
        EXPECT_EQ(found.compare(expected), 0)
            << c.what << ": first difference at " << first % row - 2 << ", " << first / row - 2 << ": '"
            << found[static_cast<std::size_t>(first)] << "' for '"
            << expected[static_cast<std::size_t>(first)] << "'";
        EXPECT_TRUE(expected.find('B') != std::string::npos && expected.find('I') != std::string::npos)
            << c.what;
    }
}

// The site turns Qt's events into the messages: key state from the buttons held and the
// modifiers, and a release outside the control delivered with its outside coordinates.
TEST_F(MouseTest, SiteTranslatesQtMouseEvents) {
    site::ControlSite& site = DrawnControl();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), QPointF(site.mapToGlobal(at)), button, held, modifiers);
        QApplication::sendEvent(&site, &event);
    };
    send(QEvent::MouseButtonPress, {DieX, DieY}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {-20, 130}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {-20, 130}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, {BgX, BgY}, Qt::MiddleButton, Qt::MiddleButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, {BgX, BgY}, Qt::MiddleButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(m_events, (std::vector<std::string>{
                            "MouseDownOnImage(false, 43, 50, 1)", "MouseMoveOnImage(false, -20, 130, 1)",
                            "MouseUpOnImage(false, -20, 130, 1)", "MouseDownOnImage(true, 1, 1, 20)",
                            "MouseUpOnImage(true, 1, 1, 20)"}));
}

}  // namespace
