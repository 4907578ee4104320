// Hit testing and the mouse events, from the control's messages and from Qt's mouse events.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"

#include <QMouseEvent>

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
