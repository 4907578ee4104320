// The composed faces belong to the module: controls showing the same face at the same size and
// colour share one bitmap, a size and colour hold at most six, and they go with the last control
// drawing at them. Seen as the process's live bitmaps.
#include "DiceHost.h"

#include "gdi/Holders.h"

#include "pavdice/PavadiceIds.h"

#include "afx/Picture.h"

#include <cstdint>
#include <vector>

using namespace dicetest;
using namespace pavdice;

namespace {

constexpr COLORREF kBack = RGB(0x20, 0x80, 0xE0);
constexpr COLORREF kOther = RGB(0xC0, 0x30, 0x10);

class SharedFacesTest : public DiceHost {
protected:
    // Draws every built-in face once at a size no test uses, so that the pictures are decoded
    // before a test counts, and drops that control with its faces.
    void SetUp() override {
        site::ControlSite& site = Create();
        Settle(site, FaceWidth + 3, FaceHeight + 5);
        for (short face = 1; face <= 6; ++face) {
            Put(site, DispidValue, VARIANT::I2(face));
            Draw(site);
        }
        site.destroyControl();
        m_before = LiveBitmapCount();
    }

    // Run-mode dice at the face's size over `back`, past their first draw.
    std::vector<site::ControlSite*> Dice(int count, COLORREF back) {
        std::vector<site::ControlSite*> dice;
        for (int i = 0; i < count; ++i) {
            site::ControlSite& site = Create();
            Settle(site, FaceWidth, FaceHeight);
            Put(site, DISPID_BACKCOLOR, VARIANT::Color(back));
            dice.push_back(&site);
        }
        return dice;
    }

    // Shows `face` on a control over `back` at a whole multiple of the face's size and returns
    // how many of the drawn pixels are wrong.
    int Show(site::ControlSite& site, short face, COLORREF back = kBack) {
        Put(site, DispidValue, VARIANT::I2(face));
        return CountFaceMismatches(Draw(site), face, site.width() / FaceWidth, back, site.width(),
                                   site.height());
    }

    long Kept() const { return LiveBitmapCount() - m_before; }

private:
    long m_before = 0;
};

TEST_F(SharedFacesTest, FiveDiceHoldOneFacePerValueShownAndNeverMoreThanSix) {
    const std::vector<site::ControlSite*> dice = Dice(5, kBack);
    const std::vector<short> shown{6, 1, 1, 6, 5};
    for (std::size_t i = 0; i < dice.size(); ++i) {
        EXPECT_EQ(Show(*dice[i], shown[i]), 0) << "die " << i;
    }
    EXPECT_EQ(Kept(), 3) << "6 1 1 6 5";

    std::uint32_t seed = 12345;  // the same rolls every run
    for (int round = 0; round < 40; ++round) {
        for (site::ControlSite* die : dice) {
            seed = seed * 1103515245u + 12345u;
            const auto face = static_cast<short>(1 + (seed >> 16) % 6);
            EXPECT_EQ(Show(*die, face), 0) << "round " << round << ", face " << face;
        }
        EXPECT_LE(Kept(), 6) << "round " << round;
    }
    for (short face = 1; face <= 5; ++face) {
        Show(*dice[static_cast<std::size_t>(face - 1)], face);
    }
    Show(*dice[0], 6);
    EXPECT_EQ(Kept(), 6) << "all six faces shown";
}

TEST_F(SharedFacesTest, FacesOfASizeAndColourGoWithTheLastControlDrawingThem) {
    const std::vector<site::ControlSite*> dice = Dice(2, kBack);
    site::ControlSite& first = *dice[0];
    site::ControlSite& second = *dice[1];
    Show(first, 3);
    Show(second, 3);
    EXPECT_EQ(Kept(), 1) << "one face 3 over the back colour";

    Put(first, DISPID_BACKCOLOR, VARIANT::Color(kOther));
    EXPECT_EQ(Show(first, 3, kOther), 0);
    EXPECT_EQ(Kept(), 2) << "the second still draws at the old colour";
    EXPECT_EQ(Show(second, 3), 0);
    EXPECT_EQ(Kept(), 2) << "the second's face was composed again";

    second.destroyControl();
    EXPECT_EQ(Kept(), 1) << "the old colour's face outlived its last control";
    EXPECT_EQ(Show(first, 3, kOther), 0);

    second.resize(2 * FaceWidth, 2 * FaceHeight);
    ASSERT_EQ(second.create(ClsidPavaDice()), S_OK);
    Settle(second, 2 * FaceWidth, 2 * FaceHeight);
    Put(second, DISPID_BACKCOLOR, VARIANT::Color(kOther));
    EXPECT_EQ(Show(second, 3, kOther), 0);
    EXPECT_EQ(Kept(), 2) << "twice the size is a face of its own";

    // A user picture needs no composed face.
    ComPtr<IPictureDisp> picture;
    ASSERT_EQ(
        OleCreatePictureFromBitmap(gdi::OwnedBitmap(CreateCompatibleBitmap(nullptr, 4, 4)), picture.put()),
        S_OK);
    Put(first, DispidPicture1 + 2, VARIANT::Dispatch(picture.get()));
    Draw(first);
    EXPECT_EQ(Kept(), 2) << "the picture's bitmap and the second's face";

    first.destroyControl();
    picture.reset();
    second.destroyControl();
    EXPECT_EQ(Kept(), 0);
}

}  // namespace
