/*
 * Samples signed distances at texel centres and turns them into anti-aliased bitmaps, and builds a
 * gradient the same way, texel by texel. The shape functions only measure; the picture functions
 * convert the distance to coverage, which Byte clamps, so raw values outside 0..1 may be passed
 * in. Rounded rectangles, rings and gradients stay in static maps for the life of the program, and
 * calls must come from one thread because the maps have no lock. DistanceBitmap builds a new
 * picture on each call.
 */
#include "engine/ui/Shapes.h"

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace pm::ui {

namespace shape {

using glm::vec2;

float Circle(vec2 p, vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 pa = p - a, ba = b - a;
    // The nearest point of the bar's axis, 0 at a and 1 at b; the clamp makes the ends round. The
    // two points must differ, as their squared distance is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float Box(vec2 p, vec2 centre, vec2 half, float radius) {
    // With half (10, 5) and radius 2, a point 10 right of the centre gives d = (2, -3): length 2,
    // no inner part, minus 2 is 0, exactly on the edge.
    const vec2 d = glm::abs(p - centre) - half + vec2(radius);
    return glm::length(glm::max(d, vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Polygon(vec2 p, const std::vector<vec2>& v) {
    // Distances stay squared until the final root. The list must hold a corner, since v[0] is read
    // at once.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed by a horizontal ray from p flips the sign, the two cases being the two
        // edge directions. An odd count leaves it negative: inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Arc(vec2 p, float radius, float halfWidth, float from, float to) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    // atan2 gives -pi..pi, so the angle is raised by whole turns to reach `from`. For an arc from
    // 170 to 190 degrees, a point at -175 becomes 185 and counts as on it.
    float a = std::atan2(p.y, p.x);
    while (a < from) a += kTurn;
    if (a <= to) return std::abs(glm::length(p) - radius) - halfWidth;
    const vec2 e0(std::cos(from) * radius, std::sin(from) * radius), e1(std::cos(to) * radius, std::sin(to) * radius);
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

}  // namespace shape

namespace {

using glm::vec2;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
glm::u8vec4 Bytes(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

template <class Key>
using Cache = std::map<Key, std::shared_ptr<const Bitmap>>;

// A width x height bitmap of `texel(x, y)`.
template <class Texel>
std::shared_ptr<Bitmap> Raster(int width, int height, Texel texel) {
    auto b = Bitmap::Make(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b->Set(x, y, texel(x, y));
    return b;
}

glm::u8vec4 White(float cover) { return {255, 255, 255, Byte(cover)}; }

}  // namespace

std::shared_ptr<Bitmap> DistanceBitmap(int size, const std::function<float(glm::vec2)>& distance) {
    const float unitsPerTexel = 2.0f / static_cast<float>(size);
    return Raster(size, size, [&](int x, int y) {
        const vec2 p((x + 0.5f) * unitsPerTexel - 1, (y + 0.5f) * unitsPerTexel - 1);
        // Coverage is half on the outline, full half a texel inside and zero half a texel outside.
        return White(0.5f - distance(p) / unitsPerTexel);
    });
}

// Rectangles are drawn in texels round the bitmap's centre, their edge one texel inside so that its
// soft texels fit.
std::shared_ptr<const Bitmap> RoundedRectBitmap(int width, int height, float radius, float rim) {
    static Cache<std::tuple<int, int, float, float>> cache;
    auto& slot = cache[{width, height, radius, rim}];
    if (!slot) {
        const vec2 half(width * 0.5f, height * 0.5f);
        slot = Raster(width, height, [&](int x, int y) {
            const float d = shape::Box(vec2(x + 0.5f, y + 0.5f) - half, {0, 0}, half - vec2(1), radius);
            float shade = 1.0f;
            // Row 0 is the bottom: at height 100 it gets 0.80 and row 50 gets 0.86.
            if (rim > 0 && d < -rim) shade = 0.80f + 0.12f * (static_cast<float>(y) / height);
            return Bytes({shade, shade, shade, 0.5f - d});
        });
    }
    return slot;
}

std::shared_ptr<const Bitmap> RingBitmap(int width, int height, float radius, float thickness) {
    static Cache<std::tuple<int, int, float, float>> cache;
    auto& slot = cache[{width, height, radius, thickness}];
    if (!slot) {
        const vec2 half(width * 0.5f, height * 0.5f);
        slot = Raster(width, height, [&](int x, int y) {
            const vec2 p = vec2(x + 0.5f, y + 0.5f) - half;
            // The box is the stroke's middle line. Thickness 4 insets it by 3, so the outer edge
            // lies one texel inside the bitmap.
            const float d = shape::Box(p, {0, 0}, half - vec2(1 + thickness * 0.5f), radius);
            return White(0.5f - (std::abs(d) - thickness * 0.5f));
        });
    }
    return slot;
}

std::shared_ptr<const Bitmap> GradientBitmap(Color top, Color bottom) {
    static Cache<std::tuple<float, float, float, float, float, float, float, float>> cache;
    auto& slot = cache[{top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}];
    constexpr int kRows = 256;
    if (!slot)
        slot = Raster(2, kRows, [&](int, int y) {
            return Bytes(glm::mix(bottom, top, static_cast<float>(y) / (kRows - 1)));
        });
    return slot;
}

Sprite RoundedRectSprite(float radius, float rim, float pixelsPerUnit) {
    // Radius 12 gives a corner of 14 and a size of 30, leaving two texels between the borders to
    // stretch.
    const int corner = static_cast<int>(std::ceil(radius)) + 2;  // the curve, the rim and the soft edge
    const int size = 2 * corner + 2;
    Sprite sprite{RoundedRectBitmap(size, size, radius, rim)};
    sprite.border = glm::vec4(static_cast<float>(corner));
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

}  // namespace pm::ui
