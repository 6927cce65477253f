#pragma once
#include <optional>
#include <string_view>

namespace pm::tween {

// The usual ease curves. Each maps the share of a tween's time gone (0..1) to the share of the way
// travelled: 0 at 0 and 1 at 1; back and elastic curves overshoot in between.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float EaseValue(Ease ease, float t);

// Names as argument tables give them: "linear", "easeInSine", "easeOutElastic", ... (exact case).
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);
// Every name, comma-separated, for error messages.
std::string_view EaseNames();

}  // namespace pm::tween
