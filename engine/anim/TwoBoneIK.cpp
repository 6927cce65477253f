#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace pm::anim {

namespace {

constexpr float kTiny = 1e-6f;

// The part of `v` across `axis` (a unit vector), as a unit vector, or zero when `v` lies along it.
glm::vec3 Across(glm::vec3 v, glm::vec3 axis) {
    const glm::vec3 across = v - axis * glm::dot(v, axis);
    const float length = glm::length(across);
    return length > 1e-4f * std::max(glm::length(v), kTiny) ? across / length : glm::vec3(0.0f);
}

glm::vec3 AnyAcross(glm::vec3 axis) {
    const glm::vec3 helper = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(axis, helper));
}

// The part of `first` across `axis`, else that of `second`, else any direction across it.
glm::vec3 Side(glm::vec3 axis, glm::vec3 first, glm::vec3 second) {
    for (glm::vec3 v : {first, second})
        if (glm::vec3 s = Across(v, axis); s != glm::vec3(0.0f)) return s;
    return AnyAcross(axis);
}

// A right-handed frame whose first axis is `along` and second `normal` (made square to the first).
glm::mat3 Frame(glm::vec3 along, glm::vec3 normal) {
    const glm::vec3 n = glm::normalize(normal - along * glm::dot(normal, along));
    return glm::mat3(along, n, glm::cross(along, n));
}

}  // namespace

TwoBoneSolution SolveTwoBoneIK(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 target, glm::vec3 pole) {
    const float upperLength = glm::length(b - a);
    const float lowerLength = glm::length(c - b);
    const float margin = kReachMargin * (upperLength + lowerLength);

    // The line the limb has now, and the side its middle joint bends to (the pole's, if straight).
    const glm::vec3 toEnd = c - a;
    const glm::vec3 lineNow = glm::length(toEnd) > kTiny ? glm::normalize(toEnd) : glm::normalize(b - a);
    const glm::vec3 sideNow = Side(lineNow, b - a, pole);

    // The line to the target and the side the pole asks for (the limb's own, if the pole lies along it).
    const glm::vec3 toTarget = target - a;
    const float distance = glm::length(toTarget);
    const glm::vec3 line = distance > kTiny ? toTarget / distance : lineNow;
    const glm::vec3 side = Side(line, pole, b - a);
    const float reach = std::clamp(distance, margin, upperLength + lowerLength - margin);

    // Law of cosines: the angle at the upper joint between the line and the upper bone.
    const float cosUpper = std::clamp(
        (upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2 * upperLength * reach), -1.0f, 1.0f);
    const float sinUpper = std::sqrt(std::max(0.0f, 1 - cosUpper * cosUpper));

    TwoBoneSolution s;
    s.middle = a + (line * cosUpper + side * sinUpper) * upperLength;
    const glm::vec3 wanted = a + line * reach - s.middle;
    s.end = s.middle + (glm::length(wanted) > kTiny ? glm::normalize(wanted) : line) * lowerLength;

    // The upper bone swings from its direction and bend plane now onto the new ones...
    const glm::vec3 normalNow = glm::cross(lineNow, sideNow);
    const glm::vec3 normal = glm::cross(line, side);
    const glm::mat3 turn = Frame(glm::normalize(s.middle - a), normal) * glm::transpose(Frame(glm::normalize(b - a), normalNow));
    s.upperTurn = glm::normalize(glm::quat_cast(turn));

    // ...and the lower bone, carried along, folds about the new plane's normal onto the end.
    const glm::vec3 lowerCarried = s.upperTurn * (c - b);
    const glm::vec3 lowerWanted = s.end - s.middle;
    const float fold = std::atan2(glm::dot(glm::cross(lowerCarried, lowerWanted), normal), glm::dot(lowerCarried, lowerWanted));
    s.middleTurn = glm::angleAxis(fold, glm::normalize(normal));
    return s;
}

}  // namespace pm::anim
