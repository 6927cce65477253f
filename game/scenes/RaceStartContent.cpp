#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "game/core/SoundBank.h"
#include "game/race/Camera1.h"
#include "game/race/Camera2.h"
#include "game/race/Camera3.h"
#include "game/race/Camera4.h"
#include "game/race/Camera5.h"
#include "game/race/Camera6.h"
#include "game/race/CountDown.h"
#include "game/race/GamePlayScript.h"
#include "game/race/RandomCams.h"
#include "game/race/StartCutScene.h"
#include "game/race/StartRace.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/ui/Widgets.h"
#include "packages/vehicle/ComputerDriver.h"

namespace pm::game {
namespace {

// The start grid as the cameras frame it: its middle, the riding direction and its right.
struct GridFrame {
    glm::vec3 centre{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    glm::vec3 line{0.0f};  // the start line's centre
    float width = 12;      // of the road at the line

    glm::vec3 At(float ahead, float across, float up) const { return centre + forward * ahead + right * across + glm::vec3(0, up, 0); }
};

GridFrame FrameOf(const tracks::Track& track) {
    GridFrame frame;
    frame.line = track.start.line.position;
    frame.forward = track.start.line.forward;
    frame.right = {frame.forward.z, 0, -frame.forward.x};
    frame.width = track.start.line.width;
    if (track.grid.empty()) {
        frame.centre = frame.line;
        return frame;
    }
    for (const tracks::GridSlot& slot : track.grid) frame.centre += slot.position;
    frame.centre /= static_cast<float>(track.grid.size());
    return frame;
}

// A count-down camera, hidden until its turn; it draws over the race camera (depth 1) while shown.
Camera& StartCamera(RaceSceneParts& parts, Object& parent, const std::string& name, glm::vec3 at, glm::vec3 lookAt,
                    float fieldOfView = 55) {
    Object& o = parts.engine.CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetPosition(at);
    o.GetTransform().LookAt(lookAt);
    Camera& camera = o.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    camera.farClipPlane = parts.drawDistance;
    camera.depth = 1;
    o.SetActive(false);
    return camera;
}

// The race UI canvas of the UI step, or one of our own when that step made none.
Object& StartCanvas(RaceSceneParts& parts) {
    if (parts.canvas) return *parts.canvas;
    return uikit::MakeCanvas(parts.engine, "Start canvas", 5);
}

ui::Text& BigCount(Object& parent, const std::string& name, const std::string& text, ui::Color colour,
                   ui::Color outline) {
    ui::Text& t = uikit::Label(parent, name, text, {0, 120}, {900, 420}, 300, colour);
    t.effect = ui::TextEffect::Outline;
    t.effectColor = outline;
    t.effectDistance = {8, 8};
    t.raycastTarget = false;
    return t;
}

// The dirt start: "3", "2", "1" in one text over three cameras around the grid; the computer riders'
// drivers stay off until the release switches them on.
void BuildTextCountDown(RaceSceneParts& parts, Object& countDown, const GridFrame& grid) {
    auto& start = countDown.AddComponent<StartRace>();
    start.cameras = {
        &StartCamera(parts, countDown, "Count camera front", grid.At(16, -3, 2.2f), grid.At(0, 0, 0.9f)).GetObject(),
        &StartCamera(parts, countDown, "Count camera side", grid.At(2, grid.width * 0.5f + 6, 1.6f), grid.At(-1, 0, 0.8f))
             .GetObject(),
        &StartCamera(parts, countDown, "Count camera behind", grid.At(-14, 2, 5.5f), grid.At(12, 0, 0)).GetObject()};

    ui::Text& counter = BigCount(StartCanvas(parts), "Counter", "3", {0, 1, 1, 1}, {0, 0, 0, 0.85f});
    counter.GetObject().SetActive(false);
    start.counter = &counter.GetObject();
    start.lapsText = parts.lapsText;
    start.positionText = parts.positionText;
    for (Object* rider : parts.computerRiders) {
        start.aiCars.push_back(rider);
        if (auto* driver = rider->GetComponent<vehicle::ComputerDriver>()) driver->SetEnabled(false);
    }
}

// The fire on both sides of the start line, shown with the final camera.
Object& StartFire(RaceSceneParts& parts, Object& parent, const GridFrame& grid) {
    Object& fire = parts.engine.CreateObject("Start fire", &parent.GetTransform());
    for (int side : {-1, 1}) {
        Object& o = parts.engine.CreateObject(side < 0 ? "Fire left" : "Fire right", &fire.GetTransform());
        o.GetTransform().SetPosition(grid.line + grid.right * (side * (grid.width * 0.5f + 1.2f)));
        o.GetTransform().LookAt(o.GetTransform().Position() + glm::vec3(0, 1, 0), grid.forward);
        auto& flames = o.AddComponent<ParticleSystem>();
        flames.emissionRate = 140;
        flames.startLifetime = 0.8f;
        flames.startSpeed = 4.5f;
        flames.startSize = 1.3f;
        flames.endSize = 0.3f;
        flames.startColor = {1.0f, 0.88f, 0.35f, 1};
        flames.endColor = {1.0f, 0.22f, 0.0f, 0};
        flames.gravity = {0, 2.0f, 0};
        flames.spreadDegrees = 14;
        flames.maxParticles = 200;
    }
    fire.SetActive(false);
    return fire;
}

// The snow start: a count picture and a fly-by camera for each count, the final view of the line
// with the fire, then the go signal.
void BuildCutSceneCountDown(RaceSceneParts& parts, Object& countDown, const GridFrame& grid) {
    auto& start = countDown.AddComponent<StartCutScene>();
    start.countDown = &countDown;

    // The fly-by cameras, one of each kind: three zoom in, three glide.
    struct FlyBy {
        const char* name;
        glm::vec3 at, lookAt;  // ahead, across, up from the grid's middle
        int kind;              // Camera1..Camera6
    };
    const float side = grid.width * 0.5f + 4;
    const FlyBy flyBys[] = {
        {"Fly-by front low", {14, -2, 0.8f}, {0, 0, 1.0f}, 1},
        {"Fly-by left", {4, -side, 1.5f}, {-2, 0, 0.6f}, 2},
        {"Fly-by crane", {-12, 0, 3.5f}, {6, 0, 0}, 3},
        {"Fly-by overhead", {6, 3, 12}, {-2, 0, 0}, 4},
        {"Fly-by right", {-3, side, 1.4f}, {2, 0, 0.8f}, 5},
        {"Fly-by rear", {-10, -4, 1.6f}, {4, 0, 1.0f}, 6},
    };
    for (const FlyBy& f : flyBys) {
        Camera& camera =
            StartCamera(parts, countDown, f.name, grid.At(f.at.x, f.at.y, f.at.z), grid.At(f.lookAt.x, f.lookAt.y, f.lookAt.z));
        Object& o = camera.GetObject();
        switch (f.kind) {
            case 1: o.AddComponent<Camera1>().targetView = 30; break;
            case 2: o.AddComponent<Camera2>().targetView = 32; break;
            case 4: o.AddComponent<Camera4>().targetView = 28; break;
            case 3: o.AddComponent<Camera3>().targetValue = 4; break;
            case 5: o.AddComponent<Camera5>().targetValue = 4; break;
            case 6: o.AddComponent<Camera6>().targetValue = 4; break;
        }
        start.cameras.push_back(&o);
    }

    // The final camera: one of three views of the line, picked when it is first shown.
    Object& finalCamera = parts.engine.CreateObject("Final camera", &countDown.GetTransform());
    finalCamera.AddComponent<RandomCams>();
    const glm::vec3 views[3][2] = {{{8, -6, 2.5f}, {0, 0, 0.5f}}, {{8, 6, 2.5f}, {0, 0, 0.5f}}, {{20, 0, 4}, {0, 0, 0.8f}}};
    const glm::vec3 lineAhead = grid.line - grid.centre;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at = grid.line + grid.forward * views[i][0].x + grid.right * views[i][0].y + glm::vec3(0, views[i][0].z, 0);
        Camera& view = StartCamera(parts, finalCamera, "Final view " + std::to_string(i + 1), at, grid.centre + lineAhead * 0.5f);
        // The first view shows until the pick, in the frame the final camera appears.
        view.GetObject().SetActive(i == 0);
    }
    finalCamera.SetActive(false);
    start.finalCamera = &finalCamera;
    start.fire = &StartFire(parts, countDown, grid);

    // "3", "2", "1" and "GO!", each flashing a ring behind it, with a beep (the go signal's own).
    Object& canvas = StartCanvas(parts);
    SoundBank* sounds = parts.engine.FindService<SoundBank>();
    struct Count {
        const char* text;
        ui::Color colour;
        Sound sound;
    };
    const Count counts[] = {{"3", {0.55f, 0.85f, 1, 1}, Sound::CountdownBeep},
                            {"2", {0.55f, 0.85f, 1, 1}, Sound::CountdownBeep},
                            {"1", {0.55f, 0.85f, 1, 1}, Sound::CountdownBeep},
                            {"GO!", {1, 0.82f, 0.2f, 1}, Sound::GoSignal}};
    for (const Count& c : counts) {
        ui::Text& picture = BigCount(canvas, std::string("Count ") + c.text, c.text, c.colour, {0.05f, 0.12f, 0.3f, 0.9f});
        Object& o = picture.GetObject();
        ui::Image& ring = uikit::Picture(o, "Flash", ui::Sprite{ui::RingBitmap(256, 256, 128, 14), {{0, 0}, {1, 1}}, glm::vec4(0), 1},
                                         {0, 0}, {640, 640}, {c.colour.r, c.colour.g, c.colour.b, 0.55f});
        ring.raycastTarget = false;
        ring.GetObject().SetActive(false);
        auto& flash = o.AddComponent<CountDown>();
        flash.counts = {&ring.GetObject()};
        if (sounds) {
            auto& beep = o.AddComponent<AudioSource>();
            beep.SetClip(sounds->Clip(c.sound));
            beep.SetPlayOnAwake(true);
        }
        o.SetActive(false);
        start.counts.push_back(&o);
    }
}

}  // namespace

void BuildRaceStart(RaceSceneParts& parts) {
    const GridFrame grid = FrameOf(*parts.track);
    Object& countDown = parts.engine.CreateObject("CountDown");
    if (parts.mode == tracks::TrackMode::Dirt)
        BuildTextCountDown(parts, countDown, grid);
    else
        BuildCutSceneCountDown(parts, countDown, grid);
    // The text count-down switches the race camera on when its count ends; under the cut-scene the
    // race camera is on from the start and the fly-by cameras draw over it while they are shown.
    if (parts.mainCamera) parts.mainCamera->SetActive(parts.mode != tracks::TrackMode::Dirt);
    // Only the text count-down shows the lap and position displays at its end: under the cut-scene
    // they show from the start.
    if (parts.mode != tracks::TrackMode::Dirt)
        for (Object* display : {parts.lapsText, parts.positionText})
            if (display) display->SetActive(true);
    countDown.SetActive(false);
    parts.countDown = &countDown;
    if (parts.gamePlayScript) parts.gamePlayScript->countDown = &countDown;
}

}  // namespace pm::game
