/*
 * Builds the scene objects that show promotional icons, and the object that gets their data. Each
 * placement is an image with a button, tagged with a record number; the menu and pop-up builders
 * only choose its name, number, anchor, offset and size. BuildServerIconAD stores pointers to
 * placements, so those have to exist before it is called.
 */
#include "game/scenes/PromoPlacements.h"

#include "engine/object/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/promo/ServerIconAD.h"
#include "game/promo/TSIconAds.h"
#include "game/ui/Widgets.h"

namespace pm::game {

Object& BuildIconPlacement(Engine& engine, Transform& parent, std::string name, int indexOfAd, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size) {
    Object& icon = engine.CreateObject(name, &parent);
    icon.AddComponent<ui::RectTransform>().Anchors(anchor, anchor).At(position).Size(size);
    icon.AddComponent<ui::Image>();
    icon.AddComponent<ui::Button>();
    icon.AddComponent<TSIconAds>().indexOfAd = indexOfAd;

    // Tells the player the icon is an advertisement; shown with the picture.
    Object& badge = engine.CreateObject(name + " Badge", &icon.GetTransform());
    // Anchor and pivot are both the top right corner, so the badge sits flush in the icon's. It
    // scales with the icon: at 180 by 180 it is 54 by 28.8, with lettering of 21.6.
    badge.AddComponent<ui::RectTransform>().Anchors({1, 1}, {1, 1}).Pivot({1, 1}).At({0, 0}).Size({size.x * 0.3f, size.y * 0.16f});
    auto& badgeImage = badge.AddComponent<ui::Image>();
    badgeImage.color = uikit::colour::kAccent;
    // Otherwise the badge's image could catch presses meant for the icon's button.
    badgeImage.raycastTarget = false;
    uikit::Label(badge, name + " Badge Text", "AD", {0, 0}, {size.x * 0.3f, size.y * 0.16f}, size.y * 0.12f);
    badge.SetActive(false);
    return icon;
}

std::array<Object*, 2> BuildMenuIconPlacements(Engine& engine, Transform& parent) {
    constexpr glm::vec2 kSize{180, 180};
    return {&BuildIconPlacement(engine, parent, "IconAd 1", kMenuIconIds[0], {0.0f, 0.5f}, {130, 0}, kSize),
            &BuildIconPlacement(engine, parent, "IconAd 2", kMenuIconIds[1], {1.0f, 0.5f}, {-130, 0}, kSize)};
}

Object& BuildPopupIconPlacement(Engine& engine, Transform& parent) {
    return BuildIconPlacement(engine, parent, "IconAd Popup", kPopupIconId, {0.5f, 0.5f}, {0, 0}, {220, 220});
}

Object& BuildServerIconAD(Engine& engine, const Settings& settings, std::array<Object*, 3> placements) {
    Object& object = engine.CreateObject("ServerIconAD");
    auto& fetcher = object.AddComponent<ServerIconAD>();
    fetcher.fetchURL = settings.GetString("promo.url");
    fetcher.storeURL = settings.GetString("promo.store_url");
    // Null entries are copied too, which keeps every placement in its own slot.
    for (std::size_t i = 0; i < placements.size(); ++i) fetcher.iconsPlacements[i] = placements[i];
    return object;
}

}  // namespace pm::game
