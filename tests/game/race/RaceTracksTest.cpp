// The race tracks as the race scenes build them: the twelve levels' sets with only the chosen one
// filled, the road under the grid with each surface's grip, fail zones below the drops, the start
// line's board, the quality's thinning of the props, and the start line's behaviour.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "game/race/GroundChecker.h"
#include "game/race/StartLine.h"
#include "game/scenes/RaceQuality.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/scenes/RaceTrackLayers.h"
#include "game/scenes/RaceTrackProps.h"
#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "game/tracks/TrackStyle.h"
#include "packages/racepos/RaceTrack.h"
#include "packages/tween/TweenEngine.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {
namespace {

using glm::vec3;
using tracks::TrackMode;

// Builds race tracks in a real engine with physics and rendering settings, then checks the objects
// made and how they behave while frames are stepped by hand. TrackWorld holds the clock, the
// systems and the log capture; BuiltTrack adds a generated track passed through BuildRaceTracks,
// and TriggerWorld adds one behaviour on a trigger box. A built set starts inactive, so a test
// that casts rays at the road or drops a body on it must call Activate first. Time moves only in
// Run, so nothing falls or triggers between calls.
struct TrackWorld {
    StepClock clock;
    Engine engine{clock};
    PhysicsSystem physics{engine};
    RenderSystem render{engine, nullptr};
    tween::TweenEngine tweens{engine};  // the start's lights swing
    LogCapture log;

    // The whole body is put together inside one BuildObjects call, so its tag, place and velocity
    // are set before it takes part in a frame. The engine owns the object; the returned reference
    // is good until the object is destroyed.
    Object& Body(const std::string& name, const std::string& tag, vec3 at, vec3 velocity = vec3(0)) {
        Object* o = nullptr;
        engine.BuildObjects([&] {
            o = &engine.CreateObject(name);
            o->SetTag(tag);
            o->GetTransform().SetPosition(at);
            o->AddComponent<SphereCollider>(0.4f);
            auto& body = o->AddComponent<Rigidbody>();
            // At speed 12 a body covers 0.2 units in a frame of 1/60 s, so its path is swept to
            // keep it from skipping thin colliders.
            body.SetContinuousCollision(true);
            body.SetVelocity(velocity);
        });
        return *o;
    }
    // The frame count is cut down to a whole number: 2.5 s gives 150 frames, and anything shorter
    // than a frame gives none.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            clock.Step();
            engine.Frame();
        }
    }
};

// A whole track built as the race scene builds it.
struct BuiltTrack : TrackWorld {
    RaceSceneParts parts;
    // A null track is generated from the mode and level; a given one is shared, which spares a
    // second generation when a test builds several worlds. The caller must then pass the mode and
    // level the track was made for, since the parts take those from the arguments and not from the
    // track.
    BuiltTrack(TrackMode mode, int level, std::shared_ptr<const tracks::Track> track = nullptr, int quality = 3)
        : parts{.engine = engine,
                .mode = mode,
                .level = level,
                .quality = quality,
                .track = track ? std::move(track)
                               : std::make_shared<const tracks::Track>(tracks::GenerateTrack(tracks::LevelTrackParams(mode, level)))} {
        engine.BuildObjects([&] { BuildRaceTracks(parts); });
    }
    const tracks::Track& Track() const { return *parts.track; }
    // As the race set-up does when the scene opens.
    void Activate() {
        // Levels count from 1 and the sets from 0, so level 12 is set 11. One frame follows, so
        // the set has been active for a frame before a test queries it.
        parts.lPlay[static_cast<size_t>(parts.level - 1)]->SetActive(true);
        Run(1.0f / 60);
    }
};

TEST(RaceTracks, OnlyTheChosenLevelHasContentAndEverySetStartsInactive) {
    BuiltTrack t(TrackMode::Dirt, 3);
    for (int level = 1; level <= tracks::kLevelCount; ++level) {
        const auto i = static_cast<size_t>(level - 1);
        SCOPED_TRACE(level);
        ASSERT_NE(t.parts.lPlay[i], nullptr);
        ASSERT_NE(t.parts.levelPositions[i], nullptr);
        EXPECT_EQ(t.parts.lPlay[i]->Name(), "Track " + std::to_string(level));
        EXPECT_EQ(t.parts.levelPositions[i]->Name(), "StartPoint " + std::to_string(level));
        EXPECT_FALSE(t.parts.lPlay[i]->ActiveSelf());
        // The comparison works both ways: level 3 must have children, and the other sets must
        // exist but stay empty.
        EXPECT_EQ(t.parts.lPlay[i]->GetTransform().ChildCount() > 0, level == 3);
        EXPECT_EQ(t.parts.levelPositions[i]->GetTransform().ChildCount(), 0u);
    }
    const tracks::GridSlot& pole = t.Track().grid.front();
    // Index 2 is level 3, the chosen one. Its start point takes the place and heading of the first
    // grid slot, while an unchosen level's start point stays at the origin.
    const Transform& start = t.parts.levelPositions[2]->GetTransform();
    EXPECT_EQ(start.LocalPosition(), pole.position);
    // The dot product of two unit vectors is 1 when they agree; this tolerance allows a heading
    // about 0.8 degrees off.
    EXPECT_NEAR(glm::dot(start.Forward(), pole.forward), 1.0f, 1e-4f);
    EXPECT_EQ(t.parts.levelPositions[0]->GetTransform().LocalPosition(), vec3(0));

    EXPECT_EQ(t.parts.checkpoints.size(), t.Track().checkpoints.size());
    EXPECT_EQ(t.parts.failZones.size(), t.Track().failZones.size());
    ASSERT_NE(t.parts.startLine, nullptr);
    ASSERT_NE(t.parts.raceTrack, nullptr);
    ASSERT_NE(t.parts.waypoints, nullptr);
    // The path's length may differ from the track's by up to one unit, but the checkpoint and
    // waypoint counts must match exactly.
    EXPECT_NEAR(t.parts.raceTrack->Path().Length(), t.Track().length, 1.0f);
    EXPECT_EQ(t.parts.raceTrack->CheckpointCount(), static_cast<int>(t.Track().checkpoints.size()));
    EXPECT_EQ(t.parts.waypoints->Path().WaypointCount(), t.Track().waypoints.size());
    EXPECT_EQ(t.parts.drawDistance, RaceQualityFor(3).drawDistance);
}

// The quality shortens the view (the snow's thicker air ends it sooner still) and switches the sun's shadows.
TEST(RaceTracks, TheQualitySetsTheDrawDistanceWithinTheModesFogAndTheSunsShadows) {
    // The rows exercise both limits. In snow at quality 0 the quality's own distance is expected,
    // while at quality 5 the style's fogEnd takes its place. Whichever applies must reach both the
    // parts and the end of the rendered fog.
    for (const auto& [mode, quality, expected] : {std::tuple{TrackMode::Dirt, 0, RaceQualityFor(0).drawDistance},
                                                  std::tuple{TrackMode::Snow, 0, RaceQualityFor(0).drawDistance},
                                                  std::tuple{TrackMode::Snow, 5, tracks::StyleOf(TrackMode::Snow).fogEnd},
                                                  std::tuple{TrackMode::Dirt, 3, RaceQualityFor(3).drawDistance}}) {
        SCOPED_TRACE(quality);
        BuiltTrack t(mode, 1, nullptr, quality);
        EXPECT_EQ(t.parts.drawDistance, expected);
        EXPECT_EQ(t.render.Settings().fogEndDistance, expected);
        EXPECT_TRUE(t.render.Settings().fog);
        // No set is activated here and Find passes over inactive objects, so the sun has to stand
        // outside the level sets to be found.
        EXPECT_EQ(t.engine.Find("Sun")->GetComponent<DirectionalLight>()->shadows, RaceQualityFor(quality).shadows);
    }
}

// The wheels' cast at every slot of the grid meets the road, and reads the grip of the surface it hit.
TEST(RaceTracks, ARayDownAtEveryGridSlotHitsTheRoadWithItsSurfacesGrip) {
    for (const auto& [mode, level] : {std::pair{TrackMode::Dirt, 4}, std::pair{TrackMode::Snow, 12}}) {
        SCOPED_TRACE(level);
        BuiltTrack t(mode, level);
        t.Activate();
        PhysicsWorld& world = t.physics.ActiveWorld();
        ASSERT_EQ(t.Track().grid.size(), 6u);
        for (const tracks::GridSlot& slot : t.Track().grid) {
            RaycastHit hit;
            // The ray starts 3 above the slot and reaches 7 below it. The layer mask limits it to
            // the ground, so scenery over the grid cannot be hit in place of the road.
            ASSERT_TRUE(world.Raycast(slot.position + vec3(0, 3, 0), {0, -1, 0}, 10, hit,
                                      {.layers = LayerBit(kTrackGroundLayer)}));
            EXPECT_EQ(hit.collider->GetObject().Name(), "Road");
            EXPECT_NEAR(hit.point.y, slot.position.y, 0.05f);
            ASSERT_NE(hit.material, nullptr);
            // The hit triangle's index is used directly as an index into the road's surfaces. That
            // holds only while the collider keeps the triangles in the order of the surface list,
            // with one surface for each triangle.
            EXPECT_EQ(hit.material->friction,
                      tracks::SurfaceFriction(t.Track().road.surfaces[static_cast<size_t>(hit.triangleIndex)]));
        }
    }
}

TEST(RaceTracks, FailZonesCatchABodyRidingOffADrop) {
    const auto track = std::make_shared<const tracks::Track>(tracks::GenerateTrack(tracks::LevelTrackParams(TrackMode::Dirt, 12)));
    ASSERT_FALSE(track->drops.empty());
    const tracks::Drop& drop = track->drops.front();
    // The middle of the drop is sampled, as far as possible from both ends, where the body could
    // land back on solid ground.
    const tracks::CentreSample s = track->SampleAt((drop.from + drop.to) / 2);
    // The drop's side acts as a sign on the right vector: 1 keeps it pointing right and -1 turns
    // it left, so the body leaves towards the drop on either side.
    const vec3 out = s.Right() * static_cast<float>(drop.side);
    // Just over the guard rail at the road's edge, flying out.
    const vec3 overTheRail = s.position + out * (s.width / 2 + 0.5f) + vec3(0, 2.5f, 0);
    // Falling close to the cliff and flying far out over the pit (between two zones, once).
    for (const float speed : {3.0f, 12.0f}) {
        SCOPED_TRACE(speed);
        // Each speed gets a fresh world, because a zone's flag from the first flight would
        // otherwise count for the second.
        BuiltTrack t(TrackMode::Dirt, 12, track, 0);
        t.Activate();
        t.Body("Bike", "Player", overTheRail, out * speed);
        t.Run(2.5f);
        int caught = 0;
        // Every fail zone must carry a GroundChecker, since the result is used without a null
        // check. A body may touch two neighbouring zones on its way down, so one or more flags
        // pass.
        for (Object* zone : t.parts.failZones) caught += zone->GetComponent<GroundChecker>()->once ? 1 : 0;
        EXPECT_GE(caught, 1);
    }
}

TEST(RaceTracks, TheQualitysPropDensityThinsTheProps) {
    const tracks::Track track = tracks::GenerateTrack(tracks::LevelTrackParams(TrackMode::Snow, 5));
    // Starting below zero lets the lowest quality place no props at all and still pass the
    // comparison with the previous count.
    int previous = -1;
    for (int quality = 0; quality <= 5; ++quality) {
        SCOPED_TRACE(quality);
        const float density = RaceQualityFor(quality).propDensity;
        TrackWorld w;
        int placed = 0;
        w.engine.BuildObjects([&] {
            placed = BuildRaceProps(w.engine, track, density, w.engine.CreateObject("Set").GetTransform(), kTrackSceneryLayer);
        });
        int expected = 0;
        // A prop stays when its rank is strictly below the density: at 0.4, rank 0.39 is placed
        // and rank 0.4 is not. A higher density therefore keeps all that a lower one kept and adds
        // to it.
        for (const tracks::Prop& p : track.props) expected += p.rank < density ? 1 : 0;
        EXPECT_EQ(placed, expected);
        EXPECT_GE(placed, previous);
        previous = placed;
    }
    // The loop would also pass if every quality placed the same number, so the two ends of the
    // scale must differ strictly.
    EXPECT_LT(RaceQualityFor(0).propDensity, RaceQualityFor(5).propDensity);
    EXPECT_LT(RaceQualityFor(0).drawDistance, RaceQualityFor(5).drawDistance);
    // Valid qualities run from 0 to 5; a value just outside either end throws instead of being
    // clamped.
    EXPECT_THROW(RaceQualityFor(6), std::out_of_range);
    EXPECT_THROW(RaceQualityFor(-1), std::out_of_range);
}

// A trigger box at the origin with the behaviour on it, and riders dropped through it.
template <class B>
struct TriggerWorld : TrackWorld {
    Object* gate = nullptr;
    B* behaviour = nullptr;
    BoxCollider* box = nullptr;
    TriggerWorld() {
        engine.BuildObjects([&] {
            gate = &engine.CreateObject("Gate");
            box = &gate->AddComponent<BoxCollider>(vec3(10, 2, 10));
            box->SetTrigger(true);
            behaviour = &gate->AddComponent<B>();
        });
    }
    // The rider starts above the box and has 90 frames to fall through it. It is destroyed at
    // once, so it cannot touch the trigger again when the next rider is dropped.
    void DropThrough(const std::string& tag) {
        Object& rider = Body("Rider", tag, {0, 3, 0});
        Run(1.5f);
        engine.DestroyImmediate(rider);
    }
};

TEST(StartLine, TheBoardTurnsOnceForThePlayerOnly) {
    TriggerWorld<StartLine> w;
    Object* board = nullptr;
    w.engine.BuildObjects([&] { board = &w.engine.CreateObject("Board"); });
    w.behaviour->board = board;
    // Reads -1 while the board faces its initial +Z and 1 after half a turn, so one number tells
    // the two states apart.
    const auto yaw = [&] { return glm::dot(board->GetTransform().Forward(), vec3(0, 0, -1)); };

    // An untagged rider must leave the collider enabled as well, or the player coming after it
    // would not be noticed.
    w.DropThrough("Untagged");
    EXPECT_NEAR(yaw(), -1.0f, 1e-5f);
    EXPECT_TRUE(w.box->Enabled());
    w.DropThrough("Player");
    EXPECT_NEAR(yaw(), 1.0f, 1e-5f);
    EXPECT_TRUE(w.behaviour->once);
    EXPECT_FALSE(w.box->Enabled());

    // Even with its collider on again, a second pass turns nothing.
    board->GetTransform().SetLocalEulerAngles({0, 0, 0});
    // The board was set back to zero angles, so a second turn would read 1. Switching the collider
    // on again leaves the once flag as the only thing that can prevent it.
    w.box->SetEnabled(true);
    w.DropThrough("Player");
    EXPECT_NEAR(yaw(), -1.0f, 1e-5f);
}

}  // namespace
}  // namespace pm::game
