#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/object/Engine.h"

namespace pm::anim::testing {

inline glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
inline glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
inline glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// The angle between two rotations, in degrees.
inline float DegreesBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// A clip that holds each joint at one rotation.
inline std::shared_ptr<AnimationClip> Pose(std::string name, std::vector<std::pair<std::string, glm::quat>> joints) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    for (auto& [path, rotation] : joints) clip->joints.push_back({path, RotationCurve::Constant(rotation), {}});
    return clip;
}

// A figure "Rider" with an animator and a leg of two bones, 0.5 m each, hanging straight down from
// the hip at (0, 1, 0): Hip, Hip/Knee, Hip/Knee/Ankle; a spine above the hip.
struct Leg {
    Object* figure = nullptr;
    Transform* hip = nullptr;
    Transform* knee = nullptr;
    Transform* ankle = nullptr;
    Transform* spine = nullptr;
    Animator* animator = nullptr;

    explicit Leg(Engine& engine) {
        engine.BuildObjects([&] {
            figure = &engine.CreateObject("Rider");
            hip = &engine.CreateObject("Hip", &figure->GetTransform()).GetTransform();
            hip->SetLocalPosition({0, 1, 0});
            knee = &engine.CreateObject("Knee", hip).GetTransform();
            knee->SetLocalPosition({0, -0.5f, 0});
            ankle = &engine.CreateObject("Ankle", knee).GetTransform();
            ankle->SetLocalPosition({0, -0.5f, 0});
            spine = &engine.CreateObject("Spine", hip).GetTransform();
            spine->SetLocalPosition({0, 0.3f, 0});
            animator = &figure->AddComponent<Animator>();
            animator->SetIKLimb(IKGoal::LeftFoot, {"Hip", "Hip/Knee", "Hip/Knee/Ankle", {0, 0, 1}});
        });
    }
};

}  // namespace pm::anim::testing
