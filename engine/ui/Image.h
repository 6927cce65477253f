#pragma once
#include "engine/ui/Graphic.h"

namespace pm::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where the fill starts: Left/Right for horizontal, Bottom/Top for vertical, any for radial.
enum class FillOrigin { Left, Right, Bottom, Top };

// A sprite (or plain colour) in its rectangle, whole or filled to `fillAmount` (0..1).
class Image final : public Graphic {
public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;
    bool fillClockwise = true;  // radial only

    void Populate(GraphicBuilder& out, const ui::Rect& local) override;

private:
    void Sliced(GraphicBuilder& out, const Rect& r, Color c) const;
};

}  // namespace pm::ui
