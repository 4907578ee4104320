#include "DieArtist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

struct Vec {
    double x;
    double y;
};

Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

double segmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    const Vec d = p - (a + ab * t);
    return std::sqrt(dot(d, d));
}

// A convex polygon (clockwise on screen) with its corners rounded: the polygon shrunk by the
// radius, grown back by it. Signed distance is negative inside.
class RoundedPolygon {
public:
    RoundedPolygon(std::span<const Vec> corners, double radius) : m_radius(radius) {
        const std::size_t n = corners.size();
        std::vector<Vec> normals;
        std::vector<double> offsets;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec e = corners[(i + 1) % n] - corners[i];
            const double len = std::sqrt(dot(e, e));
            const Vec normal{e.y / len, -e.x / len};  // outward for clockwise on screen
            normals.push_back(normal);
            offsets.push_back(dot(normal, corners[i]) - radius);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t prev = (i + n - 1) % n;
            m_inner.push_back(intersect(normals[prev], offsets[prev], normals[i], offsets[i]));
        }
        m_normals = normals;
        m_offsets = offsets;
    }

    double signedDistance(Vec p) const {
        double depth = -1e9;
        for (std::size_t i = 0; i < m_normals.size(); ++i) {
            depth = std::max(depth, dot(m_normals[i], p) - m_offsets[i]);
        }
        if (depth <= 0) {
            return depth - m_radius;
        }
        double best = 1e9;
        for (std::size_t i = 0; i < m_inner.size(); ++i) {
            best = std::min(best, segmentDistance(p, m_inner[i], m_inner[(i + 1) % m_inner.size()]));
        }
        return best - m_radius;
    }

private:
    static Vec intersect(Vec n1, double c1, Vec n2, double c2) {
        const double det = cross(n1, n2);
        return {(c1 * n2.y - c2 * n1.y) / det, (n1.x * c2 - n2.x * c1) / det};
    }

    double m_radius;
    std::vector<Vec> m_normals;
    std::vector<double> m_offsets;
    std::vector<Vec> m_inner;
};

// Pixel (x, y) is the unit square centred on (x, y). The silhouette's sides lie on pixel
// borders so that columns 0 and 85 belong to the die.
constexpr std::array<Vec, 6> kSilhouette{{
    {42.75, -3.0},
    {85.5, 23.5},
    {85.5, 78.5},
    {42.75, 107.0},
    {-0.5, 78.5},
    {-0.5, 23.5},
}};
constexpr double kCornerRadius = 4.0;
constexpr double kOutlineWidth = 2.0;

constexpr Vec kUpperLeft{0, 25};
constexpr Vec kUpperRight{85, 25};
constexpr Vec kFront{42, 46};
constexpr Vec kFrontBottom{43, 101};

struct Pip {
    double x;
    double y;
};

enum class PipShape { Top, Side };

struct FacePips {
    std::vector<Pip> top;
    std::vector<Pip> left;
    std::vector<Pip> right;
};

const std::array<FacePips, 6>& facePips() {
    static const std::array<FacePips, 6> pips{{
        {{{41, 20}}, {{33, 54}, {21, 62}, {9, 70}}, {{76, 41}, {52, 53}, {64, 61}, {76, 69}, {52, 81}}},
        {{{41, 10}, {41, 34}}, {{18, 62}}, {{76, 43}, {52, 55}, {76, 71}, {52, 83}}},
        {{{41, 10}, {41, 22}, {41, 34}},
         {{33, 54}, {9, 70}},
         {{76, 41}, {52, 54}, {76, 55}, {52, 68}, {76, 69}, {52, 82}}},
        {{{41, 10}, {18, 22}, {64, 22}, {41, 34}},
         {{9, 42}, {33, 54}, {9, 57}, {33, 69}, {9, 72}, {33, 84}},
         {{76, 42}, {52, 82}}},
        {{{41, 10}, {18, 22}, {41, 22}, {64, 22}, {41, 34}},
         {{9, 42}, {33, 54}, {9, 72}, {33, 84}},
         {{66, 62}}},
        {{{41, 8}, {53, 16}, {17, 22}, {66, 22}, {29, 28}, {42, 36}},
         {{9, 42}, {33, 54}, {20, 62}, {9, 72}, {33, 84}},
         {{76, 39}, {66, 62}, {54, 85}}},
    }};
    return pips;
}

bool insidePip(Vec p, const Pip& pip, PipShape shape) {
    // Top pips are horizontal ovals of about 15 by 8, side pips upright ones of about 10 by 12;
    // a little smaller than that keeps neighbours and edges from touching.
    const double a = shape == PipShape::Top ? 6.5 : 4.6;
    const double b = shape == PipShape::Top ? 3.7 : 5.6;
    const double dx = (p.x - pip.x) / a;
    const double dy = (p.y - pip.y) / b;
    return dx * dx + dy * dy <= 1.0;
}

bool onEdge(Vec p) {
    const double half = kOutlineWidth / 2;
    return segmentDistance(p, kUpperLeft, kFront) <= half ||
           segmentDistance(p, kFront, kUpperRight) <= half ||
           segmentDistance(p, kFront, kFrontBottom) <= half;
}

bool isBlack(Vec p, double distance, const FacePips& pips) {
    if (distance > -kOutlineWidth || onEdge(p)) {
        return true;
    }
    const auto any = [&](const std::vector<Pip>& list, PipShape shape) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Pip& pip) { return insidePip(p, pip, shape); });
    };
    return any(pips.top, PipShape::Top) || any(pips.left, PipShape::Side) || any(pips.right, PipShape::Side);
}

// A pixel of the quartered image is dark when enough of its 4 by 4 source block is: thin
// lines survive, white areas stay white.
bool darkBlock(const IndexedBitmap& image, int x, int y) {
    int black = 0;
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            const int px = std::min(x + dx, image.width() - 1);
            const int py = std::min(y + dy, image.height() - 1);
            black += image.at(px, py) == IndexedBitmap::Black ? 1 : 0;
        }
    }
    return black >= 6;
}

const RoundedPolygon& silhouette() {
    static const RoundedPolygon shape(kSilhouette, kCornerRadius);
    return shape;
}

}  // namespace

IndexedBitmap DieArtist::face(int value) {
    const FacePips& pips = facePips()[static_cast<std::size_t>(std::clamp(value, 1, 6) - 1)];
    IndexedBitmap image(Width, Height, IndexedBitmap::White);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Vec p{static_cast<double>(x), static_cast<double>(y)};
            const double distance = silhouette().signedDistance(p);
            if (distance <= 0 && isBlack(p, distance, pips)) {
                image.set(x, y, IndexedBitmap::Black);
            }
        }
    }
    return image;
}

IndexedBitmap DieArtist::mask() {
    IndexedBitmap image(Width, Height, IndexedBitmap::Black);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (silhouette().signedDistance({static_cast<double>(x), static_cast<double>(y)}) <= 0) {
                image.set(x, y, IndexedBitmap::White);
            }
        }
    }
    return image;
}

namespace {

// Draws a pixel map: '#' black, '.' white, anything else left as it is.
void paintMap(IndexedBitmap& target, int left, int top, std::span<const char* const> rows) {
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (int x = 0; rows[y][x] != '\0'; ++x) {
            const char c = rows[y][x];
            if (c == '#' || c == '.') {
                target.set(left + x, top + static_cast<int>(y),
                           c == '#' ? IndexedBitmap::Black : IndexedBitmap::White);
            }
        }
    }
}

}  // namespace

IndexedBitmap DieArtist::toolbox() {
    // A die showing five, its corners rounded.
    static constexpr std::array<const char*, 13> rows{{
        " ############ ",
        "#............#",
        "#.##......##.#",
        "#.##......##.#",
        "#............#",
        "#............#",
        "#.....##.....#",
        "#.....##.....#",
        "#............#",
        "#.##......##.#",
        "#.##......##.#",
        "#............#",
        " ############ ",
    }};
    IndexedBitmap image(16, 15, IndexedBitmap::LightGrey);
    paintMap(image, 1, 1, rows);
    return image;
}

IndexedBitmap DieArtist::icon() {
    // Our logo: a die on a blue tile with a yellow border.
    constexpr std::uint8_t blue = 12;
    constexpr std::uint8_t yellow = 11;
    IndexedBitmap image(32, 32, IndexedBitmap::LightGrey);
    for (int y = 1; y < 31; ++y) {
        for (int x = 1; x < 31; ++x) {
            const bool border = x < 3 || y < 3 || x > 28 || y > 28;
            image.set(x, y, border ? yellow : blue);
        }
    }
    // The six-face die, quartered in each direction, at the tile's centre.
    const IndexedBitmap die = face(6);
    const IndexedBitmap silhouetteMask = mask();
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 21; ++x) {
            const int sx = x * 4;
            const int sy = y * 4;
            if (silhouetteMask.at(std::min(sx + 2, Width - 1), std::min(sy + 2, Height - 1)) !=
                IndexedBitmap::Black) {
                image.set(5 + x, 4 + y, darkBlock(die, sx, sy) ? IndexedBitmap::Black : IndexedBitmap::White);
            }
        }
    }
    return image;
}
