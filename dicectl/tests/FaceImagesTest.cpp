// The generated built-in images: sizes, colours, the mask covering the die, and the pips that a
// reader of each face would count.
#include "gdi/Bmp.h"
#include "gdi/Gdi.h"
#include "gdi/Holders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int W = 86;
constexpr int H = 103;

// A bitmap read back through the platform's own loader, as the control reads it.
class Image {
public:
    explicit Image(const std::string& file)
        : m_bitmap(LoadBitmapFromFile(FacesFolder() + "/" + file)),
          m_dc(CreateCompatibleDC(nullptr)),
          m_selected(m_dc.Get(), m_bitmap.Get()) {}

    bool loaded() const { return static_cast<bool>(m_bitmap); }
    SIZE size() const {
        BITMAP info;
        GetObject(m_bitmap.Get(), &info);
        return {info.bmWidth, info.bmHeight};
    }
    COLORREF at(int x, int y) const { return GetPixel(m_dc.Get(), x, y); }
    bool black(int x, int y) const { return at(x, y) == RGB(0, 0, 0); }

private:
    static std::string FacesFolder() {
        const char* folder = std::getenv("PAV_FACES_DIR");
        return folder ? folder : ".";
    }

    gdi::OwnedBitmap m_bitmap;
    gdi::OwnedDC m_dc;
    gdi::Selection<HBITMAP> m_selected;
};

struct Counts {
    int top;
    int left;
    int right;
};

enum class Shade { White, Black };

// Connected areas of one colour: 4-neighbours for white areas and 8-neighbours for black ones,
// so that a black outline closes the white areas it surrounds.
std::vector<int> label(const Image& face, const Image& mask, Shade shade, int* count) {
    const bool wantBlack = shade == Shade::Black;
    std::vector<int> labels(W * H, -1);
    *count = 0;
    const auto wanted = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < W && y < H && !mask.black(x, y) && face.black(x, y) == wantBlack;
    };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!wanted(x, y) || labels[y * W + x] >= 0) {
                continue;
            }
            std::vector<std::pair<int, int>> stack{{x, y}};
            labels[y * W + x] = *count;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const bool diagonal = dx != 0 && dy != 0;
                        if ((dx == 0 && dy == 0) || (diagonal && !wantBlack)) {
                            continue;
                        }
                        const int nx = cx + dx;
                        const int ny = cy + dy;
                        if (wanted(nx, ny) && labels[ny * W + nx] < 0) {
                            labels[ny * W + nx] = *count;
                            stack.push_back({nx, ny});
                        }
                    }
                }
            }
            ++*count;
        }
    }
    return labels;
}

// Pips are the black areas that do not reach the silhouette's edge; each is counted for the
// white face area just above its topmost pixel. The three face areas are told apart by their
// place: the top face is highest, the left face lies left of the right face.
Counts countPips(const Image& face, const Image& mask) {
    int whiteCount = 0;
    int blackCount = 0;
    const auto white = label(face, mask, Shade::White, &whiteCount);
    const auto black = label(face, mask, Shade::Black, &blackCount);
    std::vector<double> sumX(whiteCount), sumY(whiteCount), area(whiteCount);
    for (int i = 0; i < W * H; ++i) {
        if (white[i] >= 0) {
            sumX[white[i]] += i % W;
            sumY[white[i]] += i / W;
            area[white[i]] += 1;
        }
    }
    EXPECT_EQ(whiteCount, 3) << "a face image has three white face areas";
    if (whiteCount != 3) {
        return {-1, -1, -1};
    }
    std::array<int, 3> order{0, 1, 2};
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return sumY[a] / area[a] < sumY[b] / area[b]; });
    const int top = order[0];
    const int left = sumX[order[1]] / area[order[1]] < sumX[order[2]] / area[order[2]] ? order[1] : order[2];
    std::vector<bool> touchesEdge(blackCount, false);
    std::vector<int> topPixel(blackCount, -1);
    for (int i = 0; i < W * H; ++i) {
        if (black[i] < 0) {
            continue;
        }
        const int x = i % W;
        const int y = i / W;
        const bool edge = x == 0 || y == 0 || x == W - 1 || y == H - 1 || mask.black(x - 1, y) ||
                          mask.black(x + 1, y) || mask.black(x, y - 1) || mask.black(x, y + 1);
        touchesEdge[black[i]] = touchesEdge[black[i]] || edge;
        if (topPixel[black[i]] < 0) {
            topPixel[black[i]] = i;
        }
    }
    Counts counts{0, 0, 0};
    for (int b = 0; b < blackCount; ++b) {
        if (touchesEdge[b]) {
            continue;
        }
        const int above = white[topPixel[b] - W];
        (above == top ? counts.top : above == left ? counts.left : counts.right) += 1;
    }
    return counts;
}

TEST(FaceImages, FacesAndMaskAreBlackAndWhiteAtTheFaceSize) {
    const std::array<std::string, 7> files{"face1.bmp", "face2.bmp", "face3.bmp", "face4.bmp",
                                           "face5.bmp", "face6.bmp", "mask.bmp"};
    for (const auto& file : files) {
        const Image image(file);
        ASSERT_TRUE(image.loaded()) << file;
        EXPECT_EQ(image.size(), (SIZE{W, H})) << file;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const COLORREF c = image.at(x, y);
                ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << file << " at " << x << "," << y;
            }
        }
    }
}

TEST(FaceImages, MaskCoversTheDrawnDieAndNothingElse) {
    const Image mask("mask.bmp");
    ASSERT_TRUE(mask.loaded());
    // The silhouette: narrow at the top and bottom rows, full width in the middle, background
    // in the four corners.
    EXPECT_FALSE(mask.black(43, 0));
    EXPECT_FALSE(mask.black(43, 102));
    for (int y = 27; y <= 72; ++y) {
        EXPECT_FALSE(mask.black(0, y) || mask.black(85, y)) << "row " << y;
    }
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {85, 0}, {0, 102}, {85, 102}}}) {
        EXPECT_TRUE(mask.black(x, y)) << x << "," << y;
    }
    for (int value = 1; value <= 6; ++value) {
        const Image face("face" + std::to_string(value) + ".bmp");
        ASSERT_TRUE(face.loaded());
        int blackOutside = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                blackOutside += mask.black(x, y) && face.black(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(blackOutside, 0) << "face " << value << " draws outside the mask";
    }
}

TEST(FaceImages, PipsOnEachFaceMatchTheDie) {
    // Top face, left side, right side.
    const std::array<Counts, 6> expected{{{1, 3, 5}, {2, 1, 4}, {3, 2, 6}, {4, 6, 2}, {5, 4, 1}, {6, 5, 3}}};
    const Image mask("mask.bmp");
    ASSERT_TRUE(mask.loaded());
    for (int value = 1; value <= 6; ++value) {
        const Image face("face" + std::to_string(value) + ".bmp");
        ASSERT_TRUE(face.loaded());
        const Counts got = countPips(face, mask);
        const Counts want = expected[value - 1];
        EXPECT_EQ(got.top, want.top) << "top of face " << value;
        EXPECT_EQ(got.left, want.left) << "left side of face " << value;
        EXPECT_EQ(got.right, want.right) << "right side of face " << value;
    }
}

TEST(FaceImages, ToolboxImageIsASmallDieOnLightGrey) {
    const Image toolbox("toolbox.bmp");
    ASSERT_TRUE(toolbox.loaded());
    EXPECT_EQ(toolbox.size(), (SIZE{16, 15}));
    int black = 0;
    int white = 0;
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 16; ++x) {
            const COLORREF c = toolbox.at(x, y);
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255) || c == RGB(0xC0, 0xC0, 0xC0));
            black += c == RGB(0, 0, 0) ? 1 : 0;
            white += c == RGB(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_EQ(toolbox.at(0, 0), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
}

}  // namespace
