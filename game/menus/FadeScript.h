#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm::ui {
class CanvasGroup;
}

namespace pm::game {

// Fades a full-screen overlay in or out over half a second. While a fade runs the overlay takes
// every touch; when it ends, touches pass through it again.
class FadeScript : public Behaviour {
public:
    static FadeScript* Static;
    static constexpr float kFadeSeconds = 0.5f;

    // Set in the scene.
    Ref<ui::CanvasGroup> fadeImg;

    void FadeIn();
    void FadeOut();
    // Each frame, at its end, alpha = lerp(start, end, elapsed / lerpTime) clamped to 1; at 1 the
    // routine ends and `cg` stops blocking touches.
    Routine FadeCanvasGroup(Ref<ui::CanvasGroup> cg, float start, float end, float lerpTime);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    RoutineHandle running_;
};

}  // namespace pm::game
