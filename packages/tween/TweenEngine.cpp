/*
 * Advances tweens held as a list of tracks. Start checks the settings and appends a track stamped
 * with the time on both clocks; Step then waits out the delay, lets Begin fix the start values and
 * duration, and on each pass turns elapsed microseconds into a value that it writes to a transform
 * or hands to a setter. A track that ends or is killed is only marked dead, and Compact erases the
 * marked ones between calls, so setters may start and kill tweens during the pass. Completion
 * callbacks are queued in the pass and run after it. Calls that take an id go through Find, which
 * needs the list sorted by id.
 */
#include "packages/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace pm::tween {
namespace {

// Longer than any game runs; keeps a crawl of a speed from overflowing the microsecond clock.
constexpr double kLongestSeconds = 1e9;

bool IsRotation(Property p) { return p == Property::Rotation || p == Property::LocalRotation; }

// A transform property tests one bit of the mask: XZ is 5, binary 101, so components 0 and 2 are
// driven and 1 is not. The fourth component belongs to colours alone.
bool Drives(const TweenSettings& settings, int component) {
    if (settings.property == Property::Value) return component < settings.components;
    return component < 3 && (static_cast<uint8_t>(settings.axes) >> component & 1) != 0;
}

std::string Shown(const TweenSettings& settings, glm::vec4 v) {
    const int n = settings.property == Property::Value ? settings.components : 3;
    std::string s = "(";
    for (int i = 0; i < n; ++i) s += fmt::format("{}{}", i ? ", " : "", v[i]);
    return s + ")";
}

glm::vec4 Read(Property property, const Transform& t) {
    switch (property) {
        case Property::Position: return glm::vec4(t.Position(), 0);
        case Property::LocalPosition: return glm::vec4(t.LocalPosition(), 0);
        case Property::LocalScale: return glm::vec4(t.LocalScale(), 0);
        case Property::Rotation: return glm::vec4(t.EulerAngles(), 0);
        case Property::LocalRotation: return glm::vec4(t.LocalEulerAngles(), 0);
        case Property::Value: break;
    }
    return glm::vec4(0);
}

// Writes the driven components; a position or scale keeps what others set in the rest. A rotation is
// written whole from its start angles, since angles read back from a rotation are not unique.
void Write(const TweenSettings& settings, Transform& t, glm::vec4 value) {
    // Reads the property afresh on each write, so a tween of x and another of y on the same
    // transform both keep their effect within one pass.
    const auto merged = [&](glm::vec3 now) {
        for (int i = 0; i < 3; ++i)
            if (Drives(settings, i)) now[i] = value[i];
        return now;
    };
    switch (settings.property) {
        case Property::Position: t.SetPosition(merged(t.Position())); break;
        case Property::LocalPosition: t.SetLocalPosition(merged(t.LocalPosition())); break;
        case Property::LocalScale: t.SetLocalScale(merged(t.LocalScale())); break;
        // Undriven angles still hold their start values here, because Begin leaves track.to equal
        // to track.from for them. Of two tweens on this property of one transform, the later in
        // the list sets all three angles.
        case Property::Rotation: t.SetEulerAngles(glm::vec3(value)); break;
        case Property::LocalRotation: t.SetLocalEulerAngles(glm::vec3(value)); break;
        case Property::Value: break;
    }
}

}  // namespace

// Whatever is not an Object is cast to Component unchecked, so a target must be one or the other.
const Object& ObjectOf(const Handled& target) {
    if (const auto* object = dynamic_cast<const Object*>(&target)) return *object;
    return static_cast<const Component&>(target).GetObject();
}

std::string Describe(const TweenSettings& settings) {
    return fmt::format("{} on \"{}\"", settings.call, settings.target ? ObjectOf(*settings.target).Name() : "nothing");
}

// Reports the first problem found and looks at the settings as a whole, so Configure can reuse it
// after a change to one field. Components that are not driven are skipped: a NaN in y passes when
// the axes are XZ.
std::optional<std::string> Problem(const TweenSettings& settings) {
    for (int i = 0; i < 4; ++i) {
        if (Drives(settings, i) && !std::isfinite(settings.to[i]))
            return fmt::format("the target {} is not finite", Shown(settings, settings.to));
        if (settings.property == Property::Value && Drives(settings, i) && !std::isfinite(settings.from[i]))
            return fmt::format("the start value {} is not finite", Shown(settings, settings.from));
    }
    // In this mode time is a divisor in Begin, so 0 is refused, while a duration of 0 is allowed
    // and completes at the first step. There is no lower limit on a positive speed, since Begin
    // caps the resulting duration.
    if (settings.speedBased) {
        if (!std::isfinite(settings.time) || settings.time <= 0)
            return fmt::format("the speed {} is not a finite number above 0", settings.time);
    } else if (!std::isfinite(settings.time) || settings.time < 0 || settings.time > kLongestSeconds) {
        return fmt::format("the time {} is not a finite number of seconds from 0 to {}", settings.time,
                           kLongestSeconds);
    }
    if (!std::isfinite(settings.delay) || settings.delay < 0 || settings.delay > kLongestSeconds)
        return fmt::format("the delay {} is not a finite number of seconds from 0 to {}", settings.delay,
                           kLongestSeconds);
    if (settings.loops == 0 || settings.loops < -1)
        return fmt::format("the loop count {} is neither -1 (for ever) nor above 0", settings.loops);
    // Step plays a single leg for LoopType::None whatever the count says, so another count is
    // refused rather than ignored.
    if (settings.loop == LoopType::None && settings.loops != 1)
        return fmt::format("a loop count of {} needs a loop type (restart or ping-pong)", settings.loops);
    if (settings.property == Property::Value) {
        if (settings.components != 1 && settings.components != 4)
            return fmt::format("a value has 1 or 4 components, not {}", settings.components);
        if (!settings.onUpdate) return std::string("a value tween needs a setter to call");
    }
    return std::nullopt;
}

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {
    engine_.Provide<TweenEngine>(this);
    system_ = engine_.AddSystem(FramePhase::BeginFrame, [this] { Step(); });
}

TweenEngine::~TweenEngine() {
    engine_.RemoveSystem(system_);
    // Withdraws the service only if it is still this one; another engine registered since then
    // stays in place.
    if (engine_.FindService<TweenEngine>() == this) engine_.Provide<TweenEngine>(nullptr);
}

TweenEngine& TweenEngine::Of(Engine& engine) {
    if (auto* tweens = engine.FindService<TweenEngine>()) return *tweens;
    throw std::logic_error(
        "tween: this engine has no tween engine; make a pm::tween::TweenEngine for it before starting tweens");
}

// A null target is a caller's mistake and throws, while bad settings are logged and answered with
// 0. That value never names a track, because ids count up from 1.
TweenEngine::Id TweenEngine::Start(TweenSettings settings) {
    if (!settings.target) throw std::invalid_argument(fmt::format("tween: {} has no target", settings.call));
    if (auto problem = Problem(settings)) {
        Log::Error(fmt::format("tween: {} refused: {}", Describe(settings), *problem));
        return 0;
    }
    const Time& time = engine_.GetTime();
    const Id id = nextId_++;
    Ref<Handled> target(settings.target);
    tracks_.push_back(
        std::make_unique<Track>(Track{id, std::move(settings), target, time.GameMicros(), time.RealMicros()}));
    return id;
}

void TweenEngine::Configure(Id id, const char* setting, bool readAtStart,
                            const std::function<void(TweenSettings&)>& change) {
    Track* track = Find(id);
    if (!track) return;
    if (readAtStart && track->begun) {
        Log::Error(
            fmt::format("tween: {} on {} refused: the tween has already started", setting, Describe(track->settings)));
        return;
    }
    // The change is tried on a copy so that a refusal leaves the live settings untouched. On
    // success `change` has run twice, so it must give the same result each time and must not move
    // its captures away.
    TweenSettings changed = track->settings;
    change(changed);
    if (auto problem = Problem(changed)) {
        Log::Error(fmt::format("tween: {} on {} refused: {}", setting, Describe(changed), *problem));
        return;
    }
    change(track->settings);  // in place: a value tween's setter may be the caller, running from these settings
}

// as_const selects the const overload; without it this function would call itself.
TweenEngine::Track* TweenEngine::Find(Id id) { return const_cast<Track*>(std::as_const(*this).Find(id)); }

const TweenEngine::Track* TweenEngine::Find(Id id) const {
    // The search relies on rising ids, appending at the back and Compact keeping the order. With
    // ids 2, 5 and 9, looking for 6 lands on 9, and the id comparison below turns that into null.
    auto it = std::lower_bound(tracks_.begin(), tracks_.end(), id, [](const auto& t, Id i) { return t->id < i; });
    if (it == tracks_.end() || (*it)->id != id || (*it)->dead || !(*it)->target) return nullptr;
    return it->get();
}

void TweenEngine::Kill(Id id) {
    if (Track* track = Find(id)) Retire(*track);
}

// Marks without erasing, so it can be called from a setter while Step is walking the same list.
void TweenEngine::KillAll(const Object& object) {
    for (auto& track : tracks_)
        if (Handled* target = track->target.Get(); target && &ObjectOf(*target) == &object) Retire(*track);
}

bool TweenEngine::IsActive(Id id) const { return Find(id) != nullptr; }

size_t TweenEngine::Count() const {
    return static_cast<size_t>(std::count_if(tracks_.begin(), tracks_.end(), [](const auto& t) { return !t->dead; }));
}

int64_t TweenEngine::Now(TimeKind clock) const {
    const Time& time = engine_.GetTime();
    return clock == TimeKind::Game ? time.GameMicros() : time.RealMicros();
}

void TweenEngine::Begin(Track& track, Handled& target) const {
    const TweenSettings& settings = track.settings;
    const bool game = settings.clock == TimeKind::Game;
    track.from =
        settings.property == Property::Value ? settings.from : Read(settings.property, static_cast<Transform&>(target));
    // Undriven components keep equal ends, so interpolating them yields the start value
    // throughout.
    track.to = track.from;
    float distanceSquared = 0;
    for (int i = 0; i < 4; ++i) {
        if (!Drives(settings, i)) continue;
        float delta = settings.to[i] - track.from[i];
        // From 350 to 10 the plain difference is -340; the remainder makes it 20, and the tween
        // runs from 350 to 370 instead of turning back almost a full circle.
        if (settings.shortestPath && IsRotation(settings.property)) delta = std::remainder(delta, 360.0f);
        track.to[i] = track.from[i] + delta;
        distanceSquared += delta * delta;
    }
    // The distance is the straight line over the driven components: a move by (3, 4, 0) at speed
    // 10 takes 5 / 10 = 0.5 seconds. The cap below matters for tiny speeds.
    const double seconds = settings.speedBased ? std::sqrt(distanceSquared) / settings.time : settings.time;
    track.durationMicros = SecondsToMicros(std::min(seconds, kLongestSeconds));
    // Counted from creation plus delay, not from the frame that noticed it. With a delay of 100 ms
    // and a frame at 115 ms, the tween is already 15 ms in at its first step.
    track.beginMicros = (game ? track.createdGame : track.createdReal) + SecondsToMicros(settings.delay);
    track.begun = true;
}

void TweenEngine::Step() {
    // Setters and callbacks may start or kill tweens: new ones wait for the next pass.
    const size_t count = tracks_.size();
    // Walks by index because a setter that starts a tween may make the vector reallocate.
    for (size_t i = 0; i < count; ++i) {
        Track& track = *tracks_[i];
        if (track.dead) continue;
        Handled* target = track.target.Get();
        if (!target) {
            Retire(track);
            continue;
        }
        const TweenSettings& settings = track.settings;
        const int64_t now = Now(settings.clock);
        if (!track.begun) {
            const int64_t created = settings.clock == TimeKind::Game ? track.createdGame : track.createdReal;
            if (now - created < SecondsToMicros(settings.delay)) continue;
            Begin(track, *target);
        }

        // An endless loop gives -1 here, which the `legs > 0` test below keeps from ever
        // finishing.
        const int legs = settings.loop == LoopType::None ? 1 : settings.loops;
        const int64_t elapsed = now - track.beginMicros;
        int64_t leg = 0;
        double share = 1;
        bool finished = true;
        // A zero duration skips the division and keeps the defaults above: finished, at the full
        // share.
        if (track.durationMicros > 0) {
            // With legs of 500000 micros and 700000 elapsed, leg is 1 and share 0.4; a ping-pong
            // then eases 1 - 0.4 = 0.6. Once finished, leg is held at the last one and share stays
            // 1, so a ping-pong of two legs ends with the ease taken at 0.
            leg = elapsed / track.durationMicros;
            finished = legs > 0 && leg >= legs;
            if (finished)
                leg = legs - 1;
            else
                share = static_cast<double>(elapsed % track.durationMicros) / static_cast<double>(track.durationMicros);
        }
        const bool backward = settings.loop == LoopType::PingPong && leg % 2 == 1;
        const float eased = EaseValue(settings.ease, static_cast<float>(backward ? 1 - share : share));
        const glm::vec4 value = track.from + (track.to - track.from) * eased;
        if (finished) {
            // Done before the last value goes out, so during that final setter call the tween's id
            // is already inactive. The completion is queued by then, and a Kill from the setter no
            // longer cancels it.
            Retire(track);
            if (settings.onComplete)
                completions_.push_back({std::move(track.settings.onComplete), track.target, settings.completeOwner});
        }
        if (settings.property == Property::Value)
            settings.onUpdate(value);
        else
            Write(settings, static_cast<Transform&>(*target), value);
    }
    // Erasing inside the loop would shift the indices and could free a track whose setter is still
    // running.
    Compact();
    for (size_t i = 0; i < completions_.size(); ++i) {
        // Its object or owner may have gone since the tween finished, even in an earlier callback.
        const Completion& c = completions_[i];
        if (!c.target || (c.owner && !*c.owner)) continue;
        auto call = std::move(completions_[i].call);
        call();
    }
    completions_.clear();
    // Drops the tracks that the callbacks killed.
    Compact();
}

void TweenEngine::Retire(Track& track) {
    track.dead = true;
    anyDead_ = true;
}

void TweenEngine::Compact() {
    if (!anyDead_) return;
    // The survivors keep their order, which the binary search in Find depends on.
    std::erase_if(tracks_, [](const auto& t) { return t->dead; });
    anyDead_ = false;
}

}  // namespace pm::tween
