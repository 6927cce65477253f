#pragma once
#include <array>
#include <string>

#include <glm/glm.hpp>

namespace pm {
class Engine;
class Object;
class Settings;
class Transform;
}  // namespace pm

namespace pm::game {

// The record numbers (the list's "id") that the game's placements show.
inline constexpr std::array<int, 2> kMenuIconIds{1, 2};
inline constexpr int kPopupIconId = 3;

// One icon placement under `parent` (a UI element): an image with a button and TSIconAds, and a
// badge as its first child, all hidden until the placement's record shows. `anchor` is the point of
// the parent it is placed from, `position` the offset of its centre from there.
Object& BuildIconPlacement(Engine& engine, Transform& parent, std::string name, int indexOfAd, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size);

// The main menu's two placements ("IconAd 1" and "IconAd 2"), at the middle of its left and right edges.
std::array<Object*, 2> BuildMenuIconPlacements(Engine& engine, Transform& parent);

// A pop-up's placement ("IconAd Popup"), centred in it.
Object& BuildPopupIconPlacement(Engine& engine, Transform& parent);

// The fetcher ("ServerIconAD"), a root object of the scene being built: the list address from
// promo.url, the store address from promo.store_url. `placements`: the menu's two, then the pop-up's
// (null where the scene has none).
Object& BuildServerIconAD(Engine& engine, const Settings& settings, std::array<Object*, 3> placements);

}  // namespace pm::game
