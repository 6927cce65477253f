#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "game/race/Controller_bike_yul.h"
#include "game/race/DrivingButtonLook.h"
#include "game/race/DrivingKeys.h"
#include "game/race/GamePlayScript.h"
#include "game/race/RaceAutopilot.h"
#include "game/race/RacePause.h"
#include "game/race/RaceRecorder.h"
#include "game/race/RaceSeed.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/TrackStyle.h"
#include "game/ui/Widgets.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {
namespace {

using glm::vec2;
namespace shape = ui::shape;

enum class Glyph { Left, Right, Gas, Brake };

// The button's picture, white on its translucent face: arrows to steer, an up arrow for gas and a
// bar across a down arrow for the brake.
ui::Sprite GlyphSprite(Glyph glyph) {
    return uikit::SpriteOf(ui::DistanceBitmap(128, [glyph](vec2 p) {
        switch (glyph) {
            case Glyph::Left: return shape::Polygon(p, {{0.45f, -0.6f}, {0.45f, 0.6f}, {-0.55f, 0}});
            case Glyph::Right: return shape::Polygon(p, {{-0.45f, -0.6f}, {0.55f, 0}, {-0.45f, 0.6f}});
            case Glyph::Gas: return shape::Polygon(p, {{-0.6f, -0.45f}, {0.6f, -0.45f}, {0, 0.55f}});
            case Glyph::Brake:
                return shape::Union(shape::Polygon(p, {{-0.6f, 0.45f}, {0, -0.35f}, {0.6f, 0.45f}}),
                                    shape::Box(p, {0, -0.55f}, {0.6f, 0.08f}));
        }
        return 1.0f;
    }));
}

// A driving button: a translucent rounded face with a rim that takes the touches and lights up as the
// button's value rises, its glyph and its word.
Controller_bike_yul* DrivingButton(Object& corner, const std::string& name, Glyph glyph, const std::string& word,
                                   vec2 at, vec2 size, const RaceSceneParts& parts) {
    Object& o = parts.engine.CreateObject(name, &corner.GetTransform());
    o.AddComponent<ui::RectTransform>().Anchors({0.5f, 0.5f}, {0.5f, 0.5f}).At(at).Size(size);
    auto& face = o.AddComponent<ui::Image>();
    const float radius = std::min(size.x, size.y) * 0.5f;
    const glm::ivec2 pixels(size);
    face.sprite = uikit::SpriteOf(ui::RoundedRectBitmap(pixels.x, pixels.y, radius, 6));
    auto& look = o.AddComponent<DrivingButtonLook>();
    look.face = &face;
    face.color = look.idle;
    // A light rim shows the button's edge over the dark of a tunnel of pines as over bright snow.
    uikit::Picture(o, "Rim", uikit::SpriteOf(ui::RingBitmap(pixels.x, pixels.y, radius, 5)), {0, 0}, size,
                   {1, 1, 1, 0.6f});
    const float glyphSize = std::min(size.x, size.y) * 0.55f;
    const float wordHeight = word.empty() ? 0.0f : 56.0f;
    uikit::Picture(o, "Glyph", GlyphSprite(glyph), {0, wordHeight * 0.4f}, {glyphSize, glyphSize},
                   {1, 1, 1, 0.9f});
    if (!word.empty())
        uikit::Label(o, "Word", word, {0, -size.y * 0.5f + wordHeight * 0.75f}, {size.x, wordHeight}, 36,
                     {1, 1, 1, 0.9f});
    auto& button = o.AddComponent<Controller_bike_yul>();
    look.button = &button;
    if (parts.player) button.PLAYER = {Ref<Object>(parts.player)};
    return &button;
}

// The button named `name` under `root`, active or not.
ui::Button* FindButton(Object& root, const std::string& name) {
    if (root.Name() == name)
        if (auto* button = root.GetComponent<ui::Button>()) return button;
    const Transform& t = root.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (ui::Button* found = FindButton(t.Child(i).GetObject(), name)) return found;
    return nullptr;
}

}  // namespace

// The driving controls at thumb size in the screen's bottom corners: steering at the left, brake
// and gas at the right, as on a phone held in both hands. Hidden until the start releases the riders.
void BuildRaceControls(RaceSceneParts& parts) {
    Engine& engine = parts.engine;
    Object& canvas = parts.canvas ? *parts.canvas : uikit::MakeCanvas(engine, "Driving controls canvas");
    Object& controls = uikit::Group(canvas, "Driving controls");
    parts.mobileControls = &controls;

    // Added before the buttons, so the buttons see this frame's presses.
    auto& keys = controls.AddComponent<DrivingKeys>();
    auto& autopilot = controls.AddComponent<RaceAutopilot>();

    Object& leftCorner = uikit::Anchor(controls, "Steering", {0, 0});
    Object& rightCorner = uikit::Anchor(controls, "Pedals", {1, 0});
    constexpr float kSteer = 250;  // canvas units of the 1080-high screen: about 1.5 cm on a phone
    DrivingControls buttons{
        .gas = DrivingButton(rightCorner, "Gas", Glyph::Gas, "GAS", {-175, 215}, {240, 330}, parts),
        .brake = DrivingButton(rightCorner, "Brake", Glyph::Brake, "BRAKE", {-445, 195}, {240, 290}, parts),
        .left = DrivingButton(leftCorner, "Left", Glyph::Left, "", {170, 170}, {kSteer, kSteer}, parts),
        .right = DrivingButton(leftCorner, "Right", Glyph::Right, "", {450, 170}, {kSteer, kSteer}, parts),
    };
    keys.controls = buttons;
    autopilot.controls = buttons;
    // On an object of its own, always active: it keeps every frame of the race.
    auto& recorder = engine.CreateObject("Race recorder").AddComponent<RaceRecorder>();
    recorder.controls = buttons;
    recorder.mode = parts.mode == tracks::TrackMode::Dirt ? "dirt" : "snow";
    recorder.level = parts.level;
    recorder.seed = parts.seed;
    recorder.quality = parts.quality;
    for (const Ref<Controller_bike_yul>* button : {&buttons.gas, &buttons.brake, &buttons.left, &buttons.right})
        if (Controller_bike_yul* b = button->Get()) b->recorder = &recorder;
    if (parts.player) autopilot.bike = parts.player;
    if (parts.waypoints) autopilot.waypoints = parts.waypoints;
    autopilot.grip = tracks::SurfaceFriction(tracks::StripSurface(parts.mode, 1, false));
    autopilot.randomSeed = RaceStreamSeed(RaceStream::Autopilot, 0, static_cast<std::uint64_t>(parts.level));
    controls.SetActive(false);

    auto& pause = engine.CreateObject("Pause keys").AddComponent<RacePause>();
    if (GamePlayScript* script = parts.gamePlayScript) {
        script->mobileControls = &controls;
        script->recorder = &recorder;
        recorder.script = script;
        pause.pausePanel = script->popups[0];
        pause.pauseButton = FindButton(canvas, "BtnPause");
        pause.resumeButton = FindButton(canvas, "BtnResume");
        if (!pause.pauseButton || !pause.resumeButton)
            Log::Error("Race controls: the race UI has no \"BtnPause\" or \"BtnResume\" button; the back key, P, "
                       "Start and the app's pause cannot pause the race");
    }
}

}  // namespace pm::game
