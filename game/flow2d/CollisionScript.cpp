/*
 * Counts laps and settles the race from the triggers its bike enters. OnTriggerEnter leads to
 * PlayerFinish or RiderFinish; each counts a lap or, on the last one, raises the shared
 * `posCounter`, so the order of arrival gives the places. Delayed calls then show the badge and
 * the end screen, or park the rider. The state is shared through GameManager's flags and
 * `play::playScript`, which can be null and is read again by the delayed calls that need it.
 */
#include "game/flow2d/CollisionScript.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/flow2d/play.h"
#include "packages/bike/BikePhysics.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {

namespace {

// For this long after a counted crossing the bike ignores triggers, so touching the line again
// does not count a second lap.
constexpr float kOnceSeconds = 5;
constexpr float kResultDelay = 4;          // the finish's sound, then the badge or the game-over screen
// Runs from the finish, as kResultDelay does, so the badge comes 5.5 s before the level-complete
// call.
constexpr float kLevelCompleteDelay = 9.5f;
constexpr float kStopDelay = 1;

// The race is neither paused nor decided.
bool Racing() {
    const GameManager& gm = GameManager::Instance();
    return !gm.level_completed && !gm.pause && !gm.game_over;
}

void PlaySound(Engine& engine, const char* name) {
    AudioSource* source = nullptr;
    if (Object* holder = engine.Find(name)) source = holder->GetComponent<AudioSource>();
    if (source)
        source->Play();
    else
        Log::Error(fmt::format("CollisionScript: the scene has no \"{}\" with an audio source", name));
}

void ShowChild(Object& bike, const char* name) {
    if (Transform* child = bike.GetTransform().Find(name))
        child->GetObject().SetActive(true);
    else
        Log::Error(fmt::format("CollisionScript: the bike \"{}\" has no child \"{}\"", bike.Name(), name));
}

}  // namespace

void CollisionScript::OnSceneStart() {
    once = false;
    // Counts a computer rider's laps; the player's are in `race.myLap`.
    currentLap = 1;
}

void CollisionScript::CountOnce() {
    once = true;
    Invoke([this] { FalseOnce(); }, kOnceSeconds);
}

void CollisionScript::FalseOnce() { once = false; }

void CollisionScript::OnTriggerEnter(Collider& other) {
    play* race = play::playScript;
    // Once the player has finished, Racing is false, so riders who cross later take no place and
    // are not parked.
    if (once || !race || !Racing()) return;
    const std::string& tag = other.GetObject().Tag();
    // The tag is that of the trigger entered, not of this bike; a player's bike that enters an
    // "Oppo" trigger is turned away in RiderFinish unless it has a ComputerDriver.
    if (tag == "Finish" && race->myBike.Get() == &GetObject())
        PlayerFinish(*race);
    else if (tag == "Oppo")
        RiderFinish(*race);
}

void CollisionScript::PlayerFinish(play& race) {
    CountOnce();
    // With `myLap` at 1 and `totalLaps` at 2, the first crossing makes it 2 and the second
    // finishes the race.
    if (race.myLap != race.totalLaps) {
        ++race.myLap;
        return;
    }
    // With `posCounter` at 2 the player comes third: a `placeToWin` of 3 wins, one of 2 loses.
    const int place = ++race.posCounter;
    Object& bike = GetObject();
    if (auto* physics = bike.GetComponent<bike::BikePhysics>()) physics->activeControl = false;
    ShowChild(bike, "RotateCam");
    race.HideControlles();
    if (place > play::RulesOf(race.level).placeToWin) {
        // Set now rather than with the delayed screen, so no trigger counts in between.
        GameManager::Instance().game_over = true;
        PlaySound(GetEngine(), "LoseSound");
        Invoke([this] { CallGameOver(); }, kResultDelay);
        return;
    }
    Invoke([this] { OnPosition(); }, kResultDelay);
    PlaySound(GetEngine(), "WinSound");
    GameManager::Instance().level_completed = true;
    Invoke([this] { CallLevelComplete(); }, kLevelCompleteDelay);
}

void CollisionScript::RiderFinish(play& race) {
    auto* driver = GetObject().GetComponent<vehicle::ComputerDriver>();
    // A rider that has not yet ridden most of a lap is crossing the line from the grid.
    if (!driver || driver->waypointsPassed <= kWaypointsBeforeFinish) return;
    // Comes after the waypoint check, so crossing from the grid does not start the ignored spell.
    CountOnce();
    if (currentLap != race.totalLaps) {
        ++currentLap;
        return;
    }
    ++race.posCounter;
    if (auto* controller = GetObject().GetComponent<vehicle::VehicleController>()) controller->canControl = false;
    driver->SetEnabled(false);
    Invoke([this] { StopAI(); }, kStopDelay);
}

void CollisionScript::OnPosition() {
    const play* race = play::playScript;
    if (!race || !race->myBike) return;
    ShowChild(*race->myBike, "Particles");
    Object* badges = GetEngine().Find("Positions");
    // Places count from 1 and children from 0, so place 1 shows child 0. While `level_completed`
    // stands, RiderFinish is not reached and cannot raise the counter past the player's place.
    const int index = race->posCounter - 1;
    if (badges && index >= 0 && static_cast<size_t>(index) < badges->GetTransform().ChildCount())
        badges->GetTransform().Child(static_cast<size_t>(index)).GetObject().SetActive(true);
    else
        Log::Error(fmt::format("CollisionScript: the scene has no \"Positions\" badge for place {}", race->posCounter));
}

void CollisionScript::CallGameOver() {
    if (play* race = play::playScript) race->GameOver();
}

void CollisionScript::CallLevelComplete() {
    if (play* race = play::playScript) race->levelComplete();
}

void CollisionScript::StopAI() {
    Transform& transform = GetTransform();
    // Made kinematic before it is placed, so that forces and gravity do not move the bike from its
    // parked pose.
    if (auto* body = GetObject().GetComponent<Rigidbody>()) body->SetKinematic(true);
    glm::vec3 at = transform.LocalPosition();
    at.y = kParkedHeight;
    transform.SetLocalPosition(at);
    // Only the heading is kept, and pitch and roll become 0, so a leaning bike is parked upright.
    // A forward of (1, 0, 0) gives atan2(1, 0), a yaw of 90 degrees.
    const glm::vec3 forward = transform.TransformDirection({0, 0, 1});
    constexpr float kDegrees = 180.0f / 3.14159265f;
    transform.SetEulerAngles({0, std::atan2(forward.x, forward.z) * kDegrees, 0});
}

void CollisionScript::OnCollisionEnter(const Collision& collision) {
    const GameManager& gm = GameManager::Instance();
    if (gm.level_completed || gm.pause || !collision.collider) return;
    if (collision.collider->GetObject().Tag() != "gameover") return;
    // A hit on an object tagged "gameover" ends the race at once, with no place taken and no
    // delay.
    GameManager::Instance().game_over = true;
    if (play* race = play::playScript) race->GameOver();
}

}  // namespace pm::game
