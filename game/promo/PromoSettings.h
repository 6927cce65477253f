#pragma once

namespace pm {
class Settings;
}

namespace pm::game {

// The keys of the cross-promotion icons: "promo.url" (the list) and "promo.store_url" (where a click's
// store page lives).
void RegisterPromoSettings(Settings& settings);

}  // namespace pm::game
