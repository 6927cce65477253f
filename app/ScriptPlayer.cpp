/*
 * Carries out a parsed script against the running game, a little before each frame. BeforeFrame
 * keeps the place in the script and calls Run for the current step; Run looks once and answers
 * done, waiting or failed. A waiting step is run again before the next frame, so whatever it must
 * remember (start times, frames left, phase) lives in members that BeforeFrame resets when a step
 * begins. Finger and Key turn names into injected pointer and key events, and the expect steps
 * compare the game's state through Check.
 */
#include "app/ScriptPlayer.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/platform/Settings.h"
#include "engine/store/Store.h"
#include "game/race/RaceAutopilot.h"
#include "game/world/World.h"

namespace pm::app {

namespace {
// In real seconds, for wait-scene and wait-active written without a timeout.
constexpr double kDefaultTimeoutSeconds = 30;

// A pref value as written in a script: an integer, a float with a dot, or a string.
Store::Value ParsePrefValue(const std::string& text) {
    int32_t i = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    // The whole text must be used up, or the next type is tried: "12" is an integer, "1.5" stops
    // at the dot and becomes a float, and "1.2.3" ends as a string. An integer too large for 32
    // bits, such as "3000000000", has no dot and so is a string as well.
    if (ec == std::errc() && end == text.data() + text.size()) return i;
    if (text.find('.') != std::string::npos) {
        float f = 0;
        auto [fend, fec] = std::from_chars(text.data(), text.data() + text.size(), f);
        if (fec == std::errc() && fend == text.data() + text.size()) return f;
    }
    return text;
}

// Names the type along with the value, because expect-pref also compares types: a stored float 1
// does not match a script's `1`, and the bare numbers would look the same in the message.
std::string Describe(const std::optional<Store::Value>& value) {
    if (!value) return "nothing";
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return fmt::format("the string \"{}\"", v);
            else if constexpr (std::is_same_v<T, float>)
                return fmt::format("the float {}", v);
            else
                return fmt::format("the integer {}", v);
        },
        *value);
}

// The order matters: the last answer is reached only by a source that is playing, has a volume
// above 0 and still is not audible. Both expect-playing and expect-silent use this text when they
// fail.
std::string DescribeSound(const AudioSource& source) {
    if (!source.IsPlaying()) return "its audio source is not playing";
    if (source.Audible()) return fmt::format("its audio source is playing at volume {}", source.Volume());
    if (source.Volume() <= 0) return "its audio source is playing at volume 0";
    return "its audio source is playing but held: the listener is paused or at volume 0, or the app is in the background";
}
}  // namespace

// The host is filled by position, so this list must follow the order of ScriptHost's fields. Those
// fields are references, so what the world hands out here must outlive the player.
ScriptPlayer::ScriptPlayer(Script script, game::World& world)
    : script_(std::move(script)),
      host_{world.GetEngine(), world.GetStore(), world.GetApplication(), world.GetClock(),
            world.GetSettings(), world.Services(), world.GetBackends()} {}

int64_t ScriptPlayer::RealNow() const { return host_.clock.NowMicros(); }
double ScriptPlayer::RealSecondsInStep() const { return MicrosToSeconds(RealNow() - stepRealStart_); }

ScriptPlayer::Outcome ScriptPlayer::Check(bool holds, std::string seen) const {
    return holds ? Outcome{Outcome::Done, {}} : Outcome{Outcome::Failed, std::move(seen)};
}

// Steps that finish at once run one after another before the same frame: set-pref followed by
// expect-pref needs no frame between them. A failure is final: later calls return Failed without
// running anything, and next_ stays on the failed step, so Finished() remains false.
ScriptPlayer::Status ScriptPlayer::BeforeFrame() {
    if (!failure_.empty()) return Status::Failed;
    while (next_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[next_];
        // Taken only on a step's first look. Taking them again on each frame would restart the
        // step's waits and time-outs, and they would never run out.
        if (!stepStarted_) {
            stepStarted_ = true;
            stepRealStart_ = RealNow();
            stepGameStart_ = host_.engine.GetTime().GameMicros();
            lastGameMicros_ = stepGameStart_;
            lastGameChangeReal_ = stepRealStart_;
            stepFramesLeft_ = static_cast<int64_t>(step.number);
            stepPhase_ = 0;
        }
        Outcome outcome = Run(step);
        if (outcome.kind == Outcome::Waiting) return Status::Running;
        if (outcome.kind == Outcome::Failed) {
            failure_ = fmt::format("{}:{}: {}: {}", script_.file, step.line, step.source, outcome.seen);
            return Status::Failed;
        }
        ++next_;
        stepStarted_ = false;
        // Jumping to the end drops the steps after quit, ends this loop with Passed and makes
        // Finished() true.
        if (step.verb == Verb::Quit) next_ = script_.steps.size();
    }
    return Status::Passed;
}

ScriptPlayer::Outcome ScriptPlayer::Run(const ScriptStep& step) {
    Engine& engine = host_.engine;
    const Outcome waiting{Outcome::Waiting, {}};
    const Outcome done{Outcome::Done, {}};
    const double timeout = step.hasNumber ? step.number : kDefaultTimeoutSeconds;
    switch (step.verb) {
        case Verb::Wait: {
            const int64_t now = engine.GetTime().GameMicros();
            if (now - stepGameStart_ >= SecondsToMicros(step.number)) return done;
            if (now != lastGameMicros_) {
                lastGameMicros_ = now;
                lastGameChangeReal_ = RealNow();
            }
            const double still = MicrosToSeconds(RealNow() - lastGameChangeReal_);
            // The limit counts from the last change of game time, not from the start of the step,
            // so slow game time passes and only stopped time fails. `wait 2` allows 20 s of
            // standstill; waits shorter than 0.1 s are allowed 1 s.
            if (still > 10 * std::max(step.number, 0.1))
                return {Outcome::Failed, fmt::format("game time stood still for {:.1f} s of real time (time scale {})",
                                                     still, engine.GetTime().TimeScale())};
            return waiting;
        }
        case Verb::WaitReal:
            return RealSecondsInStep() >= step.number ? done : waiting;
        case Verb::Frames:
            // `frames 3` waits on the looks that find 3, 2 and 1 left and is done on the fourth,
            // so three frames pass; `frames 0` is done at once.
            return stepFramesLeft_-- > 0 ? waiting : done;
        case Verb::WaitScene:
            // Looked at before the timeout, so a scene that is already there passes even with a
            // timeout of 0.
            if (engine.ActiveScene().Name() == step.name) return done;
            if (RealSecondsInStep() > timeout)
                return {Outcome::Failed, fmt::format("no scene \"{}\" after {} s; the active scene is \"{}\"", step.name,
                                                     timeout, engine.ActiveScene().Name())};
            return waiting;
        case Verb::WaitActive:
            if (engine.Find(step.name)) return done;
            if (RealSecondsInStep() > timeout)
                return {Outcome::Failed,
                        fmt::format("no active object \"{}\" after {} s in scene \"{}\"", step.name, timeout,
                                    engine.ActiveScene().Name())};
            return waiting;
        case Verb::ExpectScene:
            return Check(engine.ActiveScene().Name() == step.name,
                         fmt::format("the active scene is \"{}\"", engine.ActiveScene().Name()));
        case Verb::ExpectActive: {
            const Object* any = engine.FindIncludingInactive(step.name);
            return Check(engine.Find(step.name) != nullptr,
                         any ? "the object exists but is not active in the hierarchy" : "no object has that name");
        }
        case Verb::ExpectInactive: {
            const Object* any = engine.FindIncludingInactive(step.name);
            // A name that no object has is a failure here, so a misspelt name cannot pass as
            // inactive.
            if (!any) return {Outcome::Failed, "no object has that name"};
            return Check(engine.Find(step.name) == nullptr, "the object is active in the hierarchy");
        }
        case Verb::ExpectPref: {
            const Store::Value expected = ParsePrefValue(step.text);
            const std::optional<Store::Value> actual = host_.store.Get(step.name);
            return Check(actual == expected, fmt::format("the store holds {}", Describe(actual)));
        }
        case Verb::ExpectPlaying:
        case Verb::ExpectSilent: {
            // An inactive object is silent, and still names a source a script may check.
            const Object* object = engine.Find(step.name);
            if (!object) object = engine.FindIncludingInactive(step.name);
            if (!object) return {Outcome::Failed, "no object has that name"};
            const AudioSource* source = object->GetComponent<AudioSource>();
            if (!source) return {Outcome::Failed, "the object has no audio source"};
            // Silent means not audible, not stopped: expect-silent also passes for a source that
            // plays at volume 0.
            return Check(source->Audible() == (step.verb == Verb::ExpectPlaying), DescribeSound(*source));
        }
        case Verb::SetPref:
            host_.store.Set(step.name, ParsePrefValue(step.text));
            return done;
        case Verb::Device:
            if (step.name == "memory") {
                host_.application.SetSystemMemoryMB(static_cast<int>(step.number));
            } else {
                host_.application.SetInternetReachability(*ParseNetworkReachability(step.text));
            }
            return done;
        case Verb::App:
            host_.backends.SetApplicationPaused(step.name == "pause");
            return done;
        case Verb::Autopilot:
            // Gives KEY=true or KEY=false, as fmt writes a bool.
            host_.settings.ApplyOverrides({fmt::format("{}={}", game::kAutopilotKey, step.name == "on")});
            return done;
        case Verb::Quit:
            return done;
        case Verb::Tap:
        case Verb::Hold:
            // Down in one frame, up after the hold (or the next frame), then a frame for the click.
            if (stepPhase_ == 0) {
                // An overlay control that takes the tap finishes the step at once, with no finger
                // and no frame in between. Hold does not ask for this.
                if (step.verb == Verb::Tap && host_.services.TapOverlayControl(step.name)) return done;
                Outcome down = Finger(step.name, true);
                if (down.kind == Outcome::Failed) return down;
                stepPhase_ = 1;
                return waiting;
            }
            if (stepPhase_ == 1) {
                // Counted from the step's first look, the one that put the finger down. Even `hold
                // NAME 0` keeps it down for one frame, because the down always returns waiting.
                if (step.verb == Verb::Hold && RealSecondsInStep() < step.number) return waiting;
                Outcome up = Finger(step.name, false);
                if (up.kind == Outcome::Failed) return up;
                stepPhase_ = 2;
                return waiting;
            }
            return done;
        case Verb::Press:
        case Verb::Release:
            // The event goes out on the first look, and the second only finishes the step, so one
            // frame passes before the next step. A press leaves the finger down until a later step
            // lifts it.
            if (stepPhase_++ == 0) {
                Outcome finger = Finger(step.name, step.verb == Verb::Press);
                return finger.kind == Outcome::Failed ? finger : waiting;
            }
            return done;
        case Verb::Key:
        case Verb::Escape: {
            const std::string key = step.verb == Verb::Escape ? "escape" : step.name;
            // Phase 0 sends the key down and phase 1 sends it up; this test comes first so that
            // the third look sends nothing.
            if (stepPhase_ == 2) return done;
            Outcome press = Key(key, stepPhase_ == 0);
            if (press.kind == Outcome::Failed) return press;
            ++stepPhase_;
            return waiting;
        }
        case Verb::KeyDown:
        case Verb::KeyUp:
            if (stepPhase_++ == 0) {
                Outcome press = Key(step.name, step.verb == Verb::KeyDown);
                return press.kind == Outcome::Failed ? press : waiting;
            }
            return done;
        case Verb::ExpectText: {
            const Object* element = engine.Find(step.name);
            if (!element) return {Outcome::Failed, "no active object has that name"};
            const std::optional<std::string> text = ui::UiSystem::ReadText(*element);
            if (!text) return {Outcome::Failed, "the object shows no text"};
            return Check(*text == step.text, fmt::format("it shows \"{}\"", *text));
        }
        case Verb::Screenshot: {
            std::shared_ptr<Texture> screen = host_.backends.CaptureScreen();
            if (!screen) return {Outcome::Failed, "nothing can be drawn in this run (see the error log)"};
            // An exception from writing the picture becomes a failed step, so the message names
            // the script line.
            try {
                WritePng(*screen, step.name);
            } catch (const std::exception& e) {
                return {Outcome::Failed, e.what()};
            }
            return done;
        }
    }
    return done;
}

// The element is looked up again on each call, so the up of a tap or hold goes to where its centre
// is by then. No event is sent if it is inactive, has no rectangle on the screen or is covered by
// another element. Down and up share one pointer id, which makes them the same finger.
ScriptPlayer::Outcome ScriptPlayer::Finger(const std::string& name, bool down) {
    ui::UiSystem& ui = host_.backends.Ui();
    const Object* element = host_.engine.Find(name);
    if (!element) return {Outcome::Failed, "no active object has that name"};
    const std::optional<glm::vec2> centre = ui.ScreenCentreOf(*element);
    if (!centre) return {Outcome::Failed, "the object has no rectangle on the screen"};
    if (const Object* cover = ui.CoveringElement(*element))
        return {Outcome::Failed, fmt::format("\"{}\" covers its centre", cover->Name())};
    if (down)
        ui.Injected().PointerDown(*centre, ui::UiSystem::kInjectedPointer);
    else
        ui.Injected().PointerUp(*centre, ui::UiSystem::kInjectedPointer);
    return {Outcome::Done, {}};
}

ScriptPlayer::Outcome ScriptPlayer::Key(const std::string& name, bool down) {
    // Inside this class Key means the method, so the type needs its namespace.
    const std::optional<pm::Key> key = KeyFromName(name);
    if (!key) return {Outcome::Failed, "no key has that name (escape, enter, space, left, a, 0, f1 ...)"};
    if (down)
        host_.backends.Ui().Injected().KeyDown(*key);
    else
        host_.backends.Ui().Injected().KeyUp(*key);
    return {Outcome::Done, {}};
}

}  // namespace pm::app
