// The saved-state format: what one exchange saves, another loads; a damaged image is refused.
#include "afx/PictureHolder.h"
#include "afx/PropExchange.h"
#include "gdi/Holders.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct State {
    short number = 0;
    LONG big = 0;
    BOOL flag = FALSE;
    OLE_COLOR color = 0;
    std::string text;
    CPictureHolder picture;
    CPictureHolder empty;

    State() { empty.CreateEmpty(); }

    void Exchange(CPropExchange* px) {
        PX_Short(px, "Number", number, 1);
        PX_Long(px, "Big", big, 2);
        PX_Bool(px, "Flag", flag, TRUE);
        PX_Color(px, "Color", color, 0x80000005);
        PX_String(px, "Text", text, "default");
        PX_Picture(px, "Picture", picture, empty);
    }
};

std::vector<std::uint8_t> SavedImage(DWORD version = 0x00010002) {
    State state;
    state.number = -32768;
    state.big = 123456789;
    state.flag = FALSE;
    state.color = 0x00ABCDEF;
    state.text = "héllo";
    gdi::OwnedBitmap bitmap(CreateCompatibleBitmap(nullptr, 2, 3));
    {
        const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
        const gdi::Selection selected(dc.Get(), bitmap.Get());
        SetPixel(dc.Get(), 1, 2, RGB(9, 8, 7));
    }
    state.picture.CreateFromBitmap(std::move(bitmap));
    CPropExchange px = CPropExchange::ForSaving();
    DWORD stored = 0;
    px.ExchangeVersion(stored, version);
    state.Exchange(&px);
    return px.Image();
}

TEST(PropExchange, RoundTripKeepsEveryValue) {
    std::optional<CPropExchange> px = CPropExchange::ForLoading(SavedImage());
    ASSERT_TRUE(px);
    DWORD version = 0;
    EXPECT_TRUE(px->ExchangeVersion(version, 0x00010000));
    EXPECT_EQ(version, 0x00010002u);
    EXPECT_FALSE(px->ExchangeVersion(version, 0x00010000, false));

    State state;
    state.Exchange(&*px);
    EXPECT_EQ(state.number, -32768);
    EXPECT_EQ(state.big, 123456789);
    EXPECT_EQ(state.flag, FALSE);
    EXPECT_EQ(state.color, 0x00ABCDEFu);
    EXPECT_EQ(state.text, "héllo");
    ASSERT_EQ(state.picture.GetType(), PICTYPE_BITMAP);
    const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
    const gdi::Selection selected(dc.Get(), state.picture.GetHandle());
    EXPECT_EQ(GetPixel(dc.Get(), 1, 2), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc.Get(), 2, 0), CLR_INVALID);
}

TEST(PropExchange, DefaultsFillWhatIsMissing) {
    CPropExchange px = CPropExchange::ForDefaults();
    DWORD version = 0;
    EXPECT_TRUE(px.ExchangeVersion(version, 0x00010000));
    EXPECT_EQ(version, 0x00010000u);
    State state;
    state.number = 99;
    state.Exchange(&px);
    EXPECT_EQ(state.number, 1);
    EXPECT_EQ(state.big, 2);
    EXPECT_EQ(state.flag, TRUE);
    EXPECT_EQ(state.color, 0x80000005u);
    EXPECT_EQ(state.text, "default");
    // The default picture itself, shared.
    EXPECT_EQ(state.picture.GetPicture(), state.empty.GetPicture());
    EXPECT_EQ(state.picture.GetType(), PICTYPE_NONE);
}

TEST(PropExchange, EmptyPictureSavesAndLoadsAsEmpty) {
    State state;
    state.picture.CreateEmpty();
    CPropExchange save = CPropExchange::ForSaving();
    state.Exchange(&save);
    std::optional<CPropExchange> load = CPropExchange::ForLoading(save.Image());
    ASSERT_TRUE(load);
    State loaded;
    loaded.Exchange(&*load);
    EXPECT_EQ(loaded.picture.GetType(), PICTYPE_NONE);
}

TEST(PropExchange, EveryTruncationIsRefused) {
    const std::vector<std::uint8_t> image = SavedImage();
    for (std::size_t size = 0; size < image.size(); ++size) {
        const std::vector<std::uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(CPropExchange::ForLoading(cut)) << "cut at " << size;
    }
}

TEST(PropExchange, DamagedImagesAreRefused) {
    const std::vector<std::uint8_t> image = SavedImage();
    // Offsets: magic 0..7, format 8..11, version 12..15, count 16..19, then the first
    // property: name length 20..21, "Number" 22..27, tag 28, size 29..32, value 33..34.
    struct Patch {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Patch patches[] = {
        {"magic", 0, 'X'},
        {"format version", 8, 2},
        {"more properties", 16, 7},
        {"empty name", 20, 0},
        {"long name", 21, 0x10},
        {"unknown tag", 28, 99},
        {"wrong size for I2", 29, 3},
        {"huge size", 32, 0xFF},
    };
    for (const Patch& p : patches) {
        std::vector<std::uint8_t> damaged = image;
        damaged[p.at] = p.value;
        EXPECT_FALSE(CPropExchange::ForLoading(damaged)) << p.what;
    }
    std::vector<std::uint8_t> trailing = image;
    trailing.push_back(0);
    EXPECT_FALSE(CPropExchange::ForLoading(trailing)) << "trailing byte";
}

TEST(PropExchange, WrongTypeOrUnreadablePictureFallsBackPerProperty) {
    CPropExchange save = CPropExchange::ForSaving();
    save.Save("Number", VARIANT::Str("not a number"));
    save.Save("Big", VARIANT::I4(70000));
    save.SaveBlob("Picture", {std::byte{'B'}, std::byte{'M'}});
    save.SaveBlob("Flag", {});
    std::optional<CPropExchange> load = CPropExchange::ForLoading(save.Image());
    ASSERT_TRUE(load);
    State state;
    short narrow = 5;
    EXPECT_FALSE(PX_Short(&*load, "Big", narrow, 6));  // does not fit 16 bits
    EXPECT_EQ(narrow, 6);
    state.Exchange(&*load);
    EXPECT_EQ(state.number, 1);
    EXPECT_EQ(state.big, 70000);
    EXPECT_EQ(state.flag, TRUE);
    EXPECT_EQ(state.picture.GetType(), PICTYPE_NONE);
}

}  // namespace
