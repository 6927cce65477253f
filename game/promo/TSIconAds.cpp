/*
 * Polls the shared fetcher about once a second and turns the object's image and button on when a
 * record fits. Enabling hides both and starts the loop; each pass starts a delayed check, which
 * stores a match in tempIndex and calls ShowAdIcon. That sets showingAd, which ends the loop and
 * lets clicks through to the fetcher.
 */
#include "game/promo/TSIconAds.h"

#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/promo/ServerIconAD.h"

namespace pm::game {

void TSIconAds::OnEnabled() {
    if (showingAd) return;
    if (auto* image = GetObject().GetComponent<ui::Image>()) image->SetEnabled(false);
    if (auto* button = GetObject().GetComponent<ui::Button>()) button->SetEnabled(false);
    StartRoutine(CheckForIconAd());
}

// Disabling only this behaviour leaves routines running; without this an enable would start a second
// polling loop beside the first.
void TSIconAds::OnDisabled() { StopAllRoutines(); }

Routine TSIconAds::CheckForIconAd() {
    while (!showingAd) {
        // The check runs beside this loop and looks after 0.5 s, so the list is read about 0.5,
        // 1.5 and 2.5 s after enabling; a match at 0.5 ends the loop when it wakes at 1.0.
        StartRoutine(WaitForAdsToBeFetched());
        co_await Wait(1.0);
    }
}

Routine TSIconAds::WaitForAdsToBeFetched() {
    co_await Wait(0.5);
    ServerIconAD* fetcher = ServerIconAD::serverAdInstance;
    if (!fetcher || !fetcher->adsFetched || fetcher->fetchedAds.empty()) co_return;
    // The scan goes on after a match, so the last one stays: with ids 3, 7, 7 and indexOfAd 7,
    // tempIndex becomes 1 and then 2.
    for (std::size_t i = 0; i < fetcher->fetchedAds.size(); ++i) {
        const IconAd& ad = fetcher->fetchedAds[i];
        if (ad.id == indexOfAd && ad.active && ad.ready) {
            tempIndex = static_cast<std::int32_t>(i);
            ShowAdIcon();
        }
    }
}

void TSIconAds::ShowAdIcon() {
    ServerIconAD* fetcher = ServerIconAD::serverAdInstance;
    if (!fetcher || tempIndex < 0 || static_cast<std::size_t>(tempIndex) >= fetcher->fetchedAds.size()) return;
    IconAd& ad = fetcher->fetchedAds[static_cast<std::size_t>(tempIndex)];
    if (!ad.ready) return;
    showingAd = true;
    auto* image = GetObject().GetComponent<ui::Image>();
    auto* button = GetObject().GetComponent<ui::Button>();
    if (image) image->sprite = ad.UiSprite();
    // Several matching records show one after the other; one click must still open one page.
    if (button && !clickListener_) {
        clickListener_ = button->onClick.AddListener(Bound([this] { onclick(); }));
    }
    if (image) image->SetEnabled(true);
    if (button) button->SetEnabled(true);
    if (GetTransform().ChildCount() > 0) GetTransform().Child(0).GetObject().SetActive(true);
}

void TSIconAds::onclick() {
    if (!showingAd) return;
    if (ServerIconAD* fetcher = ServerIconAD::serverAdInstance)
        fetcher->ClickIcon(static_cast<std::size_t>(tempIndex));
}

}  // namespace pm::game
