#include "game/menus/InterstitialThenLoad.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/ads/MobAdsNetwork.h"

namespace pm::game {
namespace {

Routine ShowInterstitialAfter(double seconds, std::string scene) {
    co_await Wait(seconds);
    if (MobAdsNetwork::instance)
        MobAdsNetwork::instance->ShowInterstitial();
    else
        Log::Error(fmt::format("No ad orchestrator is running: the interstitial before \"{}\" is skipped", scene));
}

Routine LoadAfter(Engine* engine, InterstitialThenLoad steps) {
    co_await Wait(steps.loadAfter);
    if (steps.beforeLoad) steps.beforeLoad();
    std::shared_ptr<SceneLoad> load = engine->LoadSceneAsync(steps.scene);
    if (steps.loaded) steps.loaded(std::move(load));
}

}  // namespace

void StartInterstitialThenLoad(Behaviour& owner, InterstitialThenLoad steps) {
    Engine& engine = owner.GetEngine();
    const bool offline = engine.Service<Application>()->InternetReachability() == NetworkReachability::None;
    if (const Ref<Object>& panel = offline ? steps.loading : steps.loadingAd) panel->SetActive(true);
    owner.StartRoutine(ShowInterstitialAfter(steps.adAfter, steps.scene));
    owner.StartRoutine(LoadAfter(&engine, std::move(steps)));
}

}  // namespace pm::game
