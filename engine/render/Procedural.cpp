/*
 * Draws gradients, noise, panels, checkers and icons into textures pixel by pixel. Icons and
 * panels are described by functions that are negative inside the shape; 16 samples per pixel count
 * how much of it is covered, and that share becomes the alpha. In these functions std::min joins
 * shapes, std::max with a negated one cuts it out, and subtracting a number thickens a shape by
 * that much on each side. Pixels are set first and Apply() is called once at the end.
 */
#include "engine/render/Procedural.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace pm {
namespace {

glm::u8vec4 ToBytes(glm::vec4 c) { return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Fills a texture from coverage of a signed distance (negative inside), 4x4 samples a pixel.
std::shared_ptr<Texture> FromDistance(int w, int h, const std::string& name, const std::function<float(glm::vec2)>& sdf,
                                      glm::vec4 color) {
    auto t = std::make_shared<Texture>(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both directions. Only
            // the sign of sdf counts, so a shape may return something other than a true distance.
            // With 8 of 16 samples inside, the alpha is halved.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (sdf({x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f}) <= 0.0f) ++inside;
            glm::vec4 c = color;
            c.a *= inside / 16.0f;
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

float Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, so the same cell and seed give the same
    // value on every platform.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, and scales them to 0..1 with both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The nearest point on the line, held between the two ends, which gives strokes round caps.
    // The ends must differ, as their squared distance is the divisor.
    const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * t);
}

float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    // Outside, the positive parts give the distance to the edge or corner; inside, the larger
    // negative part is the distance to the nearest side. With half = (2, 1), an offset of (5, 5)
    // gives d = (3, 4) and 5, and the centre gives -1.
    const glm::vec2 d = glm::abs(p - centre) - half;
    return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f);
}

// Inside a convex or concave polygon: even-odd rule, distance to the nearest edge.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // d holds a squared distance until the return, so the segment distances below are squared to
    // match.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, Segment(p, v[j], v[i]) * Segment(p, v[j], v[i]));
        // Counts edges crossed by a ray towards +X. The first test passes only edges with one end
        // above p.y, so a horizontal edge never reaches the division.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

}  // namespace

std::shared_ptr<Texture> LinearGradientTexture(int w, int h, glm::vec4 top, glm::vec4 bottom, bool horizontal) {
    auto t = std::make_shared<Texture>(w, h, "Gradient");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by one less than the size gives the last pixel the end colour exactly: four
            // rows get 0, 1/3, 2/3 and 1. A single row or column would divide by zero and takes
            // the first colour.
            const float f = horizontal ? (w > 1 ? float(x) / (w - 1) : 0.0f) : (h > 1 ? float(y) / (h - 1) : 0.0f);
            t->SetPixel(x, y, glm::mix(top, bottom, f));
        }
    t->wrap = WrapMode::Clamp;
    t->Apply();
    return t;
}

std::shared_ptr<Texture> RadialGradientTexture(int size, glm::vec4 inner, glm::vec4 outer) {
    auto t = std::make_shared<Texture>(size, size, "Radial");
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, reaching 1 at the middle of each side. Corners lie
            // beyond that, and smoothstep holds them at the outer colour.
            const float d = glm::length(glm::vec2(x + 0.5f - r, y + 0.5f - r)) / r;
            t->SetPixel(x, y, glm::mix(inner, outer, glm::smoothstep(0.0f, 1.0f, d)));
        }
    t->wrap = WrapMode::Clamp;
    t->Apply();
    return t;
}

std::shared_ptr<Texture> NoiseTexture(int size, int cells, int octaves, glm::vec4 dark, glm::vec4 light, uint32_t seed) {
    auto t = std::make_shared<Texture>(size, size, "Noise");
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each octave has twice the cells and half the weight of the one before. `total` sums
            // the weights, 0.875 for three octaves, so dividing by it brings the result back to
            // 0..1; at least one octave is needed.
            float v = 0, amp = 0.5f, total = 0;
            for (int o = 0; o < octaves; ++o) {
                const int n = cells << o;
                const float fx = float(x) / size * n, fy = float(y) / size * n;
                const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
                const float tx = glm::smoothstep(0.0f, 1.0f, fx - x0), ty = glm::smoothstep(0.0f, 1.0f, fy - y0);
                // Cell coordinates wrap at n, so the right and bottom edges blend into the values
                // of the left and top ones and the texture tiles without a seam.
                auto at = [&](int cx, int cy) { return Hash(((cx % n) + n) % n, ((cy % n) + n) % n, seed + o); };
                const float a = glm::mix(at(x0, y0), at(x0 + 1, y0), tx), b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
                v += glm::mix(a, b, ty) * amp;
                total += amp;
                amp *= 0.5f;
            }
            t->SetPixel(x, y, glm::mix(dark, light, v / total));
        }
    t->filter = FilterMode::Trilinear;
    t->Apply();
    return t;
}

std::shared_ptr<Texture> RoundedPanelTexture(int w, int h, float radius, glm::vec4 fill, float borderWidth, glm::vec4 border) {
    // A larger radius would make the inner box's half size negative.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    auto sdf = [=](glm::vec2 p) {
        const glm::vec2 half(w * 0.5f - radius, h * 0.5f - radius);
        // A box shrunk by the radius and grown again on all sides has round corners. For 100x40
        // and radius 10 the inner half size is (40, 10), and the outer corner lies 4.14 outside.
        return Box(p, glm::vec2(w, h) * 0.5f, half) - radius;
    };
    auto t = std::make_shared<Texture>(w, h, "Panel");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int inside = 0, inBorder = 0;
            for (int s = 0; s < 16; ++s) {
                const float d = sdf({x + (s % 4 + 0.5f) / 4.0f, y + (s / 4 + 0.5f) / 4.0f});
                if (d <= 0) {
                    ++inside;
                    if (d > -borderWidth) ++inBorder;
                }
            }
            // Leaves uncovered pixels untouched and keeps the division below from having a zero
            // divisor.
            if (!inside) continue;
            // The border's share is taken from the covered samples alone, so the outline fades
            // through alpha and its colour stays unmixed with the outside. With 8 samples inside
            // and 4 of them in the border, the colour is an even blend at half alpha.
            const glm::vec4 c = glm::mix(fill, border, float(inBorder) / inside);
            t->SetPixel(x, y, glm::vec4(glm::vec3(c), c.a * inside / 16.0f));
        }
    t->wrap = WrapMode::Clamp;
    t->Apply();
    return t;
}

std::shared_ptr<Texture> CheckerTexture(int size, int cell, glm::vec4 a, glm::vec4 b) {
    auto t = std::make_shared<Texture>(size, size, "Checker");
    // Converted once, not for each pixel. The squares alternate with the parity of the cell sum:
    // with cell = 2, pixel (2, 1) is in cell (1, 0) and gets b.
    const glm::u8vec4 ca = ToBytes(a), cb = ToBytes(b);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? cb : ca);
    t->filter = FilterMode::Point;
    t->Apply();
    return t;
}

std::string IconName(Icon icon) {
    // Indexed by the enum's value, so the order must match Icon's.
    static const char* names[] = {"Play", "Pause", "Close", "Check", "Lock", "Star", "Coin", "Arrow", "Gear", "Sound", "Home", "Retry"};
    return names[static_cast<int>(icon)];
}

std::shared_ptr<Texture> IconTexture(Icon icon, int size) {
    const float s = static_cast<float>(size);
    const float stroke = s * 0.09f;
    // Shapes in a unit square (y down, as stored), scaled to the size.
    auto u = [s](float x, float y) { return glm::vec2(x * s, y * s); };
    // Each case sets the shape that FromDistance samples afterwards. A new icon needs a case here
    // and a name in IconName, as calling an empty std::function throws.
    std::function<float(glm::vec2)> sdf;
    switch (icon) {
    case Icon::Play:
        sdf = [=](glm::vec2 p) { return Polygon(p, {u(0.3f, 0.2f), u(0.8f, 0.5f), u(0.3f, 0.8f)}); };
        break;
    case Icon::Pause:
        sdf = [=](glm::vec2 p) { return std::min(Box(p, u(0.35f, 0.5f), u(0.09f, 0.3f)), Box(p, u(0.65f, 0.5f), u(0.09f, 0.3f))); };
        break;
    case Icon::Close:
        sdf = [=](glm::vec2 p) {
            // Stroke is half the bar's width: at size 100 each bar is 18 pixels wide.
            return std::min(Segment(p, u(0.25f, 0.25f), u(0.75f, 0.75f)), Segment(p, u(0.75f, 0.25f), u(0.25f, 0.75f))) - stroke;
        };
        break;
    case Icon::Check:
        sdf = [=](glm::vec2 p) {
            return std::min(Segment(p, u(0.2f, 0.52f), u(0.42f, 0.74f)), Segment(p, u(0.42f, 0.74f), u(0.8f, 0.28f))) - stroke;
        };
        break;
    case Icon::Lock:
        sdf = [=](glm::vec2 p) {
            const float body = Box(p, u(0.5f, 0.66f), u(0.27f, 0.2f));
            const float ring = std::abs(glm::length(p - u(0.5f, 0.42f)) - s * 0.17f) - stroke * 0.7f;
            // The ring counts in the upper half only; elsewhere 1e9 stands for far outside, so min
            // picks the body.
            return std::min(body, p.y < s * 0.5f ? ring : 1e9f);
        };
        break;
    case Icon::Star:
        sdf = [=](glm::vec2 p) {
            std::vector<glm::vec2> v;
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart, starting straight up because y points down; even
                // ones are tips, odd ones the notches between them.
                const float a = -glm::half_pi<float>() + i * glm::pi<float>() / 5.0f;
                const float r = (i % 2 ? 0.19f : 0.42f);
                v.push_back(u(0.5f + r * std::cos(a), 0.53f + r * std::sin(a)));
            }
            return Polygon(p, v);
        };
        break;
    case Icon::Coin:
        sdf = [=](glm::vec2 p) {
            const float d = glm::length(p - u(0.5f, 0.5f));
            const float disc = d - s * 0.4f;
            const float groove = std::abs(d - s * 0.3f) - stroke * 0.35f;
            // Cuts a ring out of the disc. At size 100 the disc has radius 40 and the groove runs
            // from 26.85 to 33.15.
            return std::max(disc, -groove);
        };
        break;
    case Icon::Arrow:
        sdf = [=](glm::vec2 p) {
            return std::min(Box(p, u(0.4f, 0.5f), u(0.22f, 0.08f)), Polygon(p, {u(0.55f, 0.25f), u(0.85f, 0.5f), u(0.55f, 0.75f)}));
        };
        break;
    case Icon::Gear:
        sdf = [=](glm::vec2 p) {
            const glm::vec2 d = p - u(0.5f, 0.5f);
            const float a = std::atan2(d.y, d.x);
            // The cosine is positive in eight stretches of a full turn, which gives eight teeth
            // reaching 0.37 of the size, with 0.3 between them. The max below cuts the hole.
            const float r = s * (0.3f + 0.07f * (std::cos(a * 8.0f) > 0 ? 1.0f : 0.0f));
            return std::max(glm::length(d) - r, -(glm::length(d) - s * 0.12f));
        };
        break;
    case Icon::Sound:
        sdf = [=](glm::vec2 p) {
            const float speaker = Polygon(p, {u(0.15f, 0.4f), u(0.3f, 0.4f), u(0.5f, 0.2f), u(0.5f, 0.8f), u(0.3f, 0.6f), u(0.15f, 0.6f)});
            const glm::vec2 d = p - u(0.5f, 0.5f);
            // Keeps the part of a circle that lies in a wedge opening to the right, which leaves
            // an arc beside the speaker.
            const float wave = d.x > 0 && std::abs(d.y) < d.x * 1.2f ? std::abs(glm::length(d) - s * 0.25f) - stroke * 0.5f : 1e9f;
            return std::min(speaker, wave);
        };
        break;
    case Icon::Home:
        sdf = [=](glm::vec2 p) {
            return std::min(Polygon(p, {u(0.5f, 0.15f), u(0.88f, 0.5f), u(0.12f, 0.5f)}), Box(p, u(0.5f, 0.66f), u(0.26f, 0.18f)));
        };
        break;
    case Icon::Retry:
        sdf = [=](glm::vec2 p) {
            const glm::vec2 d = p - u(0.5f, 0.5f);
            const float ring = std::abs(glm::length(d) - s * 0.28f) - stroke * 0.6f;
            // Opens the ring at the upper right, where the arrow head sits. A thin sliver near the
            // horizontal stays part of the ring.
            const bool gap = d.x > 0 && d.y < 0 && -d.y > d.x * 0.2f;
            const float head = Polygon(p, {u(0.55f, 0.08f), u(0.8f, 0.22f), u(0.55f, 0.36f)});
            return std::min(gap ? 1e9f : ring, head);
        };
        break;
    }
    // The colour is white throughout and the shape is in the alpha alone.
    auto t = FromDistance(size, size, "Icon " + IconName(icon), sdf, glm::vec4(1.0f));
    t->wrap = WrapMode::Clamp;
    return t;
}

Sprite IconSprite(Icon icon, int size, float pixelsPerUnit) { return Sprite::Create(IconTexture(icon, size), pixelsPerUnit); }

}  // namespace pm
