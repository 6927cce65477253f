#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pm::anim {

// A value over time: keys sorted by time, linear between them, held before the first and after
// the last.
struct Curve {
    struct Key {
        float time = 0;
        float value = 0;
    };
    std::vector<Key> keys;

    static Curve Linear(float fromTime, float fromValue, float toTime, float toValue);
    static Curve Constant(float value);
    float Evaluate(float time) const;
    // The time of the last key (0 for an empty curve).
    float EndTime() const;
};

// What a track drives on the object it targets.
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

// A call made when a state's time passes `time` (once per loop).
struct ClipEvent {
    float time = 0;
    std::function<void()> call;
};

// What a state plays: tracks over a length of time. Other outputs (inverse-kinematics goals) join
// as other kinds of track beside these, sampled over the same clip time.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 means the longest track
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;

    float Duration() const;
};

}  // namespace pm::anim
