#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace pm::anim {

namespace {

const char* KindName(int kind) {
    static const char* names[] = {"float", "bool", "trigger"};
    return names[kind];
}

// The object at `path` (child names separated by '/') below `root`, or null.
Object* Resolve(Object& root, const std::string& path) {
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

// Writes one value; false when the target lacks what the property drives.
bool Write(Object& target, Property property, float v) {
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

const char* PropertyName(Property p) {
    switch (p) {
        case Property::ImageFillAmount: return "an image";
        case Property::GraphicAlpha: return "a graphic";
        case Property::CanvasGroupAlpha: return "a canvas group";
        default: return "a transform";
    }
}

}  // namespace

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (firstState_.empty()) firstState_ = name;
    states_[std::move(name)] = State{std::move(clip), speed};
}

void Animator::AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
void Animator::AddFloat(std::string name, float value) { parameters_[std::move(name)] = {Kind::Float, value}; }
void Animator::AddBool(std::string name, bool value) { parameters_[std::move(name)] = {Kind::Bool, value ? 1.0f : 0.0f}; }
void Animator::AddTrigger(std::string name) { parameters_[std::move(name)] = {Kind::Trigger, 0}; }

bool Animator::Play(std::string_view state, float normalizedTime) {
    auto it = states_.find(state);
    if (it == states_.end()) {
        Log::Error(fmt::format("Animator on \"{}\" has no state \"{}\"; it stays in \"{}\"", GetObject().Name(), state,
                               current_));
        return false;
    }
    Enter(it->first, normalizedTime);
    return true;
}

void Animator::Enter(const std::string& name, float normalizedTime) {
    current_ = name;
    const State& s = states_.at(name);
    time_ = s.clip ? std::max(0.0f, normalizedTime) * s.clip->Duration() : 0;
    missingReported_ = false;
    Apply();
}

Animator::Parameter* Animator::FindParameter(std::string_view name, Kind kind, const char* operation) {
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
    if (it == states_.end() || !it->second.clip) return 0;
    const float d = it->second.clip->Duration();
    return d > 0 ? time_ / d : 1;
}

void Animator::OnCreated() {
    if (current_.empty() && !firstState_.empty()) Enter(firstState_, 0);
}

void Animator::Update() {
    const Time& t = GetEngine().GetTime();
    Advance(clock == Clock::Game ? t.DeltaTime() : t.UnscaledDeltaTime());
}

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

void Animator::FireEvents(float from, float to) {
    const State& s = states_.at(current_);
    if (!s.clip || s.clip->events.empty()) return;
    const float d = s.clip->Duration();
    // Event times are within one loop; a frame may cross the loop's end.
    for (const ClipEvent& e : s.clip->events) {
        if (!s.clip->loop || d <= 0) {
            if (e.time > from && e.time <= to && e.call) e.call();
            continue;
        }
        for (float base = std::floor(from / d) * d; base <= to; base += d) {
            const float at = base + e.time;
            if (at > from && at <= to && e.call) e.call();
        }
    }
}

void Animator::Advance(float seconds) {
    if (current_.empty()) return;
    const State& s = states_.at(current_);
    const float from = time_;
    float to = time_ + seconds * s.speed;
    if (s.clip && !s.clip->loop) to = std::min(to, s.clip->Duration());
    time_ = to;
    const std::string before = current_;
    if (to > from) FireEvents(from, to);
    if (current_ != before) return;  // an event played another state

    for (const Transition& t : transitions_) {
        if ((!t.from.empty() && t.from != current_) || (t.from.empty() && t.to == current_)) continue;
        if (!Holds(t)) continue;
        for (const Condition& c : t.conditions) {
            auto it = parameters_.find(c.parameter);
            if (it->second.kind == Kind::Trigger) it->second.value = 0;  // a trigger is used up by its transition
        }
        if (Play(t.to)) return;
    }
    Apply();
}

void Animator::Apply() {
    const State& s = states_.at(current_);
    if (!s.clip) return;
    const float d = s.clip->Duration();
    const float at = s.clip->loop && d > 0 ? std::fmod(time_, d) : time_;
    for (const Track& track : s.clip->tracks) {
        Object* target = Resolve(GetObject(), track.path);
        if (target && Write(*target, track.property, track.curve.Evaluate(at))) continue;
        if (!missingReported_) {
            missingReported_ = true;
            Log::Error(fmt::format("Animator on \"{}\", state \"{}\": the track \"{}\" needs {} to drive",
                                   GetObject().Name(), current_, track.path, PropertyName(track.property)));
        }
    }
}

}  // namespace pm::anim
