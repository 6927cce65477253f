/*
 * Names the interface colours by role as red, green, blue and alpha from 0 to 1, so a change here
 * reaches each widget that uses the role.
 */
#pragma once
#include "engine/ui/Draw.h"

// The game's colours, shared by the menus, the overlay and the race.
namespace pm::game::uikit::colour {
inline constexpr ui::Color kSkyTop{0.10f, 0.16f, 0.30f, 1};
inline constexpr ui::Color kSkyBottom{0.93f, 0.48f, 0.20f, 1};
inline constexpr ui::Color kHillFar{0.20f, 0.14f, 0.20f, 1};
inline constexpr ui::Color kHillNear{0.12f, 0.08f, 0.10f, 1};
inline constexpr ui::Color kPanel{0.11f, 0.12f, 0.17f, 0.96f};
// Also colours dialog headings and, by default, the ring made by Outline.
inline constexpr ui::Color kPanelBorder{1.00f, 0.62f, 0.12f, 1};
inline constexpr ui::Color kAccent{1.00f, 0.55f, 0.08f, 1};   // play, confirm
inline constexpr ui::Color kSecondary{0.22f, 0.50f, 0.85f, 1};
inline constexpr ui::Color kDanger{0.85f, 0.22f, 0.20f, 1};
inline constexpr ui::Color kNeutral{0.36f, 0.38f, 0.45f, 1};
inline constexpr ui::Color kDirt{0.55f, 0.34f, 0.16f, 1};
inline constexpr ui::Color kSnow{0.27f, 0.52f, 0.78f, 1};
// White leaves a tinted picture's own colours unchanged, so it also serves as the default tint of
// Picture and the tint of gradient backgrounds.
inline constexpr ui::Color kText{1, 1, 1, 1};
inline constexpr ui::Color kTextDim{0.78f, 0.80f, 0.86f, 1};
inline constexpr ui::Color kShade{0, 0, 0, 0.72f};           // behind dialogs: dims and catches touches
inline constexpr ui::Color kOn{0.30f, 0.78f, 0.35f, 1};
inline constexpr ui::Color kOff{0.45f, 0.45f, 0.50f, 1};
}  // namespace pm::game::uikit::colour
