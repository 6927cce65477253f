#pragma once
#include <set>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace pm::ui {

// A control that clicks when a pointer goes down on it and comes up inside it. Its target graphic
// shows the normal, pressed and disabled looks. While not interactable (itself or through a canvas
// group) it ignores touches but still catches them.
class Button final : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the Graphic on the button's own object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    UiEvent<> onClick;

    // Interactable here and in every canvas group above, and enabled on an active object.
    bool IsInteractable() const;
    bool IsPressed() const { return !pressedBy_.empty(); }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnabled() override { ApplyLook(); }
    void OnDisabled() override;
    void LateUpdate() override { ApplyLook(); }

private:
    void ApplyLook();
    std::set<PointerId> pressedBy_;
};

}  // namespace pm::ui
