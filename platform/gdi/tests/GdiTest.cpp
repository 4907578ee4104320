#include "gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC with its own bitmap, released at the end of the test.
class Surface {
public:
    Surface(int width, int height)
        : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateCompatibleBitmap(m_dc, width, height)) {
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Surface() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC dc() const { return m_dc; }
    void Fill(COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        HPEN pen = CreatePen(PS_SOLID, 0, color);
        HBRUSH oldBrush = SelectObject(m_dc, brush);
        HPEN oldPen = SelectObject(m_dc, pen);
        BITMAP info;
        GetObject(m_bitmap, &info);
        Rectangle(m_dc, 0, 0, info.bmWidth, info.bmHeight);
        SelectObject(m_dc, oldBrush);
        SelectObject(m_dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    // Rows of the bitmap as text: one character per pixel from `legend`.
    std::vector<std::string> Rows(const std::vector<std::pair<COLORREF, char>>& legend) const {
        BITMAP info;
        GetObject(m_bitmap, &info);
        std::vector<std::string> rows;
        for (int y = 0; y < info.bmHeight; ++y) {
            std::string row;
            for (int x = 0; x < info.bmWidth; ++x) {
                const COLORREF pixel = GetPixel(m_dc, x, y);
                char c = '?';
                for (const auto& [color, letter] : legend) {
                    if (color == pixel)
                        c = letter;
                }
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HBITMAP m_old;
};

const std::vector<std::pair<COLORREF, char>> kLegend{
    {kWhite, 'W'}, {kBlack, '.'}, {kRed, 'R'}, {kBlue, 'B'}, {RGB(255, 0, 255), 'M'}};

TEST(Gdi, NewBitmapIsBlackAndGetPixelIsInvalidOutside) {
    Surface s(3, 2);
    EXPECT_EQ(s.Rows(kLegend), (std::vector<std::string>{"...", "..."}));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) {
        EXPECT_EQ(GetPixel(s.dc(), x, y), CLR_INVALID) << x << "," << y;
    }
}

TEST(Gdi, RectangleFillsWithBrushAndOutlinesWithPenInside) {
    Surface s(6, 5);
    s.Fill(kWhite);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH oldBrush = SelectObject(s.dc(), brush);
    HPEN oldPen = SelectObject(s.dc(), pen);
    ASSERT_TRUE(Rectangle(s.dc(), 1, 1, 5, 5));
    EXPECT_EQ(s.Rows(kLegend), (std::vector<std::string>{
                                   "WWWWWW",
                                   "WRRRRW",
                                   "WRBBRW",
                                   "WRBBRW",
                                   "WRRRRW",
                               }));
    SelectObject(s.dc(), oldBrush);
    SelectObject(s.dc(), oldPen);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Gdi, RasterOperationsCombineSourceAndTarget) {
    struct Case {
        DWORD rop;
        COLORREF target;
        COLORREF source;
        COLORREF expected;
    };
    const Case cases[] = {
        {SRCCOPY, kRed, kBlue, kBlue},
        {SRCPAINT, kRed, kBlue, RGB(255, 0, 255)},
        {SRCPAINT, RGB(0x12, 0x34, 0x56), kBlack, RGB(0x12, 0x34, 0x56)},
        {SRCAND, RGB(255, 0, 255), kBlue, kBlue},
        {SRCAND, kWhite, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
        {SRCAND, kRed, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        Surface target(2, 2);
        Surface source(2, 2);
        target.Fill(c.target);
        source.Fill(c.source);
        ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 2, 2, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(GetPixel(target.dc(), 1, 1), c.expected) << std::hex << c.rop;
    }
}

TEST(Gdi, UnknownRasterOperationFails) {
    Surface a(1, 1);
    Surface b(1, 1);
    EXPECT_FALSE(BitBlt(a.dc(), 0, 0, 1, 1, b.dc(), 0, 0, 0x00660046));
}

TEST(Gdi, StretchBltTakesTheNearestPixelOfTheWholeSource) {
    Surface source(2, 2);
    SetPixel(source.dc(), 0, 0, kRed);
    SetPixel(source.dc(), 1, 0, kBlue);
    SetPixel(source.dc(), 0, 1, kWhite);
    // (1, 1) stays black.
    struct Case {
        int width;
        int height;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {4, 4, {"RRBB", "RRBB", "WW..", "WW.."}},
        {3, 2, {"RRB", "WW."}},
        {1, 1, {"R"}},
        {4, 1, {"RRBB"}},
    };
    for (const Case& c : cases) {
        Surface target(c.width, c.height);
        ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, c.width, c.height, source.dc(), 0, 0, 2, 2, SRCCOPY));
        EXPECT_EQ(target.Rows(kLegend), c.rows) << c.width << "x" << c.height;
    }
}

TEST(Gdi, StretchBltShrinksAndClipsAtTheTargetEdges) {
    Surface source(4, 4);
    source.Fill(kWhite);
    SetPixel(source.dc(), 0, 0, kRed);
    SetPixel(source.dc(), 2, 2, kBlue);
    Surface target(3, 3);
    target.Fill(kBlack);
    // Half size, placed one pixel right and down: the source's (0,0) and (2,2) land on (1,1)
    // and (2,2); the column and row beyond the target are dropped.
    ASSERT_TRUE(StretchBlt(target.dc(), 1, 1, 2, 2, source.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(target.Rows(kLegend), (std::vector<std::string>{"...", ".RW", ".WB"}));
    ASSERT_TRUE(StretchBlt(target.dc(), -1, -1, 2, 2, source.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(GetPixel(target.dc(), 0, 0), kBlue);
}

TEST(Gdi, EmptyAndNegativeSizes) {
    Surface a(2, 2);
    Surface b(2, 2);
    EXPECT_TRUE(StretchBlt(a.dc(), 0, 0, 0, 0, b.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_FALSE(StretchBlt(a.dc(), 0, 0, -2, 2, b.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
    HBITMAP empty = CreateCompatibleBitmap(nullptr, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(DeleteObject(empty));
}

TEST(Gdi, SelectedObjectsCannotBeDeletedAndStaleHandlesFail) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDiscardableBitmap(dc, 2, 2);
    HBITMAP old = SelectObject(dc, bitmap);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    // A bitmap is selected into one DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    EXPECT_EQ(SelectObject(dc, old), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(other));
}

TEST(Gdi, DeletingADcReleasesItsBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 1, 1);
    SelectObject(dc, bitmap);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
}

// Only bitmaps with pixels of their own count: not a DC's first bitmap, not a caller's buffer,
// not a failed creation; a deletion that fails leaves the count.
TEST(Gdi, LiveBitmapCountFollowsCreationAndDeletion) {
    const long before = LiveBitmapCount();
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<std::uint32_t> buffer(4, 0xFF000000u);
    HDC over = CreateDCOverBuffer(buffer.data(), 2, 2, 2);
    EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 1), nullptr);
    EXPECT_EQ(LiveBitmapCount(), before);
    HBITMAP compatible = CreateCompatibleBitmap(dc, 3, 3);
    HBITMAP discardable = CreateDiscardableBitmap(dc, 0, 0);
    EXPECT_EQ(LiveBitmapCount(), before + 2);
    HBITMAP old = SelectObject(dc, compatible);
    EXPECT_FALSE(DeleteObject(compatible));
    EXPECT_EQ(LiveBitmapCount(), before + 2) << "a selected bitmap was counted as deleted";
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(compatible));
    EXPECT_FALSE(DeleteObject(compatible));
    EXPECT_TRUE(DeleteObject(discardable));
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DeleteDC(over));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(LiveBitmapCount(), before);
}

TEST(Gdi, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {96, 2540, 2540, 96}, {96, 2275, 2540, 86},   {96, 2725, 2540, 103}, {5, 1, 2, 3},
        {-5, 1, 2, -3},       {5, -1, 2, -3},         {7, 1, 3, 2},          {8, 1, 3, 3},
        {1, 1, 0, -1},        {0x7FFFFFFF, 2, 1, -1}, {-6, 1, -4, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    }
}

TEST(Gdi, LogicalPixelsFollowTheSetting) {
    HDC screen = GetDC(nullptr);
    unsetenv("PAV_LOGPIXELS");
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    setenv("PAV_LOGPIXELS", "120", 1);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    setenv("PAV_LOGPIXELS", "lots", 1);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    unsetenv("PAV_LOGPIXELS");
    ReleaseDC(nullptr, screen);
}

TEST(Gdi, HostSeesAndProvidesPixelBuffers) {
    std::vector<std::uint32_t> buffer(3 * 2, 0xFF000000u);
    HDC dc = CreateDCOverBuffer(buffer.data(), 2, 2, 3);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 1, 1, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(buffer[4], 0xFF112233u);  // row 1 starts at the stride
    const PixelBuffer view = GetDCPixels(dc);
    EXPECT_EQ(view.pixels, buffer.data());
    EXPECT_EQ(view.width, 2);
    EXPECT_EQ(view.stride, 3);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(buffer[4], 0xFF112233u);
}

}  // namespace
