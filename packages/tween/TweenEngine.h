#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "packages/tween/Ease.h"

namespace pm::tween {

// What a tween moves.
enum class Property : uint8_t {
    Position,       // world position
    LocalPosition,  // position relative to the parent
    LocalScale,
    Rotation,       // world rotation, as Euler angles in degrees
    LocalRotation,  // rotation relative to the parent, as Euler angles in degrees
    Value,          // a float or a colour handed to a setter each frame
};

enum class LoopType : uint8_t {
    None,      // once
    Restart,   // to the target, back to the start value at once, again
    PingPong,  // to the target and back, the ease played backwards on the way back
};

// Game time stops with time scale 0; real time goes on.
enum class TimeKind : uint8_t { Game, Real };

// The components of a vector property a tween drives.
enum class Axes : uint8_t { X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, XYZ = 7 };
constexpr Axes operator|(Axes a, Axes b) {
    return static_cast<Axes>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// A tween as its caller describes it. The start value of a transform property is what the property
// holds when the tween starts (after its delay); a value tween starts from `from`.
struct TweenSettings {
    Property property = Property::Position;
    // The transform moved, or for a value tween the object or component whose life bounds it.
    Handled* target = nullptr;
    const char* call = "tween";  // the operation that made it, for log lines
    glm::vec4 to{0};
    glm::vec4 from{0};      // value tweens only
    int components = 3;     // value tweens: 1 (a float) or 4 (a colour)
    Axes axes = Axes::XYZ;  // transform properties only
    double time = 1;        // seconds, or units (metres, degrees) per second when speedBased
    bool speedBased = false;
    double delay = 0;  // seconds
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    int loops = 1;  // legs played (a ping-pong there and back is two); -1 for ever
    TimeKind clock = TimeKind::Game;
    bool shortestPath = false;                // rotations: each angle turns the short way, at most 180 degrees
    std::function<void(glm::vec4)> onUpdate;  // value tweens: called with the value each frame
    std::function<void()> onComplete;         // once, after the last leg: never for a tween that loops for ever
                                              // (one of no length ends, and completes, at its first step)
    // The callback runs only while this lives too (a behaviour whose operation it calls).
    std::optional<Ref<const Handled>> completeOwner;
};

// What is wrong with the settings, or nothing: non-finite numbers, a negative time or delay, a speed of 0,
// a loop count that is not -1 or positive, a value tween without its setter.
std::optional<std::string> Problem(const TweenSettings& settings);

// The one tween engine under both tween styles. It steps every tween once a frame, at the start of the
// frame (FramePhase::BeginFrame), in the order the tweens were made; completion callbacks run after
// that pass, in the same order. A tween runs while its target exists, active or not; once the target
// is destroyed (or marked for destruction) the tween does nothing more and is dropped, its callback
// never called.
class TweenEngine {
public:
    // Joins the engine as its tween service and frame system.
    explicit TweenEngine(Engine& engine);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The engine's tween engine; throws std::logic_error naming the way out when there is none.
    static TweenEngine& Of(Engine& engine);

    using Id = uint64_t;
    // Starts a tween now, on its clock. Returns 0 and writes one error log line naming the call, the
    // object and the problem when the settings are refused. A tween on an object already marked for
    // destruction is taken and dropped like any other whose target went.
    Id Start(TweenSettings settings);
    // Changes a tween through `change`; refused with one error log line (the tween stays as it was)
    // when the result has a problem, or when `readAtStart` and the tween has already started.
    void Configure(Id id, const char* setting, bool readAtStart, const std::function<void(TweenSettings&)>& change);
    // Stops tweens without their callbacks.
    void Kill(Id id);
    void KillAll(const Object& object);
    // Running: not ended, killed, or left without its target.
    bool IsActive(Id id) const;
    // Tweens held; one whose target went is dropped at the next step.
    size_t Count() const;

    // Runs one pass over every tween; the frame system calls it.
    void Step();

private:
    struct Track {
        Id id;
        TweenSettings settings;
        Ref<Handled> target;
        int64_t createdGame, createdReal;  // micros on both clocks: the clock may be chosen after the start
        bool begun = false;
        bool dead = false;
        int64_t beginMicros = 0;
        int64_t durationMicros = 0;
        glm::vec4 from{0}, to{0};
    };
    struct Completion {
        std::function<void()> call;
        Ref<Handled> target;
        std::optional<Ref<const Handled>> owner;
    };

    Track* Find(Id id);
    const Track* Find(Id id) const;
    int64_t Now(TimeKind clock) const;
    void Begin(Track& track, Handled& target) const;
    void Retire(Track& track);
    void Compact();

    Engine& engine_;
    Engine::SystemId system_;
    // In order of id. Tracks stay where they are while a pass calls out to setters, which may start
    // tweens; dead ones are removed only between calls.
    std::vector<std::unique_ptr<Track>> tracks_;
    bool anyDead_ = false;
    std::vector<Completion> completions_;
    Id nextId_ = 1;
};

// The object a tween target belongs to (itself, or a component's object).
const Object& ObjectOf(const Handled& target);
// "Move on \"Arrow\"": the call and the target's object, for log lines.
std::string Describe(const TweenSettings& settings);

}  // namespace pm::tween
