#include "game/scenes/MenuKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SoundBank.h"

namespace pm::game::menukit {

namespace {

using glm::vec2;
constexpr float kPi = std::numbers::pi_v<float>;
// Pictures are drawn at two thirds of the reference size: sharp on a 1280x720 phone, light in memory.
constexpr float kArtScale = 2.0f / 3.0f;

glm::u8vec4 Bytes(ui::Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// --- signed distances in a picture's own frame: -1..1 on both axes, y up ---
float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}
float Box(vec2 p, vec2 c, vec2 half, float radius = 0) {
    vec2 d = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(d, vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}
float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A ring of radius r and half-width w, from angle a0 to a1 (radians, counter-clockwise).
float Arc(vec2 p, float r, float w, float a0, float a1) {
    float a = std::atan2(p.y, p.x);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::abs(glm::length(p) - r) - w;
    vec2 e0(std::cos(a0) * r, std::sin(a0) * r), e1(std::cos(a1) * r, std::sin(a1) * r);
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
// A diagonal bar across `base` with a clear gap around it: the "off" look of a toggle.
float Slashed(vec2 p, float base) {
    float slash = Segment(p, {-0.72f, 0.72f}, {0.72f, -0.72f}, 0.075f);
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
        d = Union(d, Arc(p - vec2(s * 0.12f, 0), 0.48f, 0.045f, s > 0 ? -0.45f : kPi - 0.45f, s > 0 ? 0.45f : kPi + 0.45f));
        d = Union(d, Arc(p - vec2(s * 0.12f, 0), 0.68f, 0.045f, s > 0 ? -0.4f : kPi - 0.4f, s > 0 ? 0.4f : kPi + 0.4f));
    }
    return d;
}
std::vector<vec2> StarPoints(float outer, float inner) {
    std::vector<vec2> v;
    for (int i = 0; i < 10; ++i) {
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
            float d = Cut(house, door);
            for (float y : {-0.2f, -0.42f, -0.64f}) d = Union(d, Box(p, {0, y}, {0.34f, 0.05f}));
            return d;
        }
        case Icon::Gear: {
            float d = Circle(p, {0, 0}, 0.52f);
            for (int i = 0; i < 8; ++i) {
                float a = i * kPi / 4;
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
    return 1;
}

// White with coverage in alpha, anti-aliased over about one pixel.
std::shared_ptr<ui::Bitmap> Paint(int width, int height, const std::function<float(vec2)>& distance, float unitsPerPixel) {
    auto bitmap = ui::Bitmap::Make(width, height, {255, 255, 255, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            vec2 p((x + 0.5f) / width * 2 - 1, (y + 0.5f) / height * 2 - 1);
            float cover = std::clamp(0.5f - distance(p) / unitsPerPixel, 0.0f, 1.0f);
            bitmap->Set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(cover * 255))});
        }
    return bitmap;
}

template <class Key>
using Cache = std::map<Key, std::shared_ptr<const ui::Bitmap>>;

ui::RectTransform& Place(Object& o, vec2 at, vec2 size) {
    auto* rect = o.GetComponent<ui::RectTransform>();
    if (!rect) rect = &o.AddComponent<ui::RectTransform>();
    rect->At(at).Size(size);
    return *rect;
}

Object& Child(Object& parent, const std::string& name) { return parent.GetEngine().CreateObject(name, &parent.GetTransform()); }

// Hills along the bottom: a sum of slow waves, `seed` shifting their phases.
std::shared_ptr<const ui::Bitmap> HillsBitmap(float seed, float height) {
    static Cache<std::pair<float, float>> cache;
    auto& slot = cache[{seed, height}];
    if (!slot) {
        const int w = 640, h = 180;
        auto b = ui::Bitmap::Make(w, h, {255, 255, 255, 0});
        for (int x = 0; x < w; ++x) {
            float t = static_cast<float>(x) / w * 2 * kPi;
            float top = h * (height + 0.12f * std::sin(t * 1.0f + seed) + 0.07f * std::sin(t * 2.7f + seed * 2.1f) +
                             0.03f * std::sin(t * 7.3f + seed * 0.7f));
            for (int y = 0; y < h; ++y) {
                float cover = std::clamp(top - static_cast<float>(y) + 0.5f, 0.0f, 1.0f);
                b->Set(x, y, {255, 255, 255, static_cast<uint8_t>(cover * 255)});
            }
        }
        slot = b;
    }
    return slot;
}

}  // namespace

std::shared_ptr<const ui::Bitmap> RoundedRectBitmap(int width, int height, float radius, float border) {
    static Cache<std::tuple<int, int, float, float>> cache;
    auto& slot = cache[{width, height, radius, border}];
    if (!slot) {
        // Drawn in pixels: the distance frame is scaled back from -1..1 to the bitmap's size.
        const vec2 half(width * 0.5f, height * 0.5f);
        auto b = ui::Bitmap::Make(width, height, {255, 255, 255, 0});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                vec2 p(x + 0.5f - half.x, y + 0.5f - half.y);
                float d = Box(p, {0, 0}, half - vec2(1), radius);
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                // A ring of `border` pixels at full white; the inside a little darker toward the
                // bottom, so a tinted shape reads as lit from above.
                float shade = 1.0f;
                if (border > 0 && d < -border) shade = 0.80f + 0.12f * (static_cast<float>(y) / height);
                b->Set(x, y, Bytes({shade, shade, shade, cover}));
            }
        slot = b;
    }
    return slot;
}

ui::Sprite RoundedPanelSprite(float radius, float border) {
    const int corner = static_cast<int>(std::ceil(radius)) + 2;  // the curve, the ring and the soft edge
    const int size = 2 * corner + 2;
    ui::Sprite sprite = SpriteOf(RoundedRectBitmap(size, size, radius, border));
    sprite.border = glm::vec4(static_cast<float>(corner));
    sprite.pixelsPerUnit = kArtScale;
    return sprite;
}

std::shared_ptr<const ui::Bitmap> RingBitmap(int width, int height, float radius, float thickness) {
    static Cache<std::tuple<int, int, float, float>> cache;
    auto& slot = cache[{width, height, radius, thickness}];
    if (!slot) {
        const vec2 half(width * 0.5f, height * 0.5f);
        auto b = ui::Bitmap::Make(width, height, {255, 255, 255, 0});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                vec2 p(x + 0.5f - half.x, y + 0.5f - half.y);
                float d = Box(p, {0, 0}, half - vec2(1 + thickness * 0.5f), radius);
                float cover = std::clamp(0.5f - (std::abs(d) - thickness * 0.5f), 0.0f, 1.0f);
                b->Set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(cover * 255))});
            }
        slot = b;
    }
    return slot;
}

std::shared_ptr<const ui::Bitmap> GradientBitmap(ui::Color top, ui::Color bottom) {
    static Cache<std::tuple<float, float, float, float, float, float, float, float>> cache;
    auto& slot = cache[{top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}];
    if (!slot) {
        const int h = 256;
        auto b = ui::Bitmap::Make(2, h);
        for (int y = 0; y < h; ++y) {
            float t = static_cast<float>(y) / (h - 1);
            for (int x = 0; x < 2; ++x) b->Set(x, y, Bytes(glm::mix(bottom, top, t)));
        }
        slot = b;
    }
    return slot;
}

std::shared_ptr<const ui::Bitmap> IconBitmap(Icon icon, int size) {
    static Cache<std::pair<int, int>> cache;
    auto& slot = cache[{static_cast<int>(icon), size}];
    if (!slot) slot = Paint(size, size, [icon](vec2 p) { return IconDistance(icon, p); }, 2.0f / size);
    return slot;
}

ui::Sprite SpriteOf(std::shared_ptr<const ui::Bitmap> bitmap) { return ui::Sprite{std::move(bitmap)}; }
ui::Sprite IconSprite(Icon icon) { return SpriteOf(IconBitmap(icon)); }

std::shared_ptr<ui::Font> MenuFont(Engine& engine) {
    if (auto* ui = engine.Service<ui::UiSystem>()) return ui->Fonts().Get(ui::kDefaultFontPath);
    static ui::FontLibrary own;
    return own.Get(ui::kDefaultFontPath);
}

Object& MakeCanvas(Engine& engine, const std::string& name, int sortOrder) {
    Object& o = engine.CreateObject(name);
    o.AddComponent<ui::RectTransform>();
    auto& canvas = o.AddComponent<ui::Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.match = 1.0f;
    return o;
}

Object& Anchor(Object& parent, const std::string& name, glm::vec2 point) {
    Object& o = Child(parent, name);
    o.AddComponent<ui::RectTransform>().Anchors(point, point).Size({0, 0});
    return o;
}

Object& FullScreen(Object& parent, const std::string& name, ui::Color colour) {
    Object& o = Child(parent, name);
    o.AddComponent<ui::RectTransform>().Stretch();
    o.AddComponent<ui::Image>().color = colour;
    return o;
}

Object& Backdrop(Object& canvas) {
    Object& sky = FullScreen(canvas, "Backdrop", colour::kText);
    auto& skyImage = *sky.GetComponent<ui::Image>();
    skyImage.sprite = SpriteOf(GradientBitmap(colour::kSkyTop, colour::kSkyBottom));
    skyImage.raycastTarget = false;

    Object& sun = Child(sky, "Sun");
    sun.AddComponent<ui::RectTransform>().Anchors({0.5f, 0}, {0.5f, 0}).At({690, 300}).Size({260, 260});
    auto& sunImage = sun.AddComponent<ui::Image>();
    sunImage.sprite = SpriteOf(Paint(128, 128, [](vec2 p) { return Circle(p, {0, 0}, 0.95f); }, 2.0f / 128));
    sunImage.color = {1.0f, 0.86f, 0.55f, 0.9f};
    sunImage.raycastTarget = false;

    const std::pair<ui::Color, float> ranges[] = {{colour::kHillFar, 0.62f}, {colour::kHillNear, 0.38f}};
    float seed = 0.4f;
    for (const auto& [c, h] : ranges) {
        Object& hills = Child(sky, "Hills");
        hills.AddComponent<ui::RectTransform>().Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, 0}).Size({0, 420});
        auto& image = hills.AddComponent<ui::Image>();
        image.sprite = SpriteOf(HillsBitmap(seed, h));
        image.color = c;
        image.raycastTarget = false;
        seed += 2.3f;
    }
    return sky;
}

Object& Panel(Object& parent, const std::string& name, glm::vec2 at, glm::vec2 size, ui::Color c) {
    Object& border = Child(parent, name);
    Place(border, at, size);
    auto& frame = border.AddComponent<ui::Image>();
    frame.sprite = RoundedPanelSprite(28 * kArtScale, 0);
    frame.color = colour::kPanelBorder;
    Object& inner = Child(border, "Fill");
    inner.AddComponent<ui::RectTransform>().Stretch().Size({-12, -12});
    auto& fill = inner.AddComponent<ui::Image>();
    fill.sprite = RoundedPanelSprite(24 * kArtScale, 0);
    fill.color = c;
    fill.raycastTarget = false;
    return border;
}

ui::Text& Label(Object& parent, const std::string& name, const std::string& text, glm::vec2 at, glm::vec2 size,
                float fontSize, ui::Color c, ui::TextAnchor alignment) {
    Object& o = Child(parent, name);
    Place(o, at, size);
    auto& t = o.AddComponent<ui::Text>();
    t.text = text;
    t.font = MenuFont(o.GetEngine());
    t.fontSize = fontSize;
    t.color = c;
    t.alignment = alignment;
    t.effect = ui::TextEffect::Shadow;
    t.effectDistance = {3, -3};
    return t;
}

ui::Text& Title(Object& parent, const std::string& text, glm::vec2 at, float fontSize) {
    ui::Text& t = Label(parent, "Title", text, at, {1600, fontSize * 1.4f}, fontSize, colour::kText);
    t.effect = ui::TextEffect::Outline;
    t.effectColor = {0.35f, 0.12f, 0.02f, 1};
    t.effectDistance = {5, 5};
    return t;
}

ui::Image& Picture(Object& parent, const std::string& name, ui::Sprite sprite, glm::vec2 at, glm::vec2 size, ui::Color c) {
    Object& o = Child(parent, name);
    Place(o, at, size);
    auto& image = o.AddComponent<ui::Image>();
    image.sprite = std::move(sprite);
    image.color = c;
    image.raycastTarget = false;
    return image;
}

ui::Button& TextButton(Object& parent, const std::string& name, const std::string& label, glm::vec2 at, glm::vec2 size,
                       ui::Color c, std::optional<Icon> icon) {
    // A darker copy below the button gives it depth; it is no target of touches.
    Picture(parent, name + " (shadow)", RoundedPanelSprite(30 * kArtScale, 0), at + vec2(0, -10), size, {0, 0, 0, 0.45f});
    Object& o = Child(parent, name);
    Place(o, at, size);
    auto& image = o.AddComponent<ui::Image>();
    image.sprite = RoundedPanelSprite(30 * kArtScale, 5);
    image.color = c;
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = &image;
    const float iconSize = size.y * 0.55f;
    float textShift = 0;
    if (icon) {
        textShift = iconSize * 0.5f;
        Picture(o, "Icon", IconSprite(*icon), {-size.x * 0.5f + size.y * 0.5f + 8, 0}, {iconSize, iconSize});
    }
    Label(o, "Label", label, {textShift, 2}, {size.x - 2 * textShift - 20, size.y}, std::min(size.y * 0.42f, 64.0f));
    return button;
}

ui::Button& IconButton(Object& parent, const std::string& name, Icon icon, glm::vec2 at, float diameter, ui::Color c) {
    const int px = static_cast<int>(diameter * kArtScale);
    Picture(parent, name + " (shadow)", SpriteOf(RoundedRectBitmap(px, px, px * 0.5f, 0)), at + vec2(0, -8),
            {diameter, diameter}, {0, 0, 0, 0.45f});
    Object& o = Child(parent, name);
    Place(o, at, {diameter, diameter});
    auto& image = o.AddComponent<ui::Image>();
    image.sprite = SpriteOf(RoundedRectBitmap(px, px, px * 0.5f, 4));
    image.color = c;
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = &image;
    Picture(o, "Icon", IconSprite(icon), {0, 0}, {diameter * 0.62f, diameter * 0.62f});
    return button;
}

ui::Image& Outline(Object& card, glm::vec2 size, float fillSeconds, ui::Color c) {
    const vec2 ringSize = size + vec2(36);
    const glm::ivec2 px = glm::ivec2(ringSize * kArtScale);
    ui::Image& ring = Picture(card, "Outline", SpriteOf(RingBitmap(px.x, px.y, 40 * kArtScale, 12 * kArtScale)), {0, 0},
                              ringSize, c);
    // Swept from the left: the UI draws horizontal fills as exact quads.
    ring.fillMethod = ui::FillMethod::Horizontal;
    ring.fillOrigin = ui::FillOrigin::Left;
    ring.fillAmount = 0;
    auto& animator = ring.GetObject().AddComponent<anim::Animator>();
    auto idle = std::make_shared<anim::AnimationClip>();
    idle->name = "Idle";
    idle->tracks.push_back({"", anim::Property::ImageFillAmount, anim::Curve::Constant(0)});
    auto filling = std::make_shared<anim::AnimationClip>();
    filling->name = "Filling";
    filling->tracks.push_back({"", anim::Property::ImageFillAmount, anim::Curve::Linear(0, 0, fillSeconds, 1)});
    animator.AddState("Idle", idle);
    animator.AddState("Filling", filling);
    return ring;
}

Dialog MakeDialog(Object& canvas, const std::string& name, const std::string& title, glm::vec2 size) {
    Object& root = FullScreen(canvas, name, colour::kShade);
    Object& panel = Panel(root, "Panel", {0, 0}, size);
    Label(panel, "Heading", title, {0, size.y * 0.5f - 80}, {size.x - 80, 90}, 64, colour::kPanelBorder);
    root.SetActive(false);
    return {root, panel};
}

ui::Image& SpinningIndicator(Object& parent, glm::vec2 at, float size) {
    auto& image = Picture(parent, "Indicator", IconSprite(Icon::Spinner), at, {size, size}, colour::kAccent);
    auto& spin = image.GetObject().AddComponent<anim::Animator>();
    auto clip = std::make_shared<anim::AnimationClip>();
    clip->name = "Spin";
    clip->loop = true;
    clip->tracks.push_back({"", anim::Property::RotationZ, anim::Curve::Linear(0, 0, 0.9f, -360)});
    spin.AddState("Spin", clip);
    spin.clock = anim::Animator::Clock::Real;  // keeps turning whatever the time scale
    return image;
}

LoadingPanel MakeLoadingPanel(Object& canvas, const std::string& name, bool announcesAd) {
    Object& root = FullScreen(canvas, name, colour::kText);
    root.GetComponent<ui::Image>()->sprite = SpriteOf(GradientBitmap({0.06f, 0.07f, 0.11f, 1}, {0.16f, 0.10f, 0.08f, 1}));

    SpinningIndicator(root, {0, 90}, 170);

    Label(root, "Caption", "LOADING", {0, -60}, {900, 90}, 64);
    if (announcesAd)
        Label(root, "AdNotice", "An advert plays before the next screen", {0, -140}, {1200, 60}, 38, colour::kTextDim);

    Object& track = Child(root, "BarTrack");
    Place(track, {0, -250}, {900, 34});
    auto& trackImage = track.AddComponent<ui::Image>();
    trackImage.sprite = SpriteOf(RoundedRectBitmap(600, 22, 11, 0));
    trackImage.color = {1, 1, 1, 0.18f};
    trackImage.raycastTarget = false;
    Object& barObject = Child(track, "Bar");
    barObject.AddComponent<ui::RectTransform>().Stretch();
    auto& bar = barObject.AddComponent<ui::Image>();
    bar.sprite = SpriteOf(RoundedRectBitmap(600, 22, 11, 0));
    bar.color = colour::kAccent;
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillOrigin = ui::FillOrigin::Left;
    bar.fillAmount = 0;
    bar.raycastTarget = false;

    root.SetActive(false);
    return {root, bar};
}

AudioSource& SoundSource(Object& parent, const std::string& name, Sound sound, bool loop) {
    Object& o = Child(parent, name);
    auto& source = o.AddComponent<AudioSource>();
    if (auto* bank = o.GetEngine().Service<SoundBank>()) source.SetClip(bank->Clip(sound));
    source.SetLoop(loop);
    return source;
}

}  // namespace pm::game::menukit
