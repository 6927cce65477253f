#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pm::anim {

// The value between two keys: linear for numbers and vectors, spherical (the short way round) for
// rotations.
inline float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec3 Interpolate(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }
glm::quat Interpolate(glm::quat a, glm::quat b, float t);

// What an empty curve gives: nothing added, nothing turned.
template <class T>
T Neutral() {
    return T{};
}
template <>
inline glm::quat Neutral<glm::quat>() {
    return {1, 0, 0, 0};
}

// A value over time: keys sorted by time, interpolated between them, held before the first and after
// the last.
template <class T>
struct Keys {
    struct Key {
        float time = 0;
        T value{};
    };
    std::vector<Key> keys;

    static Keys Linear(float fromTime, T fromValue, float toTime, T toValue) {
        return Keys{{{fromTime, fromValue}, {toTime, toValue}}};
    }
    static Keys Constant(T value) { return Keys{{{0, value}}}; }
    bool Empty() const { return keys.empty(); }
    // The time of the last key (0 for an empty curve).
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
    T Evaluate(float time) const;
};

using Curve = Keys<float>;
using VectorCurve = Keys<glm::vec3>;
using RotationCurve = Keys<glm::quat>;

extern template struct Keys<float>;
extern template struct Keys<glm::vec3>;
extern template struct Keys<glm::quat>;

// What a float track drives on the object it targets.
enum class Property {
    ImageFillAmount,  // the ui::Image's fill amount
    GraphicAlpha,     // the alpha of the ui::Graphic's colour
    CanvasGroupAlpha, // the ui::CanvasGroup's alpha
    PositionX,        // local position, one axis per track
    PositionY,
    PositionZ,
    RotationZ,        // local Euler angle about Z, degrees
    UniformScale,     // local scale on all three axes
};

// One property of one object, over time. The target is a path of child names below the animator's
// object ("" is the object itself, "Ring/Fill" a grandchild).
struct Track {
    std::string path;
    Property property = Property::ImageFillAmount;
    Curve curve;
};

// A joint of a figure (any object below the animator's, by path as for Track) over time: its local
// rotation and local position. An empty curve leaves that part of the joint alone.
struct JointTrack {
    std::string path;
    RotationCurve rotation;
    VectorCurve position;
};

// A call made when a state's time passes `time` (once per loop).
struct ClipEvent {
    float time = 0;
    std::function<void()> call;
};

// What a state plays: tracks over a length of time. Clips are shared between animators and are not
// changed once a state plays them.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 means the longest track
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<JointTrack> joints;
    std::vector<ClipEvent> events;

    float Duration() const;
};

struct BlendTree;

// What a state plays: one clip, or a blend of several.
using Motion = std::variant<std::shared_ptr<const AnimationClip>, std::shared_ptr<const BlendTree>>;

// A blend of motions along one float parameter: each child sits at a threshold (strictly increasing);
// a value between two thresholds mixes those two children by where it lies between them, a value past
// either end plays the child at that end. Children may be trees themselves (a lean blended by "right"
// inside a crouch blended by "speed"). All children play at the state's time; a target that one child
// drives and another does not takes, in the other, the value it had when the animator first drove it.
struct BlendTree {
    struct Child {
        float threshold = 0;
        Motion motion;
    };
    std::string parameter;
    std::vector<Child> children;
};

// The longest clip in the motion, in seconds.
float Duration(const Motion& motion);
// Whether any clip in the motion loops.
bool Loops(const Motion& motion);

}  // namespace pm::anim
