#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pm::anim {

// How a limb of two bones (upper joint, middle joint, end joint: hip, knee, ankle or shoulder, elbow,
// wrist) turns so that its end reaches a target. The middle joint bends in the plane of the target
// and the pole (a direction: knees forward, elbows out and back); where the pole lies along the line
// to the target, the limb keeps the side its middle joint is on. The reach is held inside
// [ε, upper + lower − ε], so a target out of reach gives a limb stretched toward it, bent by a hair
// toward the pole rather than locked straight.
struct TwoBoneSolution {
    glm::quat upperTurn{1, 0, 0, 0};   // world-space turn, put in front of the upper joint's world rotation
    glm::quat middleTurn{1, 0, 0, 0};  // world-space turn, put in front of the middle joint's world rotation after the upper's
    glm::vec3 middle{0.0f};            // where the middle joint ends up
    glm::vec3 end{0.0f};               // where the end joint ends up
};

// Positions in world space; both bones must be longer than a micrometre.
TwoBoneSolution SolveTwoBoneIK(glm::vec3 upper, glm::vec3 middle, glm::vec3 end, glm::vec3 target, glm::vec3 pole);

// The margin ε of the reach, as a fraction of the limb's full length.
inline constexpr float kReachMargin = 1e-4f;

}  // namespace pm::anim
