#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace pm::anim {

Curve Curve::Linear(float fromTime, float fromValue, float toTime, float toValue) {
    return Curve{{{fromTime, fromValue}, {toTime, toValue}}};
}

Curve Curve::Constant(float value) { return Curve{{{0, value}}}; }

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

float Curve::EndTime() const { return keys.empty() ? 0 : keys.back().time; }

float AnimationClip::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const Track& t : tracks) end = std::max(end, t.curve.EndTime());
    for (const ClipEvent& e : events) end = std::max(end, e.time);
    return end;
}

}  // namespace pm::anim
