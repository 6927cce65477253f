/*
 * Plays one state at a time and poses the objects below its own from it. Adding a state gives the
 * tracks and joint curves of its clips slots in bindings_, and poses are arrays indexed by those
 * slots, which lets two poses be mixed slot by slot. An animation step moves the time on, fires
 * clip events, looks for a transition, samples the state into output_, writes that to the objects
 * and runs inverse kinematics on top. While culled, the time still runs, but writing and inverse
 * kinematics wait for a callback before a draw.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/TwoBoneIK.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace pm::anim {

namespace {

// Indexed by the numeric value of Kind, so the names must stand in the order of that enum.
const char* KindName(int kind) {
    static const char* names[] = {"float", "bool", "trigger"};
    return names[kind];
}

// The object at `path` (child names separated by '/') below `root`, or null.
Object* Resolve(Object& root, const std::string& path) {
    // An empty path gives root itself. For "Ring/Fill" the first pass looks up "Ring" and moves
    // start to 5, the second takes the rest, "Fill". A child that is not found makes at null,
    // which ends the walk.
    Transform* at = &root.GetTransform();
    size_t start = 0;
    while (at && start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        at = at->Find(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    return at ? &at->GetObject() : nullptr;
}

// Writes one float property; false when the target lacks what the property drives.
bool WriteProperty(Object& target, Property property, float v) {
    Transform& t = target.GetTransform();
    switch (property) {
        case Property::ImageFillAmount:
            if (auto* image = target.GetComponent<ui::Image>()) return image->fillAmount = v, true;
            return false;
        case Property::GraphicAlpha:
            if (auto* graphic = target.GetComponent<ui::Graphic>()) return graphic->color.a = v, true;
            return false;
        case Property::CanvasGroupAlpha:
            if (auto* group = target.GetComponent<ui::CanvasGroup>()) return group->alpha = v, true;
            return false;
        case Property::PositionX:
        case Property::PositionY:
        case Property::PositionZ: {
            glm::vec3 p = t.LocalPosition();
            // The three position values of the enum must stay consecutive and in x, y, z order:
            // PositionY minus PositionX is 1, the index of y.
            p[static_cast<int>(property) - static_cast<int>(Property::PositionX)] = v;
            t.SetLocalPosition(p);
            return true;
        }
        case Property::RotationZ: {
            glm::vec3 e = t.LocalEulerAngles();
            e.z = v;
            t.SetLocalEulerAngles(e);
            return true;
        }
        case Property::UniformScale:
            t.SetLocalScale(glm::vec3(v));
            return true;
    }
    return false;
}

// Reads what WriteProperty writes; false when the target lacks it.
bool ReadProperty(const Object& target, Property property, float& v) {
    const Transform& t = target.GetTransform();
    switch (property) {
        case Property::ImageFillAmount:
            if (auto* image = target.GetComponent<ui::Image>()) return v = image->fillAmount, true;
            return false;
        case Property::GraphicAlpha:
            if (auto* graphic = target.GetComponent<ui::Graphic>()) return v = graphic->color.a, true;
            return false;
        case Property::CanvasGroupAlpha:
            if (auto* group = target.GetComponent<ui::CanvasGroup>()) return v = group->alpha, true;
            return false;
        case Property::PositionX:
        case Property::PositionY:
        case Property::PositionZ:
            v = t.LocalPosition()[static_cast<int>(property) - static_cast<int>(Property::PositionX)];
            return true;
        case Property::RotationZ: v = t.LocalEulerAngles().z; return true;
        case Property::UniformScale: v = t.LocalScale().x; return true;
    }
    return false;
}

const char* PropertyName(Property p) {
    switch (p) {
        case Property::ImageFillAmount: return "an image";
        case Property::GraphicAlpha: return "a graphic";
        case Property::CanvasGroupAlpha: return "a canvas group";
        default: return "a transform";
    }
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether `t` lies below `ancestor` in the transform tree.
bool Below(const Transform& t, const Transform& ancestor) {
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

// Thresholds that increase strictly, in this tree and the trees inside it.
bool Ordered(const Motion& motion) {
    const auto* tree = std::get_if<std::shared_ptr<const BlendTree>>(&motion);
    if (!tree || !*tree) return true;
    for (size_t i = 0; i < (*tree)->children.size(); ++i) {
        const BlendTree::Child& c = (*tree)->children[i];
        // Sample divides by the gap between neighbouring thresholds, so equal ones are refused
        // too: 0, 2, 2 fails at the third child. The finite test keeps out infinities and NaN.
        if (!std::isfinite(c.threshold) || (i > 0 && !(c.threshold > (*tree)->children[i - 1].threshold))) return false;
        if (!Ordered(c.motion)) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- states and parameters

void Animator::AddState(std::string name, Motion motion, float speed) {
    if (!Ordered(motion)) {
        Log::Error(fmt::format("Animator on \"{}\": the blend tree of state \"{}\" has thresholds that do not increase; the state is not added",
                               GetObject().Name(), name));
        return;
    }
    // The slots must exist before the state can play, because SampleClip looks its clip up in
    // clipBindings_ with at().
    Register(motion);
    const bool first = firstState_.empty();
    if (first) firstState_ = name;
    const float duration = Duration(motion);
    const bool loops = Loops(motion);
    states_[std::move(name)] = State{std::move(motion), speed, duration, loops};
    // The first state added is the one that starts. Before OnCreated has run it waits for that
    // hook; afterwards it has to start here.
    if (first && createdHookRan_) PlayFaded(firstState_, 0, 0);
}

void Animator::AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
void Animator::AddFloat(std::string name, float value) { parameters_[std::move(name)] = {Kind::Float, value}; }
void Animator::AddBool(std::string name, bool value) { parameters_[std::move(name)] = {Kind::Bool, value ? 1.0f : 0.0f}; }
void Animator::AddTrigger(std::string name) { parameters_[std::move(name)] = {Kind::Trigger, 0}; }

bool Animator::Play(std::string_view state, float normalizedTime) { return PlayFaded(state, normalizedTime, 0); }

// Switches to a state and computes its pose within the call instead of at the next step. An
// unknown name is logged and changes nothing.
bool Animator::PlayFaded(std::string_view state, float normalizedTime, float fadeSeconds) {
    auto it = states_.find(state);
    if (it == states_.end()) {
        Log::Error(fmt::format("Animator on \"{}\" has no state \"{}\"; it stays in \"{}\"", GetObject().Name(), state,
                               current_));
        return false;
    }
    // A fade starts from the pose on show, wherever an earlier fade had got to.
    if (fadeSeconds > 0 && !current_.empty()) {
        fadeFrom_ = output_;
        fadeDuration_ = fadeSeconds;
        fadeElapsed_ = 0;
    } else {
        fadeDuration_ = 0;
    }
    current_ = it->first;
    // Negative starts count as 0; 0.5 in a state of 2 seconds begins at 1 second.
    time_ = std::max(0.0f, normalizedTime) * it->second.duration;
    reported_.clear();
    // With a fade just begun the elapsed time is 0, so this gives the starting pose for every slot
    // that pose drives, and nothing jumps.
    Compute();
    if (Culled())
        HoldPose();
    else
        Write(output_);
    return true;
}

Animator::Parameter* Animator::FindParameter(std::string_view name, Kind kind, const char* operation) {
    // as_const picks the const overload, which holds the lookup; without it this function would
    // call itself for ever.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(name, kind, operation));
}

const Animator::Parameter* Animator::FindParameter(std::string_view name, Kind kind, const char* operation) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end() || it->second.kind != kind) {
        Log::Error(fmt::format("Animator on \"{}\": {} of \"{}\", which is not a {} parameter of it", GetObject().Name(),
                               operation, name, KindName(static_cast<int>(kind))));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(name, Kind::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name, Kind::Float, "GetFloat");
    return p ? p->value : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, Kind::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name, Kind::Bool, "GetBool");
    return p && p->value != 0;
}
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, Kind::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, Kind::Trigger, "ResetTrigger")) p->value = 0;
}

float Animator::NormalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end()) return 0;
    const float d = it->second.duration;
    // The time of a looping state is not wrapped, so this counts loops: 5 seconds into a 2-second
    // loop gives 2.5. A state without length counts as finished, so exit times up to 1 are met at
    // once.
    return d > 0 ? time_ / d : 1;
}

void Animator::ReportOnce(const std::string& line) {
    // insert tells whether the line is new, so a problem that recurs each frame is logged once
    // until PlayFaded empties the set.
    if (reported_.insert(line).second) Log::Error(line);
}

// ---------------------------------------------------------------- the frame

void Animator::OnCreated() {
    createdHookRan_ = true;
    if (current_.empty() && !firstState_.empty()) PlayFaded(firstState_, 0, 0);
}

void Animator::OnEnabled() {
    // The callback holds a Ref rather than this, so it does nothing once the animator is gone.
    system_ = GetEngine().AddSystem(FramePhase::Animate, [self = Ref<Animator>(this)] {
        Animator* a = self.Get();
        if (!a || !a->started_) return;
        const Time& t = a->GetEngine().GetTime();
        a->Advance(a->clock == Clock::Game ? t.DeltaTime() : t.UnscaledDeltaTime());
    });
}

// Marks the pose as still to be written. The callback is registered once and kept until
// OnDisabled; the flag tells it whether there is work, so several steps between draws cost one
// write.
void Animator::HoldPose() {
    poseWaiting_ = true;
    if (beforeDraw_) return;
    if (auto* render = GetEngine().FindService<RenderSystem>())
        beforeDraw_ = render->AddBeforeDrawOnDemand([self = Ref<Animator>(this)] {
            if (Animator* a = self.Get(); a && a->poseWaiting_) a->WritePose();
        });
}

// Like a frame update, the animation step waits for the scene-start hook.
void Animator::OnSceneStart() { started_ = true; }

void Animator::OnDisabled() {
    GetEngine().RemoveSystem(system_);
    system_ = 0;
    if (auto* render = GetEngine().FindService<RenderSystem>(); render && beforeDraw_) render->RemoveBeforeDrawOnDemand(beforeDraw_);
    // Back to 0, which lets HoldPose register again after the animator is enabled once more.
    beforeDraw_ = 0;
}

bool Animator::Culled() const {
    if (cullingMode != Culling::CullUpdateTransforms) return false;
    const auto* render = GetEngine().FindService<RenderSystem>();
    return !render || !render->DrawsEveryFrame();
}

// Every condition must be met; with none and no exit time the transition holds at once. A
// condition on an unknown parameter fails.
bool Animator::Holds(const Transition& t) const {
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    for (const Condition& c : t.conditions) {
        auto it = parameters_.find(c.parameter);
        if (it == parameters_.end()) return false;
        const float v = it->second.value;
        switch (c.mode) {
            case Condition::Mode::If: if (v == 0) return false; break;
            case Condition::Mode::IfNot: if (v != 0) return false; break;
            case Condition::Mode::Greater: if (!(v > c.threshold)) return false; break;
            case Condition::Mode::Less: if (!(v < c.threshold)) return false; break;
        }
    }
    return true;
}

// Calls the events of the current clip that lie after from, up to and including to, so two steps
// meeting at a moment call its event once. Events of clips inside a blend tree are not called.
void Animator::FireEvents(float from, float to) {
    const State& s = states_.at(current_);
    const auto* clipPtr = std::get_if<std::shared_ptr<const AnimationClip>>(&s.motion);
    if (!clipPtr || !*clipPtr || (*clipPtr)->events.empty()) return;
    const AnimationClip& clip = **clipPtr;
    const float d = clip.Duration();
    // Event times are within one loop; a frame may cross the loop's end.
    for (const ClipEvent& e : clip.events) {
        if (!clip.loop || d <= 0) {
            if (e.time > from && e.time <= to && e.call) e.call();
            continue;
        }
        // Starts at the beginning of the loop that holds from. With a 2-second loop, an event at
        // 0.5 and a step from 1.9 to 2.6, base 0 gives 0.5, already past, and base 2 gives 2.5,
        // which fires; base 4 ends the search.
        for (float base = std::floor(from / d) * d; base <= to; base += d) {
            const float at = base + e.time;
            if (at > from && at <= to && e.call) e.call();
        }
    }
}

void Animator::Advance(float seconds) {
    const Ref<Animator> self(this);
    const bool culled = Culled();
    // Last frame's inverse kinematics is taken off first, or joints that no track drives would
    // start from their bent pose. A culled step writes nothing and leaves this to WritePose.
    if (!culled) RestoreBeforeIK();
    if (!current_.empty()) {
        const State& s = states_.at(current_);
        const float from = time_;
        float to = time_ + seconds * s.speed;
        // A state that does not loop stops at its end, and no more events fire there. A looping
        // one runs on unwrapped, and SampleClip does the wrapping.
        if (!s.loops) to = std::min(to, s.duration);
        time_ = to;
        if (fadeDuration_ > 0) fadeElapsed_ += seconds;
        const std::string before = current_;
        if (to > from) FireEvents(from, to);
        if (!self) return;  // an event destroyed the figure
        // An event may have played another state, which has already set its pose, so transitions
        // wait for the next step.
        if (current_ == before) {
            for (const Transition& t : transitions_) {
                // An empty from matches whichever state is playing except the target itself;
                // otherwise such a transition could restart its own state over and over.
                if ((!t.from.empty() && t.from != current_) || (t.from.empty() && t.to == current_)) continue;
                if (!Holds(t)) continue;
                for (const Condition& c : t.conditions) {
                    auto it = parameters_.find(c.parameter);
                    if (it->second.kind == Kind::Trigger) it->second.value = 0;  // a trigger is used up by its transition
                }
                // The first transition that holds, in the order added, wins. If its state is
                // unknown PlayFaded gives false and the search goes on.
                if (PlayFaded(t.to, 0, t.duration)) break;
            }
            if (current_ == before) {
                Compute();
                if (!culled) Write(output_);
            }
        }
    }
    if (culled) {
        HoldPose();
        return;
    }
    RunIK();
}

void Animator::WritePose() {
    // The culled counterpart of the end of Advance: it takes off the old inverse kinematics,
    // writes the held pose and solves again. The order matters, because each part builds on the
    // joints as the one before left them.
    const Ref<Animator> self(this);
    RestoreBeforeIK();
    // Before a first step there is no pose yet: the joints keep theirs.
    if (output_.driven.size() == bindings_.size()) Write(output_);
    if (!self) return;
    // Cleared before the receivers run, so that a pose held because one of them calls Play is not
    // lost.
    poseWaiting_ = false;
    RunIK();
}

// ---------------------------------------------------------------- poses

int Animator::BindingFor(Channel channel, const std::string& path, Property property) {
    // Clips that drive the same thing share a slot, and that is how their values meet in Mix. Slot
    // numbers are kept in clipBindings_ and index the poses, so bindings_ may only grow at its
    // end.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (b.channel == channel && b.path == path && (channel != Channel::Float || b.property == property))
            return static_cast<int>(i);
    }
    Binding b;
    b.channel = channel;
    b.path = path;
    b.property = property;
    bindings_.push_back(std::move(b));
    return static_cast<int>(bindings_.size()) - 1;
}

void Animator::Register(const Motion& motion) {
    if (const auto* clip = std::get_if<std::shared_ptr<const AnimationClip>>(&motion)) {
        if (!*clip || clipBindings_.count(clip->get())) return;
        ClipBindings cb;
        cb.duration = (*clip)->Duration();
        for (const Track& t : (*clip)->tracks) cb.tracks.push_back(BindingFor(Channel::Float, t.path, t.property));
        for (const JointTrack& j : (*clip)->joints) {
            // The lists run parallel to the clip's joints, so an empty curve still takes a place:
            // -1, which tells SampleClip to leave that part alone.
            cb.rotations.push_back(j.rotation.Empty() ? -1 : BindingFor(Channel::Rotation, j.path, {}));
            cb.positions.push_back(j.position.Empty() ? -1 : BindingFor(Channel::Position, j.path, {}));
        }
        clipBindings_[clip->get()] = std::move(cb);
        return;
    }
    if (const auto& tree = std::get<std::shared_ptr<const BlendTree>>(motion))
        for (const BlendTree::Child& c : tree->children) Register(c.motion);
}

// Finds the target at the first write rather than when the state is added, so the objects may be
// created later. The resting value is read before this slot's own first write and serves Mix for a
// pose that does not drive the slot. A failure stores no target, so the next write tries again.
bool Animator::Resolve(Binding& b) {
    if (b.target) return true;
    Object* target = anim::Resolve(GetObject(), b.path);
    if (!target) return false;
    switch (b.channel) {
        case Channel::Float:
            if (!ReadProperty(*target, b.property, b.restFloat)) return false;
            break;
        case Channel::Rotation: b.restRotation = target->GetTransform().LocalRotation(); break;
        case Channel::Position: b.restPosition = target->GetTransform().LocalPosition(); break;
    }
    b.target = target;
    return true;
}

// Sample holds references to two of these while deeper calls add more, so the container must keep
// references valid when it grows at the back.
Animator::Pose& Animator::Scratch(size_t index) {
    while (scratch_.size() <= index) scratch_.emplace_back();
    return scratch_[index];
}


void Animator::SampleClip(const AnimationClip& clip, float time, Pose& out) {
    const ClipBindings& cb = clipBindings_.at(&clip);
    const float d = cb.duration;
    // Each clip wraps at its own length, whatever plays beside it: 5 seconds in a 2-second loop
    // reads 1, while a clip that does not loop stays at its last moment.
    const float at = clip.loop && d > 0 ? std::fmod(time, d) : std::min(time, d);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const auto k = static_cast<size_t>(cb.tracks[i]);
        out.floats[k] = clip.tracks[i].curve.Evaluate(at);
        out.driven[k] = 1;
    }
    for (size_t i = 0; i < clip.joints.size(); ++i) {
        if (cb.rotations[i] >= 0) {
            const auto k = static_cast<size_t>(cb.rotations[i]);
            out.rotations[k] = clip.joints[i].rotation.Evaluate(at);
            out.driven[k] = 1;
        }
        if (cb.positions[i] >= 0) {
            const auto k = static_cast<size_t>(cb.positions[i]);
            out.positions[k] = clip.joints[i].position.Evaluate(at);
            out.driven[k] = 1;
        }
    }
}

void Animator::Sample(const Motion& motion, float time, Pose& out, size_t depth) {
    out.Reset(bindings_.size());
    if (const auto* clip = std::get_if<std::shared_ptr<const AnimationClip>>(&motion)) {
        if (*clip) SampleClip(**clip, time, out);
        return;
    }
    const auto& tree = std::get<std::shared_ptr<const BlendTree>>(motion);
    if (!tree || tree->children.empty()) return;
    // Stays 0 when the parameter is missing or not a float, so the tree still gives a pose.
    float v = 0;
    auto p = parameters_.find(tree->parameter);
    if (p != parameters_.end() && p->second.kind == Kind::Float) {
        v = p->second.value;
    } else {
        ReportOnce(fmt::format("Animator on \"{}\", state \"{}\": the blend tree reads \"{}\", which is not a float parameter of it",
                               GetObject().Name(), current_, tree->parameter));
    }
    const auto& children = tree->children;
    // Finds the last child whose threshold is not above v, or the first child if v lies below them
    // all. With thresholds 0, 2 and 6 and v at 3, i is 1 and t is (3 - 2) / (6 - 2) = 0.25.
    size_t i = 0;
    while (i + 1 < children.size() && v >= children[i + 1].threshold) ++i;
    const float t = i + 1 < children.size() && v > children[i].threshold
                        ? (v - children[i].threshold) / (children[i + 1].threshold - children[i].threshold)
                        : 0.0f;
    if (t <= 0) {
        Sample(children[i].motion, time, out, depth + 1);
        return;
    }
    // Every depth has a pair of its own, 0 and 1 for the outer tree, 2 and 3 for a tree inside it,
    // so a nested blend does not overwrite the halves its parent is still mixing.
    Pose& a = Scratch(2 * depth);
    Pose& b = Scratch(2 * depth + 1);
    Sample(children[i].motion, time, a, depth + 1);
    Sample(children[i + 1].motion, time, b, depth + 1);
    Mix(a, b, t, out);
}

// Mixes slot by slot into out, which the caller must have sized with Reset. A slot driven by one
// side only mixes with its resting value: an alpha of 0 in a, absent from b and resting at 1, is
// 0.25 at t = 0.25.
void Animator::Mix(const Pose& a, const Pose& b, float t, Pose& out) const {
    const size_t n = bindings_.size();
    for (size_t k = 0; k < n; ++k) {
        // A pose taken before more states were added can be shorter than bindings_; the slots it
        // lacks count as not driven.
        const bool inA = k < a.driven.size() && a.driven[k];
        const bool inB = k < b.driven.size() && b.driven[k];
        out.driven[k] = inA || inB;
        if (!out.driven[k]) continue;
        const Binding& binding = bindings_[k];
        switch (binding.channel) {
            case Channel::Float:
                out.floats[k] = Interpolate(inA ? a.floats[k] : binding.restFloat, inB ? b.floats[k] : binding.restFloat, t);
                break;
            case Channel::Rotation:
                out.rotations[k] = Interpolate(inA ? a.rotations[k] : binding.restRotation, inB ? b.rotations[k] : binding.restRotation, t);
                break;
            case Channel::Position:
                out.positions[k] = Interpolate(inA ? a.positions[k] : binding.restPosition, inB ? b.positions[k] : binding.restPosition, t);
                break;
        }
    }
}

void Animator::RestoreBeforeIK() {
    for (auto& [joint, rotation] : beforeIK_)
        if (Transform* t = joint.Get()) t->SetLocalRotation(rotation);
    beforeIK_.clear();
}

void Animator::Compute() {
    Sample(states_.at(current_).motion, time_, sampled_, 0);
    if (fadeDuration_ > 0) {
        // 0.1 seconds into a fade of 0.4 gives 0.25; a last step past the end is held at 1.
        const float t = std::min(1.0f, fadeElapsed_ / fadeDuration_);
        output_.Reset(bindings_.size());
        Mix(fadeFrom_, sampled_, t, output_);
        // The last frame of a fade still writes what only the old pose drove, at its resting value.
        if (t >= 1) fadeDuration_ = 0;
    } else {
        // Swapped rather than copied; the stale values left in sampled_ are reset by the next
        // Sample.
        std::swap(output_, sampled_);
    }
}

void Animator::Write(const Pose& pose) {
    for (size_t k = 0; k < bindings_.size(); ++k) {
        if (!pose.driven[k]) continue;
        Binding& b = bindings_[k];
        bool written = false;
        if (Resolve(b)) {
            Object& target = *b.target;
            switch (b.channel) {
                case Channel::Float: written = WriteProperty(target, b.property, pose.floats[k]); break;
                case Channel::Rotation: target.GetTransform().SetLocalRotation(pose.rotations[k]), written = true; break;
                case Channel::Position: target.GetTransform().SetLocalPosition(pose.positions[k]), written = true; break;
            }
        }
        if (!written)
            ReportOnce(fmt::format("Animator on \"{}\", state \"{}\": the track \"{}\" needs {} to drive", GetObject().Name(),
                                   current_, b.path, b.channel == Channel::Float ? PropertyName(b.property) : "a transform"));
    }
}

// ---------------------------------------------------------------- inverse kinematics

const char* Animator::GoalName(IKGoal goal) {
    static const char* names[] = {"left foot", "right foot", "left hand", "right hand"};
    return names[Index(goal)];
}

void Animator::SetIKLimb(IKGoal goal, Limb limb) {
    Goal& g = goals_[Index(goal)];
    g.limb = std::move(limb);
    g.hasLimb = true;
    // Drops the joints found for the old limb, so ResolveLimb follows the new paths at the next
    // solve.
    g.upper = g.middle = g.end = nullptr;
    g.reported = false;
}

void Animator::SetIKPosition(IKGoal goal, glm::vec3 position) {
    if (!Finite(position)) {
        Log::Error(fmt::format("Animator on \"{}\": an IK position for the {} that is not finite; the goal stays where it was",
                               GetObject().Name(), GoalName(goal)));
        return;
    }
    goals_[Index(goal)].position = position;
}

void Animator::SetIKRotation(IKGoal goal, glm::quat rotation) {
    // A quaternion of almost no length cannot be normalised, so it is refused along with values
    // that are not finite.
    if (!Finite(glm::vec3(rotation.x, rotation.y, rotation.z)) || !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) {
        Log::Error(fmt::format("Animator on \"{}\": an IK rotation for the {} that is not a rotation; the goal keeps its own",
                               GetObject().Name(), GoalName(goal)));
        return;
    }
    goals_[Index(goal)].rotation = glm::normalize(rotation);
}

void Animator::SetIKPositionWeight(IKGoal goal, float weight) {
    // Tested before the clamp, because a NaN fails both of its comparisons and would pass through.
    if (!std::isfinite(weight)) {
        Log::Error(fmt::format("Animator on \"{}\": an IK position weight for the {} that is not finite; it stays {}",
                               GetObject().Name(), GoalName(goal), goals_[Index(goal)].positionWeight));
        return;
    }
    goals_[Index(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetIKRotationWeight(IKGoal goal, float weight) {
    if (!std::isfinite(weight)) {
        Log::Error(fmt::format("Animator on \"{}\": an IK rotation weight for the {} that is not finite; it stays {}",
                               GetObject().Name(), GoalName(goal), goals_[Index(goal)].rotationWeight));
        return;
    }
    goals_[Index(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::RunIK() {
    const Ref<Animator> self(this);
    // Gathered before the first call, because a receiver may add or remove components. Each is
    // held by Ref and tested again before its turn, as an earlier one may have destroyed or
    // disabled it.
    std::vector<Ref<Behaviour>> receivers;
    Object& object = GetObject();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        auto* b = dynamic_cast<Behaviour*>(&c);
        if (b && dynamic_cast<AnimatorIKReceiver*>(&c) && b->IsActiveAndEnabled()) receivers.emplace_back(b);
    }
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.Get();
        if (b && b->IsActiveAndEnabled()) dynamic_cast<AnimatorIKReceiver*>(b)->OnAnimatorIK(*this);
        if (!self || !IsActiveAndEnabled()) return;  // a receiver destroyed or stopped the figure
    }
    for (int i = 0; i < kIKGoalCount; ++i) {
        Goal& g = goals_[static_cast<size_t>(i)];
        if (g.positionWeight > 0 || g.rotationWeight > 0) SolveLimb(static_cast<IKGoal>(i), g);
    }
}

bool Animator::ResolveLimb(IKGoal goal, Goal& g) {
    if (g.upper && g.middle && g.end) return true;
    // Logs a failure once and then stays silent until a new limb is set or the joints are found.
    auto fail = [&](const std::string& why) {
        if (!g.reported)
            Log::Error(fmt::format("Animator on \"{}\": the {} is not solved: {}", GetObject().Name(), GoalName(goal), why));
        g.reported = true;
        return false;
    };
    if (!g.hasLimb) return fail("it has a weight but no limb");
    Transform* joints[3];
    const std::string* paths[3] = {&g.limb.upper, &g.limb.middle, &g.limb.end};
    for (int i = 0; i < 3; ++i) {
        Object* o = anim::Resolve(GetObject(), *paths[i]);
        // An empty path would resolve to the animator's own object, which is not below itself.
        if (!o || paths[i]->empty()) return fail(fmt::format("no joint \"{}\" below it", *paths[i]));
        joints[i] = &o->GetTransform();
    }
    if (!Below(*joints[1], *joints[0])) return fail(fmt::format("\"{}\" is not below \"{}\"", g.limb.middle, g.limb.upper));
    if (!Below(*joints[2], *joints[1])) return fail(fmt::format("\"{}\" is not below \"{}\"", g.limb.end, g.limb.middle));
    g.upper = joints[0];
    g.middle = joints[1];
    g.end = joints[2];
    g.reported = false;
    return true;
}

void Animator::SolveLimb(IKGoal goal, Goal& g) {
    if (!ResolveLimb(goal, g)) return;
    // The chain from the upper joint down to the end, and its world poses, from one walk up the tree.
    Transform* chain[16];
    int n = 0;
    for (Transform* t = g.end.Get(); t && n < 16; t = t->Parent()) {
        chain[n++] = t;
        if (t == g.upper.Get()) break;
    }
    if (chain[n - 1] != g.upper.Get() || !g.middle) {
        if (!g.reported)
            Log::Error(fmt::format("Animator on \"{}\": the {} is not solved: \"{}\" does not hang within 16 joints below \"{}\"",
                                   GetObject().Name(), GoalName(goal), g.limb.end, g.limb.upper));
        g.reported = true;
        return;
    }
    std::reverse(chain, chain + n);
    const Transform* above = chain[0]->Parent();
    glm::mat4 matrix = above ? above->LocalToWorldMatrix() : glm::mat4(1.0f);
    glm::quat rotation = above ? above->Rotation() : glm::quat(1, 0, 0, 0);
    glm::quat parentRotation[16], worldRotation[16];
    glm::vec3 position[16];
    int middle = 0;
    // Positions come from the full matrices, scale included, while rotations are multiplied on
    // their own. parentRotation is taken before the joint's own rotation goes in, to turn world
    // rotations back into local ones later.
    for (int i = 0; i < n; ++i) {
        const Transform& t = *chain[i];
        parentRotation[i] = rotation;
        matrix = matrix * glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                 glm::scale(glm::mat4(1.0f), t.LocalScale());
        rotation = rotation * t.LocalRotation();
        worldRotation[i] = rotation;
        position[i] = glm::vec3(matrix[3]);
        // If the middle joint is not on the chain, middle stays 0 and the bone length test stops
        // the solve.
        if (chain[i] == g.middle.Get()) middle = i;
    }
    const int last = n - 1;
    const glm::vec3 a = position[0], b = position[middle], c = position[last];
    if (glm::length(b - a) < 1e-6f || glm::length(c - b) < 1e-6f) {
        if (!g.reported)
            Log::Error(fmt::format("Animator on \"{}\": the {} is not solved: a bone of its limb has no length", GetObject().Name(), GoalName(goal)));
        g.reported = true;
        return;
    }
    // Saved before any turn, for RestoreBeforeIK. Only these three joints are turned; those
    // between them follow their parents.
    for (int i : {0, middle, last}) beforeIK_.emplace_back(chain[i], chain[i]->LocalRotation());

    // Turns in world space go in front of world rotations; each joint keeps them as a local rotation
    // under its parent as turned by the joints above it.
    glm::quat upperTurn(1, 0, 0, 0), middleTurn(1, 0, 0, 0);
    if (g.positionWeight > 0) {
        // The weight moves the target rather than the result: with the end at x = 1, the goal at 3
        // and a weight of 0.25, the limb reaches for 1.5.
        const glm::vec3 target = c + (g.position - c) * g.positionWeight;
        const TwoBoneSolution s = SolveTwoBoneIK(a, b, c, target, GetTransform().TransformDirection(g.limb.pole));
        upperTurn = s.upperTurn;
        middleTurn = s.middleTurn;
        chain[0]->SetLocalRotation(glm::inverse(parentRotation[0]) * upperTurn * worldRotation[0]);
        // The upper turn has carried the middle joint's parent along, so it is part of the parent
        // rotation being undone; the joint's new world rotation is both turns in front of its old
        // one.
        chain[middle]->SetLocalRotation(glm::inverse(upperTurn * parentRotation[middle]) * middleTurn * upperTurn * worldRotation[middle]);
    }
    if (g.rotationWeight > 0) {
        // The end's rotation as the two turns carried it; without a position weight both are the
        // identity and this is the animated rotation.
        const glm::quat carried = middleTurn * upperTurn * worldRotation[last];
        const glm::quat wanted = Interpolate(carried, g.rotation, g.rotationWeight);
        chain[last]->SetLocalRotation(glm::inverse(middleTurn * upperTurn * parentRotation[last]) * wanted);
    }
}

}  // namespace pm::anim
