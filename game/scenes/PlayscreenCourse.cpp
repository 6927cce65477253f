#include <algorithm>
#include <cmath>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "game/flow2d/play.h"
#include "game/scenes/PlayscreenParts.h"
#include "game/scenes/RaceQuality.h"
#include "game/scenes/RaceRiderBikes.h"
#include "game/scenes/RaceTrackFixtures.h"
#include "game/scenes/RaceTrackLayers.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {
namespace {

using glm::vec3;

// The map in the screen's top-right corner, square on a 16:9 screen, clear of the pause button at
// the top left and of the pedals below.
constexpr glm::vec4 kMapRect{0.785f, 0.61f, 0.2f, 0.2f * 16.0f / 9.0f};
constexpr float kMapRoadHalfWidth = 12;  // m: wide enough to read in a corner of a phone's screen
constexpr float kMapAbove = 40;         // m: the map's road over the ground

// m from the road's edge to an obstacle beside it: a rider pushed wide on the verge still clears it.
constexpr float kHurdleClearance = 6;
constexpr float kFinishDepth = 3;    // m along the road: no bike crosses it within one physics step
constexpr float kFinishHeight = 14;  // m: a bike in the air over a crest still crosses it

Object& Child(Engine& engine, const std::string& name, Transform& parent, vec3 at = vec3(0)) {
    Object& o = engine.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// A camera straight down on the whole track, drawn into the corner over the race; only the map's own
// road and markers, on a plain background, so that it reads as a map at a glance.
void BuildMapCamera(Engine& engine, Transform& set, const tracks::Track* track) {
    Object& o = Child(engine, "MapCam", set);
    auto& camera = o.AddComponent<Camera>();
    camera.orthographic = true;
    camera.rect = kMapRect;
    camera.depth = 3;
    camera.clearFlags = ClearFlags::SolidColor;
    camera.backgroundColor = {0.1f, 0.13f, 0.1f, 1};
    camera.cullingMask = 1 << kMapMarkerLayer;
    o.SetActive(false);  // shown with the driving controls
    if (!track) return;  // a track that is not raced has nothing to frame

    vec3 low(1e9f), high(-1e9f);
    for (const tracks::CentreSample& s : track->centreLine) {
        low = glm::min(low, s.position);
        high = glm::max(high, s.position);
    }
    const vec3 centre = (low + high) * 0.5f;
    // Square on a 16:9 screen: the larger extent fills it, with a margin for the markers.
    camera.orthographicSize = std::max(high.x - low.x, high.z - low.z) * 0.55f + kMapRoadHalfWidth;
    // Close over the markers: the fog thickens with distance from the camera, and would wash the map out.
    camera.nearClipPlane = 1;
    camera.farClipPlane = high.y - low.y + 2 * kMapAbove;
    o.GetTransform().SetPosition({centre.x, high.y + 2 * kMapAbove, centre.z});
    o.GetTransform().SetEulerAngles({90, 0, 0});

    // The road as the map draws it: a light band, which the race's cameras never draw.
    std::vector<vec3> line;
    line.reserve(track->centreLine.size());
    for (const tracks::CentreSample& s : track->centreLine) line.push_back(s.position + vec3(0, kMapAbove, 0));
    auto road = std::make_shared<Material>(Shader::Unlit(), "Map road");
    road->SetColor({0.95f, 0.85f, 0.6f, 1});
    Object& band = Child(engine, "MapRoad", set);
    band.SetLayer(kMapMarkerLayer);
    band.AddComponent<MeshRenderer>(
        Meshes::Extrude({{-kMapRoadHalfWidth, 0}, {kMapRoadHalfWidth, 0}}, line, {.closedPath = true}), road).castShadows = false;
}

// A finish trigger across the road at the level's finish: a box wide enough for the road there,
// under `holder` at the origin so that the finish's position is a world position too.
Object& FinishTrigger(Engine& engine, const std::string& name, const std::string& tag, Transform& holder,
                      const tracks::Pose& finish, float width) {
    Object& o = Child(engine, name, holder, finish.position);
    o.SetTag(tag);
    o.SetLayer(kTrackGateLayer);
    o.GetTransform().SetLocalEulerAngles({0, finish.headingDegrees, 0});
    auto& box = o.AddComponent<BoxCollider>(vec3(width, kFinishHeight, kFinishDepth));
    box.SetCenter({0, kFinishHeight / 2 - 2, 0});
    box.SetTrigger(true);
    return o;
}

void BuildFinish(PlayscreenParts& parts) {
    Engine& engine = parts.race.engine;
    const tracks::Track& track = *parts.race.track;
    // The track's start line lies at the finish.
    const float width = track.SampleAt(0).width;
    Transform& holder = engine.CreateObject("Finish").GetTransform();
    Object& point = FinishTrigger(engine, "finishPoint", "Finish", holder, parts.layout.finish, width + 6);
    // The arch the player rides to; it stays in place when the trigger goes (the controller frees it).
    BuildFinishArch(engine, "Icon", point.GetTransform(), vec3(0), 0, width / 2 + 1.5f);
    Object& oppo = FinishTrigger(engine, "finishOppo", "Oppo", holder, parts.layout.finish, width + 6);
    parts.controller->finishPoint = &point;
    parts.controller->finishOppo = &oppo;
}

// What a level's deadly obstacles are made of: each kind a mesh, a collider's size and a paint.
enum class Hurdle { Mine, Spikes, Boulder };

std::shared_ptr<Material> HurdlePaint(Hurdle kind) {
    static const std::array<std::shared_ptr<Material>, 3> paints{
        PaintMaterial({0.75f, 0.1f, 0.08f, 1}, "Mine"),
        PaintMaterial({0.55f, 0.57f, 0.6f, 1}, "Spikes"),
        PaintMaterial({0.42f, 0.38f, 0.34f, 1}, "Boulder"),
    };
    return paints[static_cast<size_t>(kind)];
}

// A deadly obstacle on the ground at `foot`: touching it ends the race.
Object& BuildHurdle(Engine& engine, Transform& set, Hurdle kind, vec3 foot, vec3 forward, int number) {
    static const char* kNames[] = {"Mine", "Spikes", "Boulder"};
    Object& o = engine.CreateObject(fmt::format("{} {}", kNames[static_cast<size_t>(kind)], number), &set);
    o.SetTag("gameover");
    o.SetLayer(kTrackSceneryLayer);
    o.GetTransform().SetPosition(foot);
    o.GetTransform().LookAt(foot + vec3(forward.x, 0, forward.z));
    switch (kind) {
        case Hurdle::Mine: {
            // A red drum of explosive, upright.
            auto& r = o.AddComponent<MeshRenderer>(Meshes::Cylinder(0.6f, 1.4f, 16), HurdlePaint(kind));
            r.castShadows = true;
            o.GetTransform().SetPosition(foot + vec3(0, 0.7f, 0));
            o.AddComponent<BoxCollider>(vec3(1.2f, 1.4f, 1.2f));
            break;
        }
        case Hurdle::Spikes: {
            // A row of sharpened steel stakes along the road's edge.
            o.AddComponent<BoxCollider>(vec3(0.8f, 1.0f, 5.0f)).SetCenter({0, 0.5f, 0});
            for (int i = 0; i < 5; ++i) {
                Object& spike = Child(engine, "Spike", o.GetTransform(), {0, 0.5f, -2.0f + static_cast<float>(i)});
                spike.AddComponent<MeshRenderer>(Meshes::Cylinder(0.12f, 1.0f, 8), HurdlePaint(kind));
            }
            break;
        }
        case Hurdle::Boulder: {
            o.GetTransform().SetPosition(foot + vec3(0, 1.1f, 0));
            o.AddComponent<MeshRenderer>(Meshes::Sphere(1.3f, 10, 7), HurdlePaint(kind));
            o.AddComponent<SphereCollider>(1.3f);
            break;
        }
    }
    return o;
}

// The first place from `distance` on (within a stretch) where the road runs nearly straight: there no
// rider runs wide, so an obstacle beside the road is passed by all who keep to it.
float OnAStraight(const tracks::Track& track, float distance) {
    constexpr float kStraight = 1 / 300.0f;  // 1/m: a bend of 300 m radius or wider
    constexpr float kSearch = 150, kStep = 5;
    for (float d = distance; d < distance + kSearch; d += kStep)
        if (std::abs(track.SampleAt(d).curvature) < kStraight && std::abs(track.SampleAt(d + 30).curvature) < kStraight &&
            std::abs(track.SampleAt(d - 30).curvature) < kStraight)
            return d;
    return distance;
}

// The ten levels' obstacle sets, each with its preview camera "Camera"; only the raced level's set
// holds obstacles. They stand off the road, on alternate sides, more of them on later levels, so
// that a rider who keeps to the road passes them all.
void BuildHurdles(PlayscreenParts& parts) {
    Engine& engine = parts.race.engine;
    const tracks::Track& track = *parts.race.track;
    for (int level = 1; level <= play::kLevels; ++level) {
        Object& set = engine.CreateObject(fmt::format("Hurdles {}", level));
        set.SetActive(level == parts.level);
        parts.controller->levels_hurdles[static_cast<size_t>(level - 1)] = &set;
        Object& eye = Child(engine, "Camera", set.GetTransform());
        auto& camera = eye.AddComponent<Camera>();
        camera.depth = 2;  // over the race camera while the level's task is shown
        camera.farClipPlane = parts.race.drawDistance;
        camera.cullingMask = ~(1 << kMapMarkerLayer);
        if (level != parts.level) continue;

        const int count = 3 + level / 2;
        // Past the start and its grid, short of the finish.
        const float first = 200, last = track.length - 150;
        vec3 firstFoot{0.0f};
        for (int i = 0; i < count; ++i) {
            const float distance =
                OnAStraight(track, first + (last - first) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count));
            const tracks::CentreSample at = track.SampleAt(distance);
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            const auto kind = static_cast<Hurdle>((i + level - 1) % 3);
            const vec3 foot = GroundBeside(track, distance, side * (at.width / 2 + kHurdleClearance));
            BuildHurdle(engine, set.GetTransform(), kind, foot, at.forward, i + 1);
            if (i == 0) firstFoot = foot;
        }
        // The preview looks at the first obstacle from the road, as a rider coming to it sees it.
        const tracks::CentreSample view = track.SampleAt(OnAStraight(track, first + (last - first) * 0.5f / static_cast<float>(count)) - 18);
        eye.GetTransform().SetPosition(view.position + vec3(0, 4, 0));
        const vec3 target = firstFoot + vec3(0, 1, 0);
        eye.GetTransform().LookAt(target);
    }
}

}  // namespace

void BuildPlayscreenCourse(PlayscreenParts& parts) {
    Engine& engine = parts.race.engine;
    const tracks::Track& track = *parts.race.track;
    const RaceQuality& quality = RaceQualityFor(parts.race.quality);
    parts.race.drawDistance = RaceDrawDistance(parts.race.mode, quality);
    play& controller = *parts.controller;
    const std::array<Ref<Object>*, tracks::kPlayscreenTracks> setFields{&controller.track1, &controller.track2,
                                                                        &controller.track3};
    for (int n = 1; n <= tracks::kPlayscreenTracks; ++n) {
        Object& set = engine.CreateObject(fmt::format("Track {}", n));
        // As the controller shows them when the race starts: the scene's first frame is drawn before that.
        set.SetActive(n == parts.trackNumber);
        parts.trackSets[static_cast<size_t>(n - 1)] = &set;
        *setFields[static_cast<size_t>(n - 1)] = &set;
        BuildMapCamera(engine, set.GetTransform(), n == parts.trackNumber ? &track : nullptr);
    }
    Transform& set = parts.trackSets[static_cast<size_t>(parts.trackNumber - 1)]->GetTransform();
    BuildTrackGround(engine, track, parts.race.mode, quality, set);
    vehicle::WaypointContainer& path = BuildWaypointPath(engine, track, fmt::format("Waypoints {}", parts.trackNumber), set);
    parts.race.waypoints = &path;
    parts.race.raceTrack = &BuildRaceTrackMeasure(engine, track, fmt::format("Track {}", parts.trackNumber), set);
    const std::array<Ref<vehicle::WaypointContainer>*, tracks::kPlayscreenTracks> pathFields{
        &controller.waypointsContainer, &controller.waypointsContainer2, &controller.waypointsContainer3};
    *pathFields[static_cast<size_t>(parts.trackNumber - 1)] = &path;
    BuildSkyAndSun(engine, parts.race.mode, parts.race.drawDistance, quality);
    BuildFinish(parts);
    BuildHurdles(parts);
}

}  // namespace pm::game
