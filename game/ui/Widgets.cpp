/*
 * Builds the game's interface as trees of engine objects. Most builders create an object under the
 * given parent through Child, lay it out with a RectTransform, add the image, text or button it
 * needs and return a reference for the caller to adjust. Siblings made later are drawn over
 * earlier ones, so the order of calls sets the layering. Layout is in canvas units, while
 * generated bitmaps are in texels, with kArtScale converting between them. Dialogs and loading
 * panels are built whole, then switched off until the caller activates their root.
 */
#include "game/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/object/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/UiSystem.h"
#include "packages/camera2d/Camera2D.h"

namespace pm::game::uikit {

namespace {

using glm::vec2;
constexpr float kPi = std::numbers::pi_v<float>;

// Reuses a RectTransform the object already has, so placing it again moves it instead of adding a
// second one.
ui::RectTransform& Place(Object& o, vec2 at, vec2 size) {
    auto* rect = o.GetComponent<ui::RectTransform>();
    if (!rect) rect = &o.AddComponent<ui::RectTransform>();
    rect->At(at).Size(size);
    return *rect;
}

Object& Child(Object& parent, const std::string& name) { return parent.GetEngine().CreateObject(name, &parent.GetTransform()); }

// Hills along the bottom: a sum of slow waves, `seed` shifting their phases.
std::shared_ptr<const ui::Bitmap> HillsBitmap(float seed, float height) {
    // The key compares floats exactly. Backdrop computes the same seeds, 0.4 and then 0.4 + 2.3,
    // on each call, so its two pictures are found again.
    static std::map<std::pair<float, float>, std::shared_ptr<const ui::Bitmap>> cache;
    auto& slot = cache[{seed, height}];
    if (!slot) {
        const int w = 640, h = 180;
        auto b = ui::Bitmap::Make(w, h, {255, 255, 255, 0});
        for (int x = 0; x < w; ++x) {
            float t = static_cast<float>(x) / w * 2 * kPi;
            // The waves add at most 0.12 + 0.07 + 0.03 = 0.22 either way, so a height of 0.62 puts
            // the crest between 0.40 and 0.84 of the 180 rows. Keep height within 0.22 to 0.78, or
            // crests get cut off or valleys vanish.
            float top = h * (height + 0.12f * std::sin(t * 1.0f + seed) + 0.07f * std::sin(t * 2.7f + seed * 2.1f) +
                             0.03f * std::sin(t * 7.3f + seed * 0.7f));
            for (int y = 0; y < h; ++y) {
                // Softens the edge over one texel, row 0 being the bottom: with top at 100.25, row
                // 99 is solid, row 100 gets 0.75 and row 101 gets 0.
                float cover = std::clamp(top - static_cast<float>(y) + 0.5f, 0.0f, 1.0f);
                b->Set(x, y, {255, 255, 255, static_cast<uint8_t>(cover * 255)});
            }
        }
        slot = b;
    }
    return slot;
}

}  // namespace

std::shared_ptr<ui::Font> GameFont(Engine& engine) {
    if (auto* ui = engine.FindService<ui::UiSystem>()) return ui->Fonts().Get(ui::kDefaultFontPath);
    // Made on the first call that finds no UI service and then kept, so later labels share one
    // library.
    static ui::FontLibrary own;
    return own.Get(ui::kDefaultFontPath);
}

Object& MakeCanvas(Engine& engine, const std::string& name, int sortOrder) {
    Object& o = engine.CreateObject(name);
    o.AddComponent<ui::RectTransform>();
    auto& canvas = o.AddComponent<ui::Canvas>();
    canvas.sortOrder = sortOrder;
    // Scales by height alone: a 1600x720 screen has a scale of 720 / 1080 = 2/3 and is 2400 units
    // wide. MakeUiCamera must use the same value, or the two flows would lay out differently.
    canvas.match = 1.0f;
    return o;
}

Object& MakeUiCamera(Engine& engine, const std::string& name) {
    Object& o = camera2d::CreateCamera2D(engine, name);
    auto& camera = *o.GetComponent<camera2d::Camera2D>();
    camera.nativeResolution = ui::Canvas::kReferenceResolution;
    camera.match = 1.0f;
    return o;
}

Object& Anchor(Object& parent, const std::string& name, glm::vec2 point) {
    Object& o = Child(parent, name);
    // With no size, its centre is the pinned point itself, so children are placed relative to it:
    // under {1, 1}, a child at {-100, -100} sits 100 units in from the top right corner.
    o.AddComponent<ui::RectTransform>().Anchors(point, point).Size({0, 0});
    return o;
}

Object& FullScreen(Object& parent, const std::string& name, ui::Color colour) {
    Object& o = Child(parent, name);
    o.AddComponent<ui::RectTransform>().Stretch();
    // The image is left catching touches, which MakeDialog and MakeLoadingPanel rely on to block
    // what lies beneath. A mere picture has to switch that off, as Backdrop does.
    o.AddComponent<ui::Image>().color = colour;
    return o;
}

Object& Backdrop(Object& canvas) {
    Object& sky = FullScreen(canvas, "Backdrop", colour::kText);
    auto& skyImage = *sky.GetComponent<ui::Image>();
    skyImage.sprite = SpriteOf(ui::GradientBitmap(colour::kSkyTop, colour::kSkyBottom));
    skyImage.raycastTarget = false;

    // Created before the hills so that they are drawn over it.
    Object& sun = Child(sky, "Sun");
    sun.AddComponent<ui::RectTransform>().Anchors({0.5f, 0}, {0.5f, 0}).At({690, 300}).Size({260, 260});
    auto& sunImage = sun.AddComponent<ui::Image>();
    sunImage.sprite = SpriteOf(ui::DistanceBitmap(128, [](vec2 p) { return ui::shape::Circle(p, {0, 0}, 0.95f); }));
    sunImage.color = {1.0f, 0.86f, 0.55f, 0.9f};
    sunImage.raycastTarget = false;

    // Far range first, so the nearer, darker and lower one covers its foot.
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

Object& Group(Object& parent, const std::string& name) {
    Object& o = Child(parent, name);
    o.AddComponent<ui::RectTransform>().Stretch();
    return o;
}

Object& Panel(Object& parent, const std::string& name, glm::vec2 at, glm::vec2 size, ui::Color c, float radius) {
    Object& border = Child(parent, name);
    Place(border, at, size);
    auto& frame = border.AddComponent<ui::Image>();
    frame.sprite = RoundedPanelSprite(radius * kArtScale, 0);
    frame.color = colour::kPanelBorder;
    Object& inner = Child(border, "Fill");
    // After Stretch, the size is relative to the parent: -12 leaves 6 units of the frame showing
    // on each side.
    inner.AddComponent<ui::RectTransform>().Stretch().Size({-12, -12});
    auto& fill = inner.AddComponent<ui::Image>();
    // The inner corner is 4 units tighter than the outer one, so radius must stay above 4.
    fill.sprite = RoundedPanelSprite((radius - 4) * kArtScale, 0);
    fill.color = c;
    // The frame behind has the panel's full size and takes the touches for both.
    fill.raycastTarget = false;
    return border;
}

ui::Text& Label(Object& parent, const std::string& name, const std::string& text, glm::vec2 at, glm::vec2 size,
                float fontSize, ui::Color c, ui::TextAnchor alignment) {
    Object& o = Child(parent, name);
    Place(o, at, size);
    auto& t = o.AddComponent<ui::Text>();
    t.text = text;
    t.font = GameFont(o.GetEngine());
    t.fontSize = fontSize;
    t.color = c;
    t.alignment = alignment;
    t.effect = ui::TextEffect::Shadow;
    t.effectDistance = {3, -3};
    return t;
}

ui::Text& Title(Object& parent, const std::string& text, glm::vec2 at, float fontSize) {
    ui::Text& t = Label(parent, "Title", text, at, {1600, fontSize * 1.4f}, fontSize, colour::kText);
    // Replaces the drop shadow that Label has just set, so these lines must follow that call.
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
    // Pictures lie on top of buttons and cards, where they would otherwise take the touches meant
    // for those.
    image.raycastTarget = false;
    return image;
}

// The shadow is a sibling made before the button, since a child would be drawn over it. Code that
// moves or hides the button must do the same to the object with the " (shadow)" suffix.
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
        // Moves the label right by half the icon's width and narrows it by the whole. For a
        // 400x100 button the icon is 55 wide and centred at -200 + 50 + 8 = -142, and the label is
        // shifted by 27.5 and 400 - 55 - 20 = 325 wide.
        textShift = iconSize * 0.5f;
        Picture(o, "Icon", IconSprite(*icon), {-size.x * 0.5f + size.y * 0.5f + 8, 0}, {iconSize, iconSize});
    }
    Label(o, "Label", label, {textShift, 2}, {size.x - 2 * textShift - 20, size.y}, std::min(size.y * 0.42f, 64.0f));
    return button;
}

ui::Button& IconButton(Object& parent, const std::string& name, Icon icon, glm::vec2 at, float diameter, ui::Color c) {
    // The bitmap is made for this exact diameter, 96 units giving 64 texels, and a corner radius
    // of half its side turns the square into a circle.
    const int px = static_cast<int>(diameter * kArtScale);
    Picture(parent, name + " (shadow)", SpriteOf(ui::RoundedRectBitmap(px, px, px * 0.5f, 0)), at + vec2(0, -8),
            {diameter, diameter}, {0, 0, 0, 0.45f});
    Object& o = Child(parent, name);
    Place(o, at, {diameter, diameter});
    auto& image = o.AddComponent<ui::Image>();
    image.sprite = SpriteOf(ui::RoundedRectBitmap(px, px, px * 0.5f, 4));
    image.color = c;
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = &image;
    Picture(o, "Icon", IconSprite(icon), {0, 0}, {diameter * 0.62f, diameter * 0.62f});
    return button;
}

ui::Image& Outline(Object& card, glm::vec2 size, float fillSeconds, ui::Color c) {
    // Reaches 18 units beyond the card on each side.
    const vec2 ringSize = size + vec2(36);
    const glm::ivec2 px = glm::ivec2(ringSize * kArtScale);
    ui::Image& ring = Picture(card, "Outline", SpriteOf(ui::RingBitmap(px.x, px.y, 40 * kArtScale, 12 * kArtScale)), {0, 0},
                              ringSize, c);
    // Swept from the left: the UI draws horizontal fills as exact quads.
    ring.fillMethod = ui::FillMethod::Horizontal;
    ring.fillOrigin = ui::FillOrigin::Left;
    ring.fillAmount = 0;
    auto& animator = ring.GetObject().AddComponent<anim::Animator>();
    auto idle = std::make_shared<anim::AnimationClip>();
    idle->name = "Idle";
    // Holds the fill at 0, so going back to this state empties a ring that was partly filled.
    idle->tracks.push_back({"", anim::Property::ImageFillAmount, anim::Curve::Constant(0)});
    auto filling = std::make_shared<anim::AnimationClip>();
    filling->name = "Filling";
    // Rises evenly, so with fillSeconds of 2 the ring is half full after 1 second. Keep
    // fillSeconds above 0 so that the two ends of the curve stay apart.
    filling->tracks.push_back({"", anim::Property::ImageFillAmount, anim::Curve::Linear(0, 0, fillSeconds, 1)});
    animator.AddState("Idle", idle);
    animator.AddState("Filling", filling);
    return ring;
}

Dialog MakeDialog(Object& canvas, const std::string& name, const std::string& title, glm::vec2 size) {
    Object& root = FullScreen(canvas, name, colour::kShade);
    Object& panel = Panel(root, "Panel", {0, 0}, size);
    // In a panel 600 high the heading is centred at 220 and spans 175 to 265, so content belongs
    // below that.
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
    // One clockwise turn in 0.9 seconds. It ends at -360, which looks the same as 0, so the loop
    // shows no jump.
    clip->tracks.push_back({"", anim::Property::RotationZ, anim::Curve::Linear(0, 0, 0.9f, -360)});
    spin.AddState("Spin", clip);
    spin.clock = anim::Animator::Clock::Real;  // keeps turning whatever the time scale
    return image;
}

LoadingPanel MakeLoadingPanel(Object& canvas, const std::string& name, bool announcesAd) {
    Object& root = FullScreen(canvas, name, colour::kText);
    // FullScreen has already added the image, so the lookup finds it. Both gradient colours are
    // opaque and hide the scene behind.
    root.GetComponent<ui::Image>()->sprite = SpriteOf(ui::GradientBitmap({0.06f, 0.07f, 0.11f, 1}, {0.16f, 0.10f, 0.08f, 1}));

    SpinningIndicator(root, {0, 90}, 170);

    Label(root, "Caption", "LOADING", {0, -60}, {900, 90}, 64);
    if (announcesAd)
        Label(root, "AdNotice", "An advert plays before the next screen", {0, -140}, {1200, 60}, 38, colour::kTextDim);

    Object& track = Child(root, "BarTrack");
    Place(track, {0, -250}, {900, 34});
    auto& trackImage = track.AddComponent<ui::Image>();
    trackImage.sprite = SpriteOf(ui::RoundedRectBitmap(600, 22, 11, 0));
    trackImage.color = {1, 1, 1, 0.18f};
    trackImage.raycastTarget = false;
    Object& barObject = Child(track, "Bar");
    barObject.AddComponent<ui::RectTransform>().Stretch();
    auto& bar = barObject.AddComponent<ui::Image>();
    bar.sprite = SpriteOf(ui::RoundedRectBitmap(600, 22, 11, 0));
    bar.color = colour::kAccent;
    // Progress uncovers the bar through fillAmount, from 0 to 1, instead of resizing it, which
    // would squash its rounded ends.
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillOrigin = ui::FillOrigin::Left;
    bar.fillAmount = 0;
    bar.raycastTarget = false;

    // Switched off last, once the whole tree is in place; the caller shows it by activating root
    // and reports progress through bar.
    root.SetActive(false);
    return {root, bar};
}

}  // namespace pm::game::uikit
