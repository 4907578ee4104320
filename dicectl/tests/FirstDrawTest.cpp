// Its own program: the module decodes each built-in picture at the first draw that needs it and
// keeps it, so this process must not have drawn a face before. Seen as the live bitmaps.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"

using namespace dicetest;
using namespace pavdice;

namespace {

class FirstDrawTest : public DiceHost {
protected:
    // Placed at another size than the face's, so that its first draw only sizes it.
    site::ControlSite& SettledDie(Mode mode) {
        site::ControlSite& site = Create(mode, FaceWidth / 2, FaceHeight / 2);
        Settle(site, FaceWidth, FaceHeight);
        return site;
    }
    void Show(site::ControlSite& site, short face) {
        Put(site, DispidValue, VARIANT::I2(face));
        Draw(site);
    }
};

TEST_F(FirstDrawTest, EachPictureIsDecodedAtTheFirstDrawNeedingItAndOncePerProcess) {
    const long before = LiveBitmapCount();
    site::ControlSite& first = SettledDie(Mode::Run);
    site::ControlSite& design = SettledDie(Mode::Design);
    EXPECT_EQ(LiveBitmapCount() - before, 0)
        << "a control's first draw, which only sizes it, decoded a picture";
    Show(first, 2);
    EXPECT_EQ(LiveBitmapCount() - before, 3) << "the mask, face 2 and face 2 composed";
    Show(design, 5);
    EXPECT_EQ(LiveBitmapCount() - before, 4) << "face 5; design mode composes nothing";
    Show(first, 5);
    EXPECT_EQ(LiveBitmapCount() - before, 5) << "face 5 composed";

    first.destroyControl();
    design.destroyControl();
    EXPECT_EQ(LiveBitmapCount() - before, 3) << "the three pictures stay with the module";

    // A control made now finds them decoded.
    site::ControlSite& again = SettledDie(Mode::Run);
    Put(again, DISPID_BACKCOLOR, VARIANT::Color(RGB(0x20, 0x80, 0xE0)));
    Show(again, 2);
    EXPECT_EQ(CountFaceMismatches(Draw(again), 2, 1, RGB(0x20, 0x80, 0xE0), FaceWidth, FaceHeight), 0);
    EXPECT_EQ(LiveBitmapCount() - before, 4) << "face 2 composed again, nothing decoded again";
}

}  // namespace
