#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm::ui {
class RectTransform;
}

namespace pm::game {

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

// A window that enters from a screen edge each time it is shown: it starts one whole screen beyond
// where it stands and closes a fixed share of the remaining distance each frame, so its speed follows
// the frame rate.
class UISlideIn : public Behaviour {
public:
    SlideType slideType = SlideType::FromBottom;  // set in the scene
    Ref<ui::RectTransform> rectObject;
    glm::vec2 anchoredPosition{0};  // where it rests
    glm::vec2 startingPosition{0};  // where the slide stands now
    float smooth = 0;               // set in the scene: 0 stays away, 1 or more arrives at once

    // One screen further along the slide axis from where the slide stands (not from the rest).
    void OpenWindow();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void Update() override;

private:
    bool Vertical() const { return slideType == SlideType::FromBottom || slideType == SlideType::FromTop; }
    void Place();
};

}  // namespace pm::game
