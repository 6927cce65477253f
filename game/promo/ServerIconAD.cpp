/*
 * Downloads the promotion list and its pictures and keeps them across scene loads. The first
 * instance registers itself and starts GetRequest, which retries until the server answers 200,
 * then starts one GetTextureForAds per record. Pictures and clicks refer to records by their index
 * in fetchedAds, so its order must not change afterwards. Each record becomes ready by itself,
 * when its own picture arrives.
 */
#include "game/promo/ServerIconAD.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/net/WebRequests.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace pm::game {
namespace {

// Icons are small: a bigger picture is refused rather than held in memory for the whole run.
WebLimits IconLimits(const WebLimits& defaults) {
    // Starts from the defaults so that limits not named here still apply. The byte limit comes to
    // 524288.
    WebLimits limits = defaults;
    limits.pictureMaxWidth = 512;
    limits.pictureMaxHeight = 512;
    limits.pictureMaxBytes = 512 * 1024;
    return limits;
}

std::string WhyFailed(const WebRequest& request) {
    if (!request.ErrorText().empty()) return request.ErrorText();
    return fmt::format("the server answered {} instead of 200", request.ResponseCode());
}

}  // namespace

ServerIconAD* ServerIconAD::serverAdInstance = nullptr;

void ServerIconAD::OnCreated() {
    // A second copy passes its placements on and goes no further, so no second download starts. A
    // slot that is null in the copy leaves the live fetcher's slot as it was.
    if (serverAdInstance && serverAdInstance != this) {
        // The scene that holds this copy was opened again: its placements are the ones on screen now.
        for (std::size_t i = 0; i < iconsPlacements.size(); ++i)
            if (iconsPlacements[i]) serverAdInstance->iconsPlacements[i] = iconsPlacements[i];
        // Marked now: handles to it test false at once and it gets no further hook. The engine cannot yet
        // free an object from inside that object's own hooks, so the memory goes at the end of the frame.
        GetEngine().Destroy(GetObject());
        return;
    }
    serverAdInstance = this;
    GetEngine().KeepAcrossLoads(GetObject());
    if (fetchURL.empty()) {
        Log::Info("promo.url is not set: no promotion list is fetched and the icons stay hidden");
        return;
    }
    if (!fetchURL.starts_with("http://") && !fetchURL.starts_with("https://")) {
        Log::Error(fmt::format("promo.url {:?} is not an http:// or https:// address: no promotion list is fetched and "
                               "the icons stay hidden; set promo.url to the list's address",
                               fetchURL));
        return;
    }
    StartRoutine(GetRequest(fetchURL));
}

void ServerIconAD::OnDestroyed() {
    // A copy destroyed in OnCreated also gets here or may be dropped without it; either way the
    // test keeps the live fetcher registered.
    if (serverAdInstance == this) serverAdInstance = nullptr;
}

WebRequests& ServerIconAD::Web() const { return *GetEngine().Service<WebRequests>(); }

// The address is taken by value because the routine outlives the call that starts it and needs its
// own copy across waits.
Routine ServerIconAD::GetRequest(std::string uri) {
    for (;;) {
        WebRequests& web = Web();
        if (web.CurrentReachability() == Reachability::None) {
            Log::Info(fmt::format("promo list: no network; testing again in {} s", waitTime));
        } else {
            std::shared_ptr<WebRequest> request = web.GetText(uri);
            co_await WaitFor(request);
            // Anything but 200 is retried, even another success code such as 204.
            if (!request->IsNetworkError() && request->ResponseCode() == 200) {
                IconAdList list = ParseIconAdList(request->Text());
                // The parsed records own their strings, so the response can be released before the
                // pictures load.
                request.reset();
                for (const std::string& note : list.notes) Log::Error(fmt::format("promo list {}: {}", uri, note));
                // Runs before the completeness check, so after a bad list the records read so far
                // stay here, but adsFetched stays false and no pictures are requested.
                for (IconAd& ad : list.records) fetchedAds.push_back(std::move(ad));
                if (!list.complete) {
                    Log::Error(fmt::format("promo list {}: {}; no icon is shown in this run", uri, list.error));
                    co_return;
                }
                // Started after every record is in place, since each routine looks its record up
                // by index.
                for (std::size_t i = 0; i < fetchedAds.size(); ++i) StartRoutine(GetTextureForAds(i));
                // Says that the list has arrived, not the pictures; those are tracked by each
                // record's `ready`.
                adsFetched = true;
                co_return;
            }
            // Asking again at once would hammer a failing server and drain the battery.
            Log::Error(fmt::format("promo list {}: {}; asking again in {} s", uri, WhyFailed(*request), waitTime));
        }
        co_await Wait(waitTime);
        // Waits run 1, 2, up to 9, then stay at 10. Missing network and failed requests share the
        // same counter.
        if (waitTime <= 9) ++waitTime;
    }
}

Routine ServerIconAD::GetTextureForAds(std::size_t index) {
    WebRequests& web = Web();
    std::shared_ptr<WebRequest> request = web.GetPicture(fetchedAds[index].image_link, IconLimits(web.Defaults()));
    co_await WaitFor(request);
    // Looked up after the wait instead of being held across it, so a vector that reallocated
    // meanwhile cannot leave a dangling reference.
    IconAd& ad = fetchedAds[index];
    const Picture* picture = request->GetPicture();
    // A good status is not enough: the request must also have produced a picture.
    if (request->IsNetworkError() || request->ResponseCode() >= 400 || !picture) {
        Log::Error(fmt::format("promo icon {}: its picture was not downloaded: {}; this icon stays hidden", ad.id,
                               WhyFailed(*request)));
        co_return;
    }
    auto copy = std::make_shared<Texture>(picture->width, picture->height, picture->rgba,
                                          fmt::format("promo icon {}", ad.id));
    copy->Apply();
    ad.myTexture = copy;
    ad.spriteRunTime = Sprite::Create(copy, PixelRect{0, 0, float(copy->Width()), float(copy->Height())}, {0.5f, 0.5f},
                                      100.0f);
    // Set last, once the texture and sprite are in place, because UiSprite returns an empty sprite
    // until then.
    ad.ready = true;
}

// Both ends are included, so (0, 1) covers two slots and (2, 2) one; `to` must not exceed 2. Slots
// whose object is gone are skipped.
void ServerIconAD::SetPlacementsActive(std::size_t from, std::size_t to, bool active) {
    for (std::size_t i = from; i <= to; ++i)
        if (Object* placement = iconsPlacements[i].Get()) placement->SetActive(active);
}

void ServerIconAD::EnableMenuIconAd() { SetPlacementsActive(0, 1, true); }
void ServerIconAD::DisableMenuIconAd() { SetPlacementsActive(0, 1, false); }
void ServerIconAD::EnablePopupIconAd() { SetPlacementsActive(2, 2, true); }
void ServerIconAD::DisablePopupIconAd() { SetPlacementsActive(2, 2, false); }

void ServerIconAD::ClickIcon(std::size_t index) {
    if (index >= fetchedAds.size()) return;
    // Finished reports are cleared at the next click. Those still in flight must stay, because
    // dropping one cancels its transfer.
    std::erase_if(clickReports_, [](const std::shared_ptr<WebRequest>& r) { return r->IsDone(); });
    if (auto report = fetchedAds[index].CallIcon({*GetEngine().Service<Application>(), Web(), storeURL}))
        clickReports_.push_back(std::move(report));
}

}  // namespace pm::game
