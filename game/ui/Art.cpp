/*
 * Draws the game's icons and panel shapes in code. IconDistance describes an icon as a signed
 * distance, negative inside and positive outside, made of simple shapes that Union joins and Cut
 * takes away. IconBitmap has ui::DistanceBitmap turn that function into pixels and caches the
 * result, while IconSprite and SpriteOf wrap bitmaps for images. RoundedPanelSprite takes its
 * shape straight from the engine and does not use the icon cache.
 */
#include "game/ui/Art.h"

#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Shapes.h"

namespace pm::game::uikit {

namespace {

using glm::vec2;
using namespace ui::shape;
constexpr float kPi = std::numbers::pi_v<float>;

// Each icon is a signed distance over -1..1 on both axes, y up.
// A diagonal bar across `base` with a clear gap around it: the "off" look of a toggle.
float Slashed(vec2 p, float base) {
    float slash = Segment(p, {-0.72f, 0.72f}, {0.72f, -0.72f}, 0.075f);
    // Subtracting 0.09 grows the bar, so the base is cleared out to 0.075 + 0.09 = 0.165 from the
    // bar's centre line. The cut comes before the bar is joined, or it would remove the bar too.
    return Union(Cut(base, slash - 0.09f), slash);
}

float Speaker(vec2 p) { return Polygon(p, {{-0.75f, -0.25f}, {-0.75f, 0.25f}, {-0.45f, 0.25f}, {-0.05f, 0.6f}, {-0.05f, -0.6f}, {-0.45f, -0.25f}}); }
float Note(vec2 p) {
    float d = Union(Circle(p, {-0.42f, -0.45f}, 0.2f), Circle(p, {0.38f, -0.3f}, 0.2f));
    d = Union(d, Segment(p, {-0.25f, -0.45f}, {-0.25f, 0.55f}, 0.06f));
    d = Union(d, Segment(p, {0.55f, -0.3f}, {0.55f, 0.7f}, 0.06f));
    return Union(d, Segment(p, {-0.25f, 0.55f}, {0.55f, 0.7f}, 0.1f));
}
float Phone(vec2 p) {
    float d = Cut(Box(p, {0, 0}, {0.28f, 0.55f}, 0.08f), Box(p, {0, 0.02f}, {0.19f, 0.4f}, 0.02f));
    for (float s : {-1.0f, 1.0f}) {
        // Angles run counterclockwise in radians from the right, so the right-hand waves centre on
        // 0 and the left-hand ones on pi.
        d = Union(d, Arc(p - vec2(s * 0.12f, 0), 0.48f, 0.045f, s > 0 ? -0.45f : kPi - 0.45f, s > 0 ? 0.45f : kPi + 0.45f));
        d = Union(d, Arc(p - vec2(s * 0.12f, 0), 0.68f, 0.045f, s > 0 ? -0.4f : kPi - 0.4f, s > 0 ? 0.4f : kPi + 0.4f));
    }
    return d;
}
std::vector<vec2> StarPoints(float outer, float inner) {
    std::vector<vec2> v;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, the first straight up; even ones are the tips and odd ones
        // the notches.
        float a = kPi / 2 + i * kPi / 5;
        float r = i % 2 ? inner : outer;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

float IconDistance(Icon icon, vec2 p) {
    switch (icon) {
        case Icon::Play: return Polygon(p, {{-0.4f, -0.6f}, {-0.4f, 0.6f}, {0.62f, 0}});
        case Icon::Garage: {
            float house = Polygon(p, {{-0.75f, 0.1f}, {0, 0.72f}, {0.75f, 0.1f}, {0.6f, 0.1f}, {0.6f, -0.7f}, {-0.6f, -0.7f}, {-0.6f, 0.1f}});
            float door = Box(p, {0, -0.32f}, {0.36f, 0.4f});
            // The door reaches down to -0.32 - 0.4 = -0.72, past the wall's foot at -0.7, so no
            // sliver of wall is left under it.
            float d = Cut(house, door);
            for (float y : {-0.2f, -0.42f, -0.64f}) d = Union(d, Box(p, {0, y}, {0.34f, 0.05f}));
            return d;
        }
        case Icon::Gear: {
            float d = Circle(p, {0, 0}, 0.52f);
            for (int i = 0; i < 8; ++i) {
                float a = i * kPi / 4;
                // Turning the point by -a has the same effect as turning the tooth by a. Each
                // tooth spans 0.46 to 0.78 from the centre, so its root is sunk in the disc of
                // radius 0.52.
                vec2 q(std::cos(a) * p.x + std::sin(a) * p.y, -std::sin(a) * p.x + std::cos(a) * p.y);
                d = Union(d, Box(q, {0.62f, 0}, {0.16f, 0.13f}, 0.03f));
            }
            return Cut(d, Circle(p, {0, 0}, 0.22f));
        }
        case Icon::Star: return Polygon(p, StarPoints(0.8f, 0.36f));
        case Icon::Cross: return Union(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f), Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.13f));
        case Icon::Back: {
            float d = Segment(p, {-0.55f, 0}, {0.55f, 0}, 0.11f);
            d = Union(d, Segment(p, {-0.55f, 0}, {-0.1f, 0.45f}, 0.11f));
            return Union(d, Segment(p, {-0.55f, 0}, {-0.1f, -0.45f}, 0.11f));
        }
        case Icon::Lock: {
            float body = Box(p, {0, -0.28f}, {0.5f, 0.4f}, 0.08f);
            float shackle = Arc(p - vec2(0, 0.12f), 0.32f, 0.085f, 0, kPi);
            // The legs end at 0, below the body's top edge at -0.28 + 0.4 = 0.12, so the shackle
            // joins the body without a gap.
            shackle = Union(shackle, Segment(p, {-0.32f, 0.12f}, {-0.32f, 0.0f}, 0.085f));
            shackle = Union(shackle, Segment(p, {0.32f, 0.12f}, {0.32f, 0.0f}, 0.085f));
            float keyhole = Union(Circle(p, {0, -0.2f}, 0.1f), Segment(p, {0, -0.2f}, {0, -0.45f}, 0.045f));
            return Union(Cut(body, keyhole), shackle);
        }
        case Icon::Shield: {
            float s = Polygon(p, {{-0.6f, 0.55f}, {0, 0.78f}, {0.6f, 0.55f}, {0.55f, -0.05f}, {0, -0.8f}, {-0.55f, -0.05f}});
            float tick = Union(Segment(p, {-0.25f, 0}, {-0.05f, -0.22f}, 0.08f), Segment(p, {-0.05f, -0.22f}, {0.3f, 0.25f}, 0.08f));
            return Cut(s, tick);
        }
        case Icon::Exit: return Union(Arc(p, 0.55f, 0.1f, -kPi / 2 + 0.9f, 3 * kPi / 2 - 0.9f), Segment(p, {0, 0.05f}, {0, 0.72f}, 0.1f));
        case Icon::SoundOn: {
            float d = Speaker(p);
            d = Union(d, Arc(p - vec2(-0.05f, 0), 0.35f, 0.06f, -0.8f, 0.8f));
            return Union(d, Arc(p - vec2(-0.05f, 0), 0.62f, 0.06f, -0.8f, 0.8f));
        }
        case Icon::SoundOff: return Slashed(p, Union(Speaker(p), Arc(p - vec2(-0.05f, 0), 0.35f, 0.06f, -0.8f, 0.8f)));
        case Icon::MusicOn: return Note(p);
        case Icon::MusicOff: return Slashed(p, Note(p));
        case Icon::VibrationOn: return Phone(p);
        case Icon::VibrationOff: return Slashed(p, Phone(p));
        // Three quarters of a ring: the missing quarter is what makes its turning visible in
        // SpinningIndicator.
        case Icon::Spinner: return Arc(p, 0.7f, 0.12f, 0, 1.5f * kPi);
        case Icon::Bike: {
            // A motocross bike seen from the side: knobbly wheels, a tank and seat, forks and bars.
            float d = Union(Arc(p - vec2(-0.52f, -0.32f), 0.27f, 0.09f, 0, 2 * kPi), Arc(p - vec2(0.55f, -0.32f), 0.27f, 0.09f, 0, 2 * kPi));
            d = Union(d, Circle(p, {-0.52f, -0.32f}, 0.06f));
            d = Union(d, Circle(p, {0.55f, -0.32f}, 0.06f));
            d = Union(d, Polygon(p, {{-0.62f, 0.12f}, {-0.1f, 0.1f}, {0.28f, 0.3f}, {0.3f, 0.12f}, {0.02f, -0.18f}, {-0.3f, -0.2f}}));
            d = Union(d, Segment(p, {-0.52f, -0.32f}, {-0.15f, -0.05f}, 0.06f));
            d = Union(d, Segment(p, {0.55f, -0.32f}, {0.3f, 0.42f}, 0.06f));
            return Union(d, Segment(p, {0.22f, 0.5f}, {0.44f, 0.46f}, 0.06f));
        }
        case Icon::Snowflake: {
            // A distance larger than any in the picture stands for an empty shape, so the first
            // Union simply keeps the first arm.
            float d = 1e9f;
            for (int i = 0; i < 6; ++i) {
                float a = i * kPi / 3;
                vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
                d = Union(d, Segment(p, {0, 0}, dir * 0.75f, 0.06f));
                d = Union(d, Segment(p, dir * 0.45f, dir * 0.62f + side * 0.18f, 0.05f));
                d = Union(d, Segment(p, dir * 0.45f, dir * 0.62f - side * 0.18f, 0.05f));
            }
            return d;
        }
        case Icon::Check: return Union(Segment(p, {-0.55f, 0}, {-0.15f, -0.42f}, 0.13f), Segment(p, {-0.15f, -0.42f}, {0.6f, 0.45f}, 0.13f));
    }
    // Every icon returns above, so only a value outside the enum gets here; a positive distance
    // everywhere gives a blank picture.
    return 1;
}

}  // namespace

std::shared_ptr<const ui::Bitmap> IconBitmap(Icon icon, int size) {
    // The cache holds its own reference to each bitmap and drops none, so pictures stay in memory
    // until the program ends. Sizes 64 and 128 of one icon are two entries. The map has no lock,
    // so calls must come from one thread.
    static std::map<std::pair<Icon, int>, std::shared_ptr<const ui::Bitmap>> cache;
    auto& slot = cache[{icon, size}];
    if (!slot) slot = ui::DistanceBitmap(size, [icon](vec2 p) { return IconDistance(icon, p); });
    return slot;
}

ui::Sprite IconSprite(Icon icon) { return SpriteOf(IconBitmap(icon)); }

ui::Sprite SpriteOf(std::shared_ptr<const ui::Bitmap> bitmap) { return ui::Sprite{std::move(bitmap)}; }

// Callers convert canvas units to texels before the call: a 30-unit corner is passed as 30 * 2/3 =
// 20.
ui::Sprite RoundedPanelSprite(float radius, float rim) { return ui::RoundedRectSprite(radius, rim, kArtScale); }

}  // namespace pm::game::uikit
