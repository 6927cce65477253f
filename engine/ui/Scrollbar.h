#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace pm::ui {

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A bar with a handle whose position shows a value 0..1; dragging the handle (or pressing the bar)
// sets the value. The handle's anchors are placed from the value and the handle's size (0..1).
class Scrollbar final : public Behaviour, public PointerDownHandler, public DragHandler {
public:
    Ref<RectTransform> handle;
    ScrollDirection direction = ScrollDirection::LeftToRight;
    float size = 0.2f;
    bool interactable = true;
    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    // Clamps to 0..1; raises onValueChanged when the value changes.
    void SetValue(float value);
    // Sets the value without raising onValueChanged (a view that follows its own scrolling).
    void SetValueWithoutNotify(float value);

    void OnPointerDown(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override { OnDrag(event); }
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData&) override {}

protected:
    void OnEnabled() override { PlaceHandle(); }
    void LateUpdate() override { PlaceHandle(); }

private:
    void PlaceHandle();
    float ValueAt(glm::vec2 screen) const;
    bool Horizontal() const { return direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft; }
    bool Reversed() const { return direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom; }
    float value_ = 0;
};

}  // namespace pm::ui
