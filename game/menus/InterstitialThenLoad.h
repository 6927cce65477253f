#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/object/Handle.h"
#include "engine/object/Scene.h"

namespace pm {
class AudioSource;
class Behaviour;
class Object;
}  // namespace pm

namespace pm::game {

using SceneLoaded = std::function<void(std::shared_ptr<SceneLoad>)>;

// A `loaded` callback that keeps the load's handle in a menu's `bar`. The load routines end with
// their owner, so `bar` (a member of it) outlives them.
SceneLoaded KeepLoadIn(std::shared_ptr<SceneLoad>& bar);

// How a menu leaves for its next scene behind an interstitial. Both waits are game time, counted from
// the start, and run side by side.
struct InterstitialThenLoad {
    Ref<Object> loading;    // shown when the device has no network
    Ref<Object> loadingAd;  // shown otherwise: it announces the ad
    double adAfter = 0;     // seconds until the interstitial is asked for
    double loadAfter = 0;   // seconds until the load
    std::string scene;      // loaded asynchronously
    std::function<void()> beforeLoad;  // the scene's analytics event
    SceneLoaded loaded;                // the load's handle, for the scene's `bar`
};

// Shows the loading panel at once and starts, on `owner`, the routine that asks the ad orchestrator
// for an interstitial and the one that loads the scene. They end with `owner`, so the callbacks may
// use it.
void StartInterstitialThenLoad(Behaviour& owner, InterstitialThenLoad steps);

// How a menu goes back: no ad, only a click and the loading panel while it waits (game time).
struct LoadingThenLoad {
    Ref<AudioSource> click;  // played at once, when sound is on
    Ref<Object> loading;     // shown at once
    double loadAfter = 0;  // seconds until the load
    // Asked when the wait is over: the way back may depend on where the player came from.
    std::function<std::string()> scene;
    SceneLoaded loaded;  // the load's handle, for the scene's `bar`
};

// Plays the click, shows the loading panel and starts, on `owner`, the routine that waits and loads the scene.
void StartLoadingThenLoad(Behaviour& owner, LoadingThenLoad steps);

}  // namespace pm::game
