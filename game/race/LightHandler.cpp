/*
 * Swings a light back and forth by a chain of tweens, each one starting the opposite swing when it
 * completes.
 */
#include "game/race/LightHandler.h"

#include <glm/glm.hpp>

#include "engine/object/Object.h"
#include "packages/tween/TweenTable.h"

namespace pm::game {
namespace {

constexpr float kHold = 3;  // seconds before each turn
constexpr float kTurn = 1;  // seconds a turn takes

}  // namespace

void LightHandler::OnSceneStart() { Swing(false); }

void LightHandler::Swing(bool back) {
    const glm::vec3 turn = rotate == lightType::GroundLight ? glm::vec3(20, 0, 0) : glm::vec3(0, -120, 0);
    // The target is relative to the angles held now: a ground light at x 10 goes to 30, then back
    // to 10. Both turns stay below 180°, so the shortest way is the way asked for.
    const glm::vec3 target = GetTransform().LocalEulerAngles() + (back ? -turn : turn);
    tween::RotateTo(GetObject(), {{"rotation", target},
                                  {"islocal", true},
                                  {"time", kTurn},
                                  {"delay", kHold},
                                  {"easetype", "linear"},
                                  {"shortest", true},
                                  {"oncomplete", [this, back] { Swing(!back); }},
                                  {"oncompleteowner", static_cast<const Handled*>(this)}});
}

}  // namespace pm::game
