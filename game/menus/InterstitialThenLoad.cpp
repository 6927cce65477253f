/*
 * Moves a menu to another scene through delayed routines started on the menu itself. The forward
 * path shows a panel and runs two independent waits, one asking for the interstitial and one
 * loading the scene, so the load does not wait for the ad's outcome. The way back plays a click
 * and uses the same load routine without an ad.
 */
#include "game/menus/InterstitialThenLoad.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/EffectSound.h"

namespace pm::game {
namespace {

// The scene name is taken by value so that the routine owns it across the wait, when the caller's
// argument is gone.
Routine ShowInterstitialAfter(double seconds, std::string scene) {
    co_await Wait(seconds);
    if (MobAdsNetwork::instance)
        MobAdsNetwork::instance->ShowInterstitial();
    else
        Log::Error(fmt::format("No ad orchestrator is running: the interstitial before \"{}\" is skipped", scene));
}

Routine LoadAfter(Engine* engine, double seconds, std::function<void()> beforeLoad, std::function<std::string()> scene,
                  SceneLoaded loaded) {
    co_await Wait(seconds);
    if (beforeLoad) beforeLoad();
    std::shared_ptr<SceneLoad> load = engine->LoadSceneAsync(scene());
    if (loaded) loaded(std::move(load));
}

}  // namespace

SceneLoaded KeepLoadIn(std::shared_ptr<SceneLoad>& bar) {
    return [&bar](std::shared_ptr<SceneLoad> load) { bar = std::move(load); };
}

void StartInterstitialThenLoad(Behaviour& owner, InterstitialThenLoad steps) {
    Engine& engine = owner.GetEngine();
    const bool offline = engine.Service<Application>()->InternetReachability() == NetworkReachability::None;
    if (const Ref<Object>& panel = offline ? steps.loading : steps.loadingAd) panel->SetActive(true);
    // The name is copied here because the next statement moves it out of steps; swapping the two
    // would leave the log message without it.
    owner.StartRoutine(ShowInterstitialAfter(steps.adAfter, steps.scene));
    owner.StartRoutine(LoadAfter(&engine, steps.loadAfter, std::move(steps.beforeLoad),
                                 [scene = std::move(steps.scene)] { return scene; }, std::move(steps.loaded)));
}

void StartLoadingThenLoad(Behaviour& owner, LoadingThenLoad steps) {
    PlayEffect(steps.click);
    if (steps.loading) steps.loading->SetActive(true);
    owner.StartRoutine(LoadAfter(&owner.GetEngine(), steps.loadAfter, {}, std::move(steps.scene), std::move(steps.loaded)));
}

}  // namespace pm::game
