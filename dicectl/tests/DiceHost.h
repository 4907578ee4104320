#pragma once
// What the dice control's tests share: the module registered with the real regsvr into the
// test's own registry, a Qt application for the control site, a hosted control whose events are
// recorded as text, and draws into plain pixel buffers.
#include "gdi/Gdi.h"
#include "site/ControlSite.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dicetest {

// Runs `regsvr [options] module` and returns its exit code.
int RunRegsvr(const std::vector<std::string>& options, const std::string& module);
// The generated image files.
std::string FacesFolder();

// The pixels of one draw, 0x00BBGGRR like GetPixel.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> data;
    COLORREF at(int x, int y) const { return data[static_cast<std::size_t>(y * width + x)]; }
};

// A BMP file read through the platform loader.
Pixels LoadBmpPixels(const std::string& path);

// The pixels of `drawn` (`width` by `height`) that differ from built-in face `face` over `back`
// at a whole-number scale, read from the generated image files.
int CountFaceMismatches(const Pixels& drawn, int face, int scale, COLORREF back, int width, int height);

// "Name(arg, arg)": booleans as true/false, numbers in decimal.
std::string FormatEvent(const site::ControlEvent& event);

// The site's mode for a new control: run (the user's) or design.
enum class Mode { Run, Design };

class DiceHost : public ::testing::Test {
public:
    static void SetUpTestSuite();

protected:
    // A new control (reset) in a site of the given size.
    site::ControlSite& Create(Mode mode = Mode::Run, int width = 86, int height = 103);
    // A control loaded from saved state.
    site::ControlSite& Load(const std::vector<std::uint8_t>& state, Mode mode = Mode::Run);

    // Draws the control through its Draw operation into a buffer of the site's size, first
    // filled with `sentinel`.
    Pixels Draw(site::ControlSite& site, COLORREF sentinel = RGB(1, 2, 3));
    // Draws once to consume the reset's pending initial size, then sizes the site.
    void Settle(site::ControlSite& site, int width, int height);

    VARIANT Get(site::ControlSite& site, DISPID id);
    void Put(site::ControlSite& site, DISPID id, VARIANT value);
    short Value(site::ControlSite& site);

    std::vector<std::string> m_events;

private:
    site::ControlSite& Host(std::unique_ptr<site::ControlSite> site);
    std::vector<std::unique_ptr<site::ControlSite>> m_sites;
};

}  // namespace dicetest
