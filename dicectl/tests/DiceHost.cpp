#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"

#include "com/Activation.h"
#include "gdi/Bmp.h"
#include "gdi/Holders.h"
#include "sys/Environment.h"
#include "testsupport/ProgramRun.h"

namespace dicetest {

std::string FacesFolder() {
    const std::string folder = EnvironmentValue("PAV_FACES_DIR");
    return folder.empty() ? "." : folder;
}

int RunRegsvr(const std::vector<std::string>& options, const std::string& module) {
    std::vector<std::string> args = options;
    args.push_back(module);
    return RunProgram(BinPath("regsvr"), args).exitCode;
}

namespace {

// Every pixel of the bitmap selected into `dc`.
Pixels ReadPixels(HDC dc, int width, int height) {
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.data.push_back(GetPixel(dc, x, y));
        }
    }
    return pixels;
}

}  // namespace

Pixels LoadBmpPixels(const std::string& path) {
    const gdi::OwnedBitmap bitmap(LoadBitmapFromFile(path));
    if (!bitmap) {
        ADD_FAILURE() << "cannot load " << path;
        return {};
    }
    BITMAP info;
    GetObject(bitmap.Get(), &info);
    const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
    const gdi::Selection selected(dc.Get(), bitmap.Get());
    return ReadPixels(dc.Get(), info.bmWidth, info.bmHeight);
}

int CountFaceMismatches(const Pixels& drawn, int face, int scale, COLORREF back, int width, int height) {
    const Pixels bitmap = LoadBmpPixels(FacesFolder() + "/face" + std::to_string(face) + ".bmp");
    const Pixels mask = LoadBmpPixels(FacesFolder() + "/mask.bmp");
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = x / scale;
            const int sy = y / scale;
            const COLORREF want = mask.at(sx, sy) == RGB(0, 0, 0) ? back : bitmap.at(sx, sy);
            mismatches += drawn.at(x, y) == want ? 0 : 1;
        }
    }
    return mismatches;
}

std::string FormatEvent(const site::ControlEvent& event) {
    std::string text = event.name + "(";
    for (std::size_t i = 0; i < event.args.size(); ++i) {
        const VARIANT& arg = event.args[i];
        text += i ? ", " : "";
        text += arg.vt == VT_BOOL ? (arg.boolVal ? "true" : "false")
                                  : std::to_string(arg.vt == VT_I2 ? arg.iVal : arg.lVal);
    }
    return text + ")";
}

void DiceHost::SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "pavdice_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        new QApplication(argc, argv);
    }
    CoInitialize(nullptr);
    // PAV_DICE_MODULE names another build of the module to register under the same class.
    const std::string module = EnvironmentValue("PAV_DICE_MODULE");
    const std::string path = BinPath(module.empty() ? "pavdice.so" : module);
    ASSERT_EQ(RunRegsvr({"/s"}, path), 0) << path << " does not register";
}

site::ControlSite& DiceHost::Host(std::unique_ptr<site::ControlSite> site) {
    site->setEventSink([this](const site::ControlEvent& event) { m_events.push_back(FormatEvent(event)); });
    m_sites.push_back(std::move(site));
    return *m_sites.back();
}

site::ControlSite& DiceHost::Create(Mode mode, int width, int height) {
    auto site = std::make_unique<site::ControlSite>();
    site->setUserMode(mode == Mode::Run);
    site->resize(width, height);
    site::ControlSite& hosted = Host(std::move(site));
    EXPECT_EQ(hosted.create(pavdice::ClsidPavaDice()), S_OK) << hosted.lastError();
    return hosted;
}

site::ControlSite& DiceHost::Load(const std::vector<std::uint8_t>& state, Mode mode) {
    auto site = std::make_unique<site::ControlSite>();
    site->setUserMode(mode == Mode::Run);
    site->resize(pavdice::FaceWidth, pavdice::FaceHeight);
    site::ControlSite& hosted = Host(std::move(site));
    const HRESULT hr = hosted.create(pavdice::ClsidPavaDice(), &state);
    EXPECT_TRUE(SUCCEEDED(hr)) << hosted.lastError();
    return hosted;
}

Pixels DiceHost::Draw(site::ControlSite& site, COLORREF sentinel) {
    const int width = site.width();
    const int height = site.height();
    const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
    const gdi::OwnedBitmap bitmap(CreateCompatibleBitmap(dc.Get(), width, height));
    const gdi::Selection selected(dc.Get(), bitmap.Get());
    {
        const gdi::OwnedBrush brush(CreateSolidBrush(sentinel));
        const gdi::OwnedPen pen(CreatePen(PS_SOLID, 0, sentinel));
        const gdi::Selection brushIn(dc.Get(), brush.Get());
        const gdi::Selection penIn(dc.Get(), pen.Get());
        Rectangle(dc.Get(), 0, 0, width, height);
    }
    EXPECT_EQ(site.control()->Draw(dc.Get(), RECT{0, 0, width, height}), S_OK);
    return ReadPixels(dc.Get(), width, height);
}

void DiceHost::Settle(site::ControlSite& site, int width, int height) {
    Draw(site);
    site.resize(width, height);
}

VARIANT DiceHost::Get(site::ControlSite& site, DISPID id) {
    VARIANT value;
    EXPECT_EQ(site.getProperty(id, &value), S_OK) << "get " << id;
    return value;
}

void DiceHost::Put(site::ControlSite& site, DISPID id, VARIANT value) {
    EXPECT_EQ(site.putProperty(id, std::move(value)), S_OK) << "put " << id;
}

short DiceHost::Value(site::ControlSite& site) {
    const VARIANT value = Get(site, pavdice::DispidValue);
    EXPECT_EQ(value.vt, VT_I2);
    return value.iVal;
}

}  // namespace dicetest
