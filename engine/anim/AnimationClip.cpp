/*
 * Reads curves at a moment and works out how long clips and blends last and whether they loop.
 * Evaluate finds the two keys around a time and leaves the mixing to Interpolate, which has an
 * overload for each value type. The questions about a Motion go through ForEachClip, which walks
 * down nested blend trees to the clips.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace pm::anim {

glm::quat Interpolate(glm::quat a, glm::quat b, float t) {
    float cosHalf = glm::dot(a, b);
    if (cosHalf < 0) {  // q and -q are the same rotation: turn the short way
        b = -b;
        cosHalf = -cosHalf;
    }
    // Under 3.6 degrees apart a normalised lerp is within a microradian of slerp, and far cheaper.
    if (cosHalf > 0.9995f) return glm::normalize(a * (1 - t) + b * t);
    const float half = std::acos(cosHalf);
    // The branch above leaves only cosines up to 0.9995, so the root stays above 0.03 and the
    // division is sound.
    const float toSin = 1 / std::sqrt(1 - cosHalf * cosHalf);
    return glm::normalize(a * (std::sin((1 - t) * half) * toSin) + b * (std::sin(t * half) * toSin));
}

template <class T>
T Keys<T>::Evaluate(float time) const {
    if (keys.empty()) return Neutral<T>();
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave a time strictly between the ends, so after is neither the first key
    // nor end(). With keys at 0, 1 and 3, time 2 gives the pair 1 and 3 and a fraction of 0.5.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return Interpolate(a.value, b.value, (time - a.time) / span);
}

template struct Keys<float>;
template struct Keys<glm::vec3>;
template struct Keys<glm::quat>;

float AnimationClip::Duration() const {
    // A set length wins even over longer tracks.
    if (length > 0) return length;
    float end = 0;
    for (const Track& t : tracks) end = std::max(end, t.curve.EndTime());
    for (const JointTrack& j : joints) end = std::max({end, j.rotation.EndTime(), j.position.EndTime()});
    for (const ClipEvent& e : events) end = std::max(end, e.time);
    return end;
}

namespace {
template <class Fn>
void ForEachClip(const Motion& motion, Fn&& visit) {
    if (const auto* clip = std::get_if<std::shared_ptr<const AnimationClip>>(&motion)) {
        if (*clip) visit(**clip);
        return;
    }
    if (const auto& tree = std::get<std::shared_ptr<const BlendTree>>(motion))
        for (const BlendTree::Child& c : tree->children) ForEachClip(c.motion, visit);
}
}  // namespace

float Duration(const Motion& motion) {
    float d = 0;
    ForEachClip(motion, [&d](const AnimationClip& c) { d = std::max(d, c.Duration()); });
    return d;
}

bool Loops(const Motion& motion) {
    bool loops = false;
    ForEachClip(motion, [&loops](const AnimationClip& c) { loops = loops || c.loop; });
    return loops;
}

}  // namespace pm::anim
