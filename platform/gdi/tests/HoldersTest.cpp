// The handle holders: each handle deleted once, when its last holder goes; each selection put
// back. Bitmaps are seen through LiveBitmapCount, the other kinds through a deletion by hand
// failing once the holder has deleted them.
#include "gdi/Holders.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using gdi::Owned;
using gdi::OwnedBitmap;
using gdi::OwnedDC;
using gdi::Selection;

bool IsLiveBitmap(HBITMAP bitmap) {
    BITMAP info;
    return GetObject(bitmap, &info) != 0;
}

TEST(Holders, ABitmapGoesAtTheEndOfItsHolderAndNotBefore) {
    const long before = LiveBitmapCount();
    HBITMAP seen = nullptr;
    {
        OwnedBitmap bitmap(CreateCompatibleBitmap(nullptr, 2, 2));
        seen = bitmap.Get();
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(LiveBitmapCount(), before + 1);
    }
    EXPECT_EQ(LiveBitmapCount(), before);
    EXPECT_FALSE(IsLiveBitmap(seen));
}

// Moving hands the one handle on: the source's end deletes nothing, the target's deletes it.
TEST(Holders, AMovedHolderDeletesNothing) {
    const long before = LiveBitmapCount();
    OwnedBitmap target;
    {
        OwnedBitmap source(CreateCompatibleBitmap(nullptr, 2, 2));
        OwnedBitmap middle(std::move(source));
        target = std::move(middle);
        // What a move leaves behind is the point here.
        EXPECT_FALSE(source);  // NOLINT(bugprone-use-after-move)
        EXPECT_FALSE(middle);  // NOLINT(bugprone-use-after-move)
    }
    EXPECT_EQ(LiveBitmapCount(), before + 1) << "a moved-from holder deleted the bitmap";
    EXPECT_TRUE(IsLiveBitmap(target.Get()));
    auto& self = target;
    target = std::move(self);
    EXPECT_EQ(LiveBitmapCount(), before + 1) << "moving a holder onto itself deleted its bitmap";
    target = OwnedBitmap();
    EXPECT_EQ(LiveBitmapCount(), before);
}

// Reset deletes what was held, once; Release hands it over undeleted.
TEST(Holders, ResetDeletesTheOldHandleAndReleaseGivesItUp) {
    const long before = LiveBitmapCount();
    OwnedBitmap bitmap(CreateCompatibleBitmap(nullptr, 1, 1));
    HBITMAP first = bitmap.Get();
    bitmap.Reset(CreateCompatibleBitmap(nullptr, 1, 1));
    EXPECT_FALSE(IsLiveBitmap(first));
    EXPECT_EQ(LiveBitmapCount(), before + 1);
    bitmap.Reset(bitmap.Get());
    EXPECT_TRUE(IsLiveBitmap(bitmap.Get())) << "holding its own handle again deleted it";
    HBITMAP released = bitmap.Release();
    EXPECT_FALSE(bitmap);
    bitmap.Reset();
    EXPECT_TRUE(IsLiveBitmap(released));
    EXPECT_TRUE(DeleteObject(released));
    EXPECT_EQ(LiveBitmapCount(), before);
}

// Each kind goes through its own deletion: a DC through DeleteDC, the objects through
// DeleteObject, which then fail on the handle gone.
TEST(Holders, EachKindIsDeletedByItsOwnCall) {
    HDC dc = nullptr;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    {
        OwnedDC heldDC(CreateCompatibleDC(nullptr));
        Owned<HBRUSH> heldBrush(CreateSolidBrush(RGB(1, 2, 3)));
        Owned<HPEN> heldPen(CreatePen(PS_SOLID, 1, RGB(4, 5, 6)));
        dc = heldDC.Get();
        brush = heldBrush.Get();
        pen = heldPen.Get();
        ASSERT_TRUE(heldDC && heldBrush && heldPen);
    }
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(pen));
}

// A bitmap, brush and pen selected in nested scopes: inside, the DC draws with them and the
// bitmap cannot be deleted; after, the DC has its first bitmap, the white brush and the black
// pen back, and the bitmap's holder can delete it.
TEST(Holders, SelectionsPutBackWhatTheyReplaced) {
    const long before = LiveBitmapCount();
    {
        OwnedDC dc(CreateCompatibleDC(nullptr));
        OwnedBitmap bitmap(CreateCompatibleBitmap(dc.Get(), 3, 3));
        Owned<HBRUSH> brush(CreateSolidBrush(RGB(255, 0, 0)));
        Owned<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
        {
            Selection bitmapIn(dc.Get(), bitmap.Get());
            Selection brushIn(dc.Get(), brush.Get());
            Selection penIn(dc.Get(), pen.Get());
            ASSERT_TRUE(bitmapIn && brushIn && penIn);
            EXPECT_EQ(GetDeviceCaps(dc.Get(), HORZRES), 3);
            ASSERT_TRUE(Rectangle(dc.Get(), 0, 0, 3, 3));
            EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(0, 0, 255));
            EXPECT_EQ(GetPixel(dc.Get(), 1, 1), RGB(255, 0, 0));
            EXPECT_FALSE(DeleteObject(bitmap.Get()));
        }
        EXPECT_EQ(GetDeviceCaps(dc.Get(), HORZRES), 1) << "the bitmap stayed selected";
        // The DC's own 1 by 1 bitmap: the outline covers its one pixel in the pen's colour.
        ASSERT_TRUE(Rectangle(dc.Get(), 0, 0, 1, 1));
        EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(0, 0, 0)) << "the pen stayed selected";
        ASSERT_TRUE(Rectangle(dc.Get(), -1, -1, 2, 2));
        EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(255, 255, 255)) << "the brush stayed selected";
        EXPECT_TRUE(IsLiveBitmap(bitmap.Get()));
    }
    EXPECT_EQ(LiveBitmapCount(), before) << "a bitmap still selected could not be deleted";
}

// A bitmap is selected into one DC at a time: the second selection fails, and its end leaves
// the first DC's selection alone.
TEST(Holders, AFailedSelectionPutsNothingBack) {
    OwnedDC first(CreateCompatibleDC(nullptr));
    OwnedDC second(CreateCompatibleDC(nullptr));
    OwnedBitmap bitmap(CreateCompatibleBitmap(nullptr, 2, 2));
    Selection inFirst(first.Get(), bitmap.Get());
    ASSERT_TRUE(inFirst);
    {
        Selection inSecond(second.Get(), bitmap.Get());
        EXPECT_FALSE(inSecond);
    }
    EXPECT_EQ(GetDeviceCaps(first.Get(), HORZRES), 2);
    EXPECT_EQ(GetDeviceCaps(second.Get(), HORZRES), 1);
}

}  // namespace
