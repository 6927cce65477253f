#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "game/promo/IconAd.h"

namespace pm {
class WebRequest;
class WebRequests;
}  // namespace pm

namespace pm::game {

// The one cross-promotion fetcher: it downloads the list once per run, then every record's picture,
// and lives across scene loads. The icon placements poll it (TSIconAds). A later copy (the menu's
// scene opened again) hands its placements to the live fetcher and is destroyed at once.
class ServerIconAD : public Behaviour {
public:
    std::vector<IconAd> fetchedAds;
    bool adsFetched = false;
    // Seconds before the list is asked for again, after no network or a failed request: 1, 2, ... 10.
    std::int32_t waitTime = 1;
    // Set in the scene (promo.url); empty: no list is fetched and the icons stay hidden.
    std::string fetchURL;
    // Set in the scene: 0 and 1 the menu's placements, 2 the pop-up's.
    std::array<Ref<Object>, 3> iconsPlacements;
    // Set in the scene (promo.store_url): where a click's store page lives.
    std::string storeURL;

    // The live fetcher, or null.
    static ServerIconAD* serverAdInstance;

    void EnableMenuIconAd();
    void DisableMenuIconAd();
    void EnablePopupIconAd();
    void DisablePopupIconAd();

    // A click on the placement showing fetchedAds[index]: the store page and the click report, which
    // this fetcher keeps until it completes (a menu closing must not cancel it).
    void ClickIcon(std::size_t index);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Routine GetRequest(std::string uri);
    Routine GetTextureForAds(std::size_t index);
    WebRequests& Web() const;
    void SetPlacementsActive(std::size_t from, std::size_t to, bool active);

    std::vector<std::shared_ptr<WebRequest>> clickReports_;
};

}  // namespace pm::game
