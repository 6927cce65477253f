/*
 * Declares the two text settings behind the promotion icons. The list address is empty by default,
 * which turns the feature off, while the store address defaults to a value with the final slash
 * that IconAd::StorePage insists on.
 */
#include "game/promo/PromoSettings.h"

#include "engine/platform/Settings.h"

namespace pm::game {

void RegisterPromoSettings(Settings& settings) {
    settings.Register(SettingKey::String(
        "promo.url", "", {},
        "Address (http:// or https://) of the cross-promotion list; empty: no list is fetched and the icons stay "
        "hidden."));
    settings.Register(SettingKey::String(
        "promo.store_url", "https://play.google.com/", {},
        "Store address (http:// or https://, ending in /) that a promotion icon's click opens, followed by "
        "store/apps/details?id= and the app's package name."));
}

}  // namespace pm::game
