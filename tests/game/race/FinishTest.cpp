// The finish: the finishing hook hands each rider its place, the results list fills as they come,
// computer riders stop after their finish, and the player's finish plays the win or the lose
// sequence into the race controller's result.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/race/FinishLine.h"
#include "game/race/FinishingHook.h"
#include "game/race/GamePlayScript.h"
#include "game/race/Game_Controller.h"
#include "game/race/PlayerBehaviour.h"
#include "game/race/PositonHandler.h"
#include "game/race/ScreenShotHandler.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/NavigationAgent.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"
#include "tests/game/race/RaceWorld.h"
#include "tests/packages/racepos/RaceRig.h"
#include "tests/support/TestTrack.h"

namespace pm::game {
namespace {

using racepos::testing::Ride;

// A rider of the test race: ridden along the line at `speed` m/s from its grid slot (the player is
// kinematic, as exact as a script), or driven by a computer driver on the road when `speed` is 0.
struct Entry {
    std::string name;
    int slot;
    float speed = 0;
    bool player = false;
};

// A race scene by hand on the shared test track, each rider finishing on its first lap, with the
// race controller, the set-up, the finish line, the results list and the photo.
struct FinishTest : pm::testing::RaceWorld {
    const pm::testing::TestTrack& layout = pm::testing::GetTestTrack();
    std::vector<Entry> entries;
    struct Rider {
        Object* object = nullptr;
        racepos::RaceLap* lap = nullptr;
        PlayerBehaviour* behaviour = nullptr;
    };
    std::vector<Rider> riders;
    std::array<Object*, GamePlayScript::kPopups> popups{};
    Object *controls = nullptr, *blocker = nullptr, *biker = nullptr, *dummyBiker = nullptr, *photo = nullptr;
    Object* fire = nullptr;
    std::vector<Object*> confetti;
    std::vector<ui::Text*> lines;
    Rigidbody* playerBody = nullptr;
    bike::BikePhysics* playerBike = nullptr;

    void Race(std::vector<Entry> field) {
        entries = std::move(field);
        Start({}, {{"levelConditions", 1}});
        UseRaceScene([this](Engine& e) { Build(e); });
        Load("GameplayDirt");
    }

    void Build(Engine& e) {
        riders.clear();
        confetti.clear();
        lines.clear();
        e.CreateObject("AudioSource").AddComponent<AudioSource>();
        Object& canvas = e.CreateObject("Canvas");
        for (size_t i = 0; i < popups.size(); ++i) {
            popups[i] = &e.CreateObject("Popup " + std::to_string(i), &canvas.GetTransform());
            popups[i]->SetActive(false);
        }
        controls = &e.CreateObject("Controls", &canvas.GetTransform());
        blocker = &e.CreateObject("ZeroAlpha", &canvas.GetTransform());
        blocker->SetActive(false);
        auto& script = e.CreateObject("GamePlayScript").AddComponent<GamePlayScript>();
        for (size_t i = 0; i < popups.size(); ++i) script.popups[i] = popups[i];
        script.mobileControls = controls;
        script.zeroAlpha = blocker;

        auto& results = e.CreateObject("Results").AddComponent<PositonHandler>();
        for (int i = 0; i < 6; ++i) {
            lines.push_back(&e.CreateObject("Place " + std::to_string(i + 1), &canvas.GetTransform()).AddComponent<ui::Text>());
            results.positionsText.push_back(lines.back());
        }
        photo = &e.CreateObject("Photo");
        photo->SetActive(false);
        e.CreateObject("ScreenShotHandler").AddComponent<ScreenShotHandler>().ssCanvas = photo;

        Object& finishObject = e.CreateObject("FinishLine");
        auto& finish = finishObject.AddComponent<FinishLine>();
        for (int i = 0; i < 4; ++i) {
            confetti.push_back(&e.CreateObject("Confetti", &finishObject.GetTransform()));
            confetti.back()->SetActive(false);
            finish.confetties.push_back(confetti.back());
        }
        fire = &e.CreateObject("Fire", &finishObject.GetTransform());
        fire->SetActive(false);
        finish.fire = fire;

        std::vector<float> checkpoints;
        for (const auto& mark : layout.checkpoints) checkpoints.push_back(mark.distance);
        auto& track = e.CreateObject("Track").AddComponent<racepos::RaceTrack>(
            racepos::TrackPath("test track", layout.centreLine), checkpoints, layout.roadWidth);
        const pm::testing::RoadMesh mesh = layout.BuildRoadMesh();
        e.CreateObject("Road").AddComponent<TriangleMeshCollider>().SetMesh(mesh.positions, mesh.indices, mesh.normals);
        auto& path = e.CreateObject("Waypoints").AddComponent<vehicle::WaypointContainer>(
            vehicle::WaypointPath("test track", layout.centreLine, layout.roadWidth));

        auto& controller = e.CreateObject("Game_Controller").AddComponent<Game_Controller>();
        controller.bikeMaterials.resize(4);
        biker = &e.CreateObject("Biker");
        dummyBiker = &e.CreateObject("DummyBiker");
        dummyBiker->SetActive(false);
        controller.biker = biker;
        controller.dummyBiker = dummyBiker;

        for (const Entry& entry : entries) {
            const pm::testing::TrackMark& grid = layout.grid.at(static_cast<size_t>(entry.slot));
            Object& rider = e.CreateObject(entry.name);
            if (entry.speed > 0) {
                auto& ride = rider.AddComponent<Ride>(track.Path(), grid.distance - layout.length, 0.0f,
                                                      std::vector<racepos::testing::Leg>{{2 * layout.length, entry.speed}});
                rider.GetTransform().SetPosition(ride.Start());
            } else {
                rider.GetTransform().SetPosition(grid.position);
                rider.GetTransform().SetRotation(glm::quatLookAtLH(grid.forward, glm::vec3(0, 1, 0)));
                bike::AddBikeBody(rider, {});
                rider.AddComponent<vehicle::VehicleController>();
                auto& driver = rider.AddComponent<vehicle::ComputerDriver>();
                driver.waypointsContainer = &path;
                driver.randomSeed = static_cast<std::uint64_t>(entry.slot + 1);
                e.CreateObject("Agent", &rider.GetTransform()).AddComponent<vehicle::NavigationAgent>();
            }
            if (entry.player) {
                rider.SetTag("Player");
                playerBody = &rider.AddComponent<Rigidbody>();
                playerBody->SetKinematic(true);
                playerBike = &rider.AddComponent<bike::BikePhysics>();
                controller.player = &rider;
            }
            rider.AddComponent<racepos::RacePosition>();
            auto& lap = rider.AddComponent<racepos::RaceLap>();
            lap.lastLap = 1;
            HookFinish(lap);
            auto& behaviour = rider.AddComponent<PlayerBehaviour>();
            behaviour.playerName = entry.name;
            riders.push_back({&rider, &lap, &behaviour});
        }
    }

    std::vector<std::string>& Names() { return Game_Controller::Static->racePositionNames; }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const ui::Text* line : lines) out.push_back(line->text);
        return out;
    }
    double Now() const { return engine->GetTime().GameTime(); }
    // Frames until rider `i` has finished; the game time of that frame.
    double UntilFinished(size_t i, double limit = 60) {
        EXPECT_TRUE(RunUntil(limit, [&] { return riders[i].lap->hasFinished; })) << riders[i].object->Name();
        return Now();
    }

    // The first frame, after `from`, in which each of `marks` held, in seconds after `from`.
    struct Mark {
        const char* what;
        double at;
        std::function<bool()> done;
    };
    void ExpectTimeline(double from, const std::vector<Mark>& marks, double until) {
        std::vector<double> first(marks.size(), -1);
        auto look = [&] {
            for (size_t i = 0; i < marks.size(); ++i)
                if (first[i] < 0 && marks[i].done()) first[i] = Now() - from;
        };
        look();
        // Counted in frames: the result stops game time.
        for (int frame = 0; frame < static_cast<int>(until * 60); ++frame) {
            Frame();
            look();
        }
        // A wait started inside the frame's fixed steps is due up to a frame either side of its time.
        for (size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(first[i], marks[i].at, 1.0 / 60 + 1e-6) << marks[i].what;
    }
};

// Six riders at their own speeds: places 1 to 6 in the order they cross, the list showing each as
// it comes, refreshing until a second of game time after the sixth, then frozen.
TEST_F(FinishTest, SixFinishersTakePlacesOneToSixAndTheListFreezesASecondAfterTheSixth) {
    Race({{"Slot0", 0, 20}, {"Slot1", 1, 30}, {"Slot2", 2, 25}, {"Slot3", 3, 35}, {"Slot4", 4, 22}, {"Slot5", 5, 28}});
    const std::vector<size_t> order{3, 1, 5, 2, 4, 0};
    for (size_t k = 0; k < order.size(); ++k) {
        UntilFinished(order[k]);
        Frame();
        EXPECT_EQ(riders[order[k]].behaviour->playerFinalPosition, static_cast<int>(k) + 1) << riders[order[k]].object->Name();
        std::vector<std::string> expected(6);
        for (size_t j = 0; j <= k; ++j) expected[j] = entries[order[j]].name;
        EXPECT_EQ(Shown(), expected) << "after " << k + 1 << " finishers";
    }
    EXPECT_FALSE(GameManager::Instance().win);
    EXPECT_FALSE(popups[1]->ActiveSelf() || popups[3]->ActiveSelf()) << "computer riders only fill the list";

    engine->GetTime().SetTimeScale(0.5f);
    Run(1.6);  // 0.8 s of game time
    Names()[0] = "changed";
    Frame();
    EXPECT_EQ(lines[0]->text, "changed") << "still refreshing";
    Run(0.5);
    Names()[0] = "too late";
    Frame();
    EXPECT_EQ(lines[0]->text, "changed") << "frozen";
}

// The player second behind one computer rider loses: the list shows that rider first, the player
// second; the controls go, the blocker comes, and the fail panel follows 3.4 s after the line.
TEST_F(FinishTest, ThePlayerSecondLosesAfterTheLoseSequence) {
    Race({{"Ace", 0, 30}, {"You", 1, 25, true}});
    UntilFinished(0);
    const double line = UntilFinished(1);
    EXPECT_EQ(riders[1].behaviour->playerFinalPosition, 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ace", "You"}));
    Frame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ace", "You", "", "", "", ""}));
    EXPECT_FALSE(controls->ActiveSelf());
    EXPECT_TRUE(blocker->ActiveSelf());

    ExpectTimeline(line,
                   {{"bike stops obeying", 0.2, [&] { return !playerBike->activeControl; }},
                    {"drag 4", 0.3, [&] { return playerBody->Drag() >= 4; }},
                    {"drag 8", 0.4, [&] { return playerBody->Drag() >= 8; }},
                    {"fail panel", 3.4, [&] { return popups[1]->ActiveSelf(); }}},
                   3.6);
    EXPECT_FALSE(GameManager::Instance().win);
    EXPECT_FALSE(fire->ActiveSelf());
    for (Object* c : confetti) EXPECT_FALSE(c->ActiveSelf());
    EXPECT_FALSE(popups[3]->ActiveSelf());
    EXPECT_FALSE(popups[6]->ActiveSelf());
}

// The player first wins: fire and the win flag at the line, confetti 0.1 s apart, the bike let go
// and braked, the free-standing rider, the photo, and the win panel 3.4 s after the line.
TEST_F(FinishTest, ThePlayerFirstWinsAfterTheWinSequence) {
    Race({{"You", 0, 30, true}, {"Slow", 1, 20}});
    const double line = UntilFinished(0);
    EXPECT_EQ(riders[0].behaviour->playerFinalPosition, 1);
    EXPECT_TRUE(fire->ActiveSelf());
    EXPECT_TRUE(GameManager::Instance().win);
    EXPECT_FALSE(controls->ActiveSelf());
    EXPECT_TRUE(blocker->ActiveSelf());

    std::vector<Mark> marks;
    for (size_t i = 0; i < 4; ++i) marks.push_back({"confetti", 0.1 * static_cast<double>(i + 1), [this, i] { return confetti[i]->ActiveSelf(); }});
    marks.push_back({"bike stops obeying", 0.2, [&] { return !playerBike->activeControl; }});
    marks.push_back({"drag 4", 0.3, [&] { return playerBody->Drag() >= 4; }});
    marks.push_back({"drag 8", 0.4, [&] { return playerBody->Drag() >= 8; }});
    marks.push_back({"free-standing rider", 1.4, [&] { return dummyBiker->ActiveSelf() && !biker->ActiveSelf(); }});
    // The photo's frame shows a second after the photo is asked for.
    marks.push_back({"photo", 2.4 + 1.0, [&] { return photo->ActiveSelf(); }});
    marks.push_back({"backdrop", 3.4, [&] { return popups[6]->ActiveSelf(); }});
    marks.push_back({"win panel", 3.4, [&] { return popups[3]->ActiveSelf(); }});
    ExpectTimeline(line, marks, 3.6);
    EXPECT_FALSE(popups[1]->ActiveSelf());
}

// Two computer riders finishing before the player end nothing; each rides on for 2 s of game time
// after its own finish, then stands: no driver, engine off, no external control, at rest.
TEST_F(FinishTest, ComputerRidersFinishingFirstStopTwoSecondsAfterTheirFinishAndTheRaceGoesOn) {
    Race({{"Driven A", 0}, {"Driven B", 1}, {"You", 5, 6, true}});
    engine->GetTime().SetTimeScale(1.5f);
    std::array<double, 2> finished{-1, -1}, stopped{-1, -1};
    std::array<float, 2> speedWhenStopped{};
    auto running = [](Object& rider) { return rider.GetComponent<vehicle::ComputerDriver>() != nullptr; };
    for (int frame = 0; frame < 120 * 60 && (stopped[0] < 0 || stopped[1] < 0); ++frame) {
        Frame();
        for (size_t i = 0; i < 2; ++i) {
            if (finished[i] < 0 && riders[i].lap->hasFinished) finished[i] = Now();
            if (stopped[i] < 0 && !running(*riders[i].object)) {
                stopped[i] = Now();
                speedWhenStopped[i] = glm::length(riders[i].object->GetComponent<Rigidbody>()->Velocity());
            }
        }
    }
    Frame();  // the bikes' next step sees the stop
    std::vector<std::string> inOrder;
    for (size_t i : finished[0] <= finished[1] ? std::array<size_t, 2>{0, 1} : std::array<size_t, 2>{1, 0}) {
        Object& rider = *riders[i].object;
        inOrder.push_back(rider.Name());
        ASSERT_GT(finished[i], 0) << rider.Name() << " finished";
        // A wait started inside the frame's fixed steps is due up to a frame (of 1.5 × 1/60 s) later.
        EXPECT_NEAR(stopped[i] - finished[i], 2.0, 1.5 / 60 + 1e-6) << rider.Name();
        auto* controller = rider.GetComponent<vehicle::VehicleController>();
        EXPECT_FALSE(controller->externallyControlled);
        EXPECT_FALSE(controller->EngineRunning());
        EXPECT_LT(speedWhenStopped[i], 1e-3f) << rider.Name();
        EXPECT_EQ(controller->Bike().State().falls, 0) << rider.Name() << ": a stop by hand is not a hit";
    }
    EXPECT_NE(finished[0], finished[1]);
    EXPECT_EQ(Names(), inOrder);
    EXPECT_FALSE(riders[2].lap->hasFinished);
    EXPECT_TRUE(controls->ActiveSelf());
    EXPECT_FALSE(GameManager::Instance().win || GameManager::Instance().gameover);
    for (Object* p : popups) EXPECT_FALSE(p->ActiveSelf());
}

}  // namespace
}  // namespace pm::game
