/*
 * Declares the ad and consent settings, turns their values into an ad simulation, and builds the
 * ads, consent, analytics, haptics and tween services from it. One table of formats drives both
 * the registration and the reading of the per-format keys, so the two stay in step. The services
 * live in a heap-allocated Parts, whose member order sets their lifetimes. A BeginFrame system
 * ticks the ad runtime and then the haptics. The destructor withdraws everything from the engine
 * before Parts is freed.
 */
#include "game/world/GameServices.h"

#include <optional>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/store/Store.h"
#include "game/core/Analytics.h"
#include "game/core/GameFlow.h"
#include "game/menus/MainMenu.h"
#include "game/promo/PromoSettings.h"
#include "game/race/RaceAutopilot.h"
#include "packages/ads/AdPresenter.h"
#include "packages/ads/AdsRuntime.h"
#include "packages/ads/Consent.h"
#include "packages/ads/PrimaryAds.h"
#include "packages/ads/SecondaryAds.h"
#include "packages/analytics/AnalyticsService.h"
#include "packages/analytics/EventLogFile.h"
#include "packages/haptics/HapticOutput.h"
#include "packages/haptics/HapticsService.h"
#include "packages/tween/TweenEngine.h"

namespace pm::game {
namespace {

// The consent service keeps its status in the game's store.
class StoreConsentStorage final : public ads::ConsentStorage {
public:
    // Keeps a reference, so the store must outlive this object.
    explicit StoreConsentStorage(Store& store) : store_(store) {}

    // A missing key and a value of another type both give nullopt; only the second is logged,
    // since a missing key is normal before the first answer.
    std::optional<int> ReadInt(std::string_view key) const override {
        const std::optional<Store::Value> value = store_.Get(key);
        if (!value) return std::nullopt;
        // get_if returns null when the variant holds another type, where std::get would throw.
        if (const auto* number = std::get_if<std::int32_t>(&*value)) return *number;
        Log::Error(fmt::format("the store's \"{}\" holds no integer; consent is asked again and the answer replaces it",
                               key));
        return std::nullopt;
    }
    void WriteInt(std::string_view key, int value) override { store_.SetInt(key, value); }

private:
    Store& store_;
};

// The simulation's knobs of one format, as settings under ads.sim.<name>.
struct FormatKeys {
    // `name` is the middle part of the setting key and `what` is the phrase put into help texts.
    // The two flags decide which extra keys a format has.
    const char* name;
    const char* what;
    bool fullScreen;
    bool rewarded;
};

// The row order is tied to the case numbers in FormatOf. A row inserted or moved here without the
// same change there would read one format's settings into another.
constexpr FormatKeys kFormats[] = {
    {"banner", "primary banner", false, false},
    {"interstitial", "primary interstitial", true, false},
    {"rewarded", "primary rewarded video", true, true},
    {"app_open", "primary app-open ad", true, false},
    {"secondary_interstitial", "secondary interstitial placement", true, false},
    {"secondary_rewarded", "secondary rewarded placement", true, true},
};

// For the app_open row and the field "fill_rate" this gives "ads.sim.app_open.fill_rate".
std::string Key(const FormatKeys& f, const char* field) { return fmt::format("ads.sim.{}.{}", f.name, field); }

// A format gets two to four keys: the banner has fill rate and latency, an interstitial adds
// closable_after_s, and a rewarded format adds reward_after_s as well. The six rows make 2 + 3 + 4
// + 3 + 3 + 4 = 19 keys.
void RegisterFormat(Settings& settings, const FormatKeys& f, const ads::FormatSimulation& defaults) {
    settings.Register(SettingKey::Float(Key(f, "fill_rate"), defaults.fillRate, 0.0, 1.0,
                                        fmt::format("Chance that a load of the {} returns an ad.", f.what)));
    settings.Register(SettingKey::Float(Key(f, "latency_s"), defaults.latencyS, 0.0, 600.0,
                                        fmt::format("Real seconds from a load of the {} to its result.", f.what)));
    if (f.fullScreen)
        settings.Register(SettingKey::Float(Key(f, "closable_after_s"), defaults.closableAfterS, 0.0, 600.0,
                                            fmt::format("Real seconds the {} stays on screen before \"Close ad\" is offered.",
                                                        f.what)));
    if (f.rewarded)
        settings.Register(SettingKey::Float(Key(f, "reward_after_s"), defaults.rewardAfterS, 0.0, 600.0,
                                            fmt::format("Real seconds of the {} to watch before the reward is earned.",
                                                        f.what)));
}

// The counterpart of RegisterFormat: the same two flags guard the same keys, so no key is read
// that was not registered. `format` comes in by value, and fields without a key leave with the
// value they came with.
ads::FormatSimulation FormatFrom(const Settings& settings, const FormatKeys& f, ads::FormatSimulation format) {
    format.fillRate = settings.GetFloat(Key(f, "fill_rate"));
    format.latencyS = settings.GetFloat(Key(f, "latency_s"));
    if (f.fullScreen) format.closableAfterS = settings.GetFloat(Key(f, "closable_after_s"));
    if (f.rewarded) format.rewardAfterS = settings.GetFloat(Key(f, "reward_after_s"));
    return format;
}

// Each format's settings and where they live in the simulation, in kFormats order.
ads::FormatSimulation& FormatOf(ads::AdSimulation& sim, int index) {
    // Returns a reference into `sim`, so callers can assign through it as well as read. Index 5,
    // the last row, is handled by the default case, and so would be an index out of range.
    switch (index) {
        case 0: return sim.Primary(ads::AdFormat::Banner);
        case 1: return sim.Primary(ads::AdFormat::Interstitial);
        case 2: return sim.Primary(ads::AdFormat::Rewarded);
        case 3: return sim.Primary(ads::AdFormat::AppOpen);
        case 4: return sim.secondaryInterstitial;
        default: return sim.secondaryRewarded;
    }
}

}  // namespace

void RegisterAdSettings(Settings& settings) {
    using K = SettingKey;
    // A default-constructed simulation supplies the defaults of the keys that mirror its fields,
    // so those numbers are kept in one place.
    const ads::AdSimulation sim;
    settings.Register(K::String("ads.package_name", "", {},
                                "Package name of the game (com.studio.game) for its store page; empty: the rate "
                                "button opens nothing."));
    settings.Register(K::Bool("ads.test_mode", true, "Ask the secondary network for test ads."));
    settings.Register(K::String("ads.secondary.game_id", "powdermud-simulated", {},
                                "Game id the secondary network is initialised with."));
    settings.Register(K::String("ads.secondary.rewarded_placement", "Rewarded_Android", {},
                                "Secondary network placement of rewarded videos."));
    settings.Register(K::String("ads.secondary.interstitial_placement", "Interstitial_Android", {},
                                "Secondary network placement of interstitials."));
    settings.Register(K::String("ads.primary.banner_unit", "ca-app-pub-3940256099942544/6300978111", {},
                                "Primary network ad unit of the banner."));
    settings.Register(K::String("ads.primary.custom_banner_unit", "ca-app-pub-3940256099942544/6300978111", {},
                                "Primary network ad unit of the custom banner."));
    settings.Register(K::String("ads.primary.interstitial_unit", "ca-app-pub-3940256099942544/1033173712", {},
                                "Primary network ad unit of interstitials."));
    settings.Register(K::String("ads.primary.rewarded_unit", "ca-app-pub-3940256099942544/5224354917", {},
                                "Primary network ad unit of rewarded videos."));
    settings.Register(K::String("ads.primary.app_open_unit", "ca-app-pub-3940256099942544/3419835294", {},
                                "Primary network ad unit of the app-open ad shown at start and on return."));
    settings.Register(K::String("ads.primary.app_open_controller_unit", "ca-app-pub-3940256099942544/9257395921", {},
                                "Ad unit the stand-alone app-open ad controller loads (AppOpenAdController), where a "
                                "scene places one."));
    settings.Register(K::String("ads.banner.type", "banner", {"banner", "smart_banner"},
                                "Banner size: banner (320x50) or smart_banner (adaptive, full width)."));
    settings.Register(K::Int("ads.banner.position", 0, 0, 6,
                             "Banner position: 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left, 5 bottom "
                             "right, 6 centre."));
    settings.Register(K::Int("ads.banner.custom_position", 1, 0, 6, "Custom banner position, numbered as above."));
    settings.Register(K::Bool("ads.app_open_on_resume", true, "Show an app-open ad when the game returns to the foreground."));
    // A region added to this list must also be known to ads::ParseConsentRegion, because
    // AdSimulationFrom dereferences its result without a check.
    settings.Register(K::String("consent.region", "eea", {"eea", "other"},
                                "Where the player is: eea (consent is asked) or other (no consent form)."));
    settings.Register(K::String("consent.test_device_id", sim.deviceHashedId, {},
                                "Hashed test-device id (32 upper-case hex digits) the stand-alone consent flow "
                                "(GDPRScript) lists in its debug settings, where a scene places one."));
    settings.Register(K::Float("consent.latency_s", sim.consentLatencyS, 0.0, 600.0,
                               "Real seconds the consent service takes to answer."));
    settings.Register(K::String("consent.update_error", "", {},
                                "Simulated failure: every consent information update fails with this message."));
    settings.Register(K::String("consent.form_error", "", {},
                                "Simulated failure: every consent form load fails with this message."));
    // The range has no negative numbers, so the cast to an unsigned seed in AdSimulationFrom keeps
    // the value unchanged.
    settings.Register(K::Int("ads.sim.seed", 1, 0, 2147483647, "Seed of the simulated fills: a seed repeats a run."));
    settings.Register(K::Float("ads.sim.primary_init_latency_s", sim.primaryInitLatencyS, 0.0, 600.0,
                               "Real seconds the primary network takes to initialise."));
    settings.Register(K::Float("ads.sim.secondary_init_latency_s", sim.secondaryInitLatencyS, 0.0, 600.0,
                               "Real seconds the secondary network takes to initialise."));
    settings.Register(K::Bool("ads.sim.secondary_supported", sim.secondarySupported,
                              "Whether the secondary network runs on this device."));
    // A second, non-const simulation, because FormatOf hands out a mutable reference. It is only
    // read here, for the defaults of each format.
    ads::AdSimulation defaults;
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
        RegisterFormat(settings, kFormats[i], FormatOf(defaults, i));
}

void RegisterGameSettings(Settings& settings) {
    RegisterFlowSettings(settings);
    RegisterAdSettings(settings);
    RegisterPromoSettings(settings);
    RegisterMenuSettings(settings);
    RegisterRaceSettings(settings);
}

// Builds a separate value from the current settings, so a setting changed afterwards does not
// alter a simulation already returned. The keys must have been registered by RegisterAdSettings
// first.
ads::AdSimulation AdSimulationFrom(const Settings& settings) {
    ads::AdSimulation sim;
    sim.seed = static_cast<std::uint64_t>(settings.GetInt("ads.sim.seed"));
    sim.primaryInitLatencyS = settings.GetFloat("ads.sim.primary_init_latency_s");
    sim.secondaryInitLatencyS = settings.GetFloat("ads.sim.secondary_init_latency_s");
    sim.secondarySupported = settings.GetBool("ads.sim.secondary_supported");
    // The placement ids come from the settings, so renaming one there also changes the id that the
    // simulated secondary network is told about, together with its format.
    sim.secondaryPlacements = {
        {settings.GetString("ads.secondary.interstitial_placement"), ads::AdFormat::Interstitial},
        {settings.GetString("ads.secondary.rewarded_placement"), ads::AdFormat::Rewarded},
    };
    sim.consentRegion = *ads::ParseConsentRegion(settings.GetString("consent.region"));
    sim.consentLatencyS = settings.GetFloat("consent.latency_s");
    sim.consentUpdateError = settings.GetString("consent.update_error");
    sim.consentFormError = settings.GetString("consent.form_error");
    // Each format passes through FormatFrom and is written back in place. For index 0, the banner,
    // just fillRate and latencyS are replaced, while closableAfterS and rewardAfterS keep the
    // defaults.
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
        FormatOf(sim, i) = FormatFrom(settings, kFormats[i], FormatOf(sim, i));
    return sim;
}

// Members are destroyed in reverse order of declaration, so the services go before the runtime,
// and the runtime before the consent storage and the presenter they were given by reference. Keep
// a new member below whatever it refers to.
struct GameServices::Parts {
    Parts(Engine& engine, Store& store, std::unique_ptr<ads::AdPresenter> presenter)
        : engine(engine), presenter(std::move(presenter)), consentStorage(store) {}
    Engine& engine;
    // Built from `engine`, which must stay declared above it: members are initialised in
    // declaration order, whatever the constructor's list says.
    tween::TweenEngine tweens{engine};  // the tweens of every scene's effects
    std::unique_ptr<ads::AdPresenter> presenter;
    StoreConsentStorage consentStorage;
    std::shared_ptr<ads::AdsRuntime> runtime;
    std::unique_ptr<ads::PrimaryAds> primary;
    std::unique_ptr<ads::SecondaryAds> secondary;
    std::shared_ptr<ads::ConsentService> consent;
    std::unique_ptr<analytics::AnalyticsService> analytics;
    std::unique_ptr<haptics::HapticsService> haptics;
    std::vector<Engine::SystemId> systems;
};

namespace {

// A log file that cannot be opened does not stop the start-up: the cause is logged and a memory
// sink takes its place, so the caller gets a usable sink either way.
std::unique_ptr<analytics::EventSink> OpenEventLog(const Application& application) {
    std::string error;
    if (auto file = analytics::EventLogFile::Open(application.PersistentDataPath(), error)) return file;
    Log::Error(error + "; this run's analytics events are kept in memory only");
    return std::make_unique<analytics::MemorySink>();
}

}  // namespace

// The order of the body matters: the presenter is settled before the runtime that refers to it,
// the runtime before the ad networks and the consent service, and the services are offered to the
// engine once all of them exist.
GameServices::GameServices(Engine& engine, const Settings& settings, Store& store, Application& application,
                           ServiceOutputs outputs)
    : parts_(std::make_unique<Parts>(engine, store, std::move(outputs.presenter))) {
    Parts& p = *parts_;
    // Filled in before the runtime is created below, which dereferences the presenter.
    if (!p.presenter) p.presenter = std::make_unique<ads::HeadlessAdPresenter>();

    // The ad runtime, analytics and haptics share this clock, so their times can be compared. It
    // reads the engine's real time, matching settings that are given in real seconds.
    auto realMicros = [&engine] { return engine.GetTime().RealMicros(); };
    // A full-screen ad covers the game but frames go on under it: only the pause hooks run.
    p.runtime = ads::AdsRuntime::Create(AdSimulationFrom(settings), realMicros, *p.presenter,
                                        [&engine](bool paused) { engine.RaisePauseHooks(paused); });
    p.primary = std::make_unique<ads::PrimaryAds>(p.runtime);
    p.secondary = std::make_unique<ads::SecondaryAds>(p.runtime);
    p.consent = ads::ConsentService::Create(p.runtime, p.consentStorage);
    const std::string& testDevice = settings.GetString("consent.test_device_id");
    // This check only logs. Start-up goes on with the id as it was given, so a bad value costs an
    // error line and not the whole game.
    if (!ads::IsHashedDeviceId(testDevice))
        Log::Error(fmt::format("consent.test_device_id \"{}\" is not 32 upper-case hexadecimal digits; the consent "
                               "service will refuse it: set the hashed id of the test device",
                               testDevice));

    // The event log is opened only when the caller gave no sink, so a run that supplies its own
    // leaves the data folder's log alone.
    if (!outputs.analytics) outputs.analytics = OpenEventLog(application);
    p.analytics = std::make_unique<analytics::AnalyticsService>(analytics::AnalyticsOptions{.clockMicros = realMicros},
                                                                std::move(outputs.analytics));
    // Initialised before it is bound, so code that goes through Analytics does not meet a service
    // that has not started.
    p.analytics->Initialize();
    Analytics::Bind(p.analytics.get());

    // A gamepad rumbles the patterns; without one (or without the host's rumble) the log names them.
    if (!outputs.haptics) outputs.haptics = std::make_unique<haptics::GamepadRumbleOutput>(std::move(outputs.rumble));
    // When the caller supplied a haptic output, outputs.rumble is left unused.
    p.haptics = std::make_unique<haptics::HapticsService>(realMicros, std::move(outputs.haptics));

    // `p` refers to the heap-allocated Parts and not to a local object, so the captured reference
    // stays valid after the constructor returns. The id is kept so that the destructor can remove
    // the system.
    p.systems.push_back(engine.AddSystem(FramePhase::BeginFrame, [&p] {
        p.runtime->Tick();
        p.haptics->Update();
    }));
    engine.Provide<ads::AdsRuntime>(p.runtime.get());
    engine.Provide<ads::PrimaryAds>(p.primary.get());
    engine.Provide<ads::SecondaryAds>(p.secondary.get());
    engine.Provide<ads::ConsentService>(p.consent.get());
    engine.Provide<analytics::AnalyticsService>(p.analytics.get());
    engine.Provide<haptics::HapticsService>(p.haptics.get());
}

// Runs while Parts is still whole, because parts_ is released only after this body. That lets the
// analytics session be closed here, after the engine has lost its pointers to the services.
GameServices::~GameServices() {
    Parts& p = *parts_;
    // Removed first, since the callback dereferences the runtime and the haptics service.
    for (Engine::SystemId id : p.systems) p.engine.RemoveSystem(id);
    p.engine.Provide<ads::AdsRuntime>(nullptr);
    p.engine.Provide<ads::PrimaryAds>(nullptr);
    p.engine.Provide<ads::SecondaryAds>(nullptr);
    p.engine.Provide<ads::ConsentService>(nullptr);
    p.engine.Provide<analytics::AnalyticsService>(nullptr);
    p.engine.Provide<haptics::HapticsService>(nullptr);
    // A clean quit ends the analytics session if the game did not (GameOver).
    if (p.analytics->Initialized() && !p.analytics->Ended()) p.analytics->EndSession();
    // Unbound after the session has ended and before the service is freed, so Analytics is not
    // left with a dangling pointer.
    Analytics::Bind(nullptr);
}

bool GameServices::TapOverlayControl(std::string_view name) {
    // The cast gives null for a presenter of another type, such as the overlay one World passes
    // in, and the tap is then reported as not taken.
    auto* headless = dynamic_cast<ads::HeadlessAdPresenter*>(parts_->presenter.get());
    return headless != nullptr && headless->Tap(name);
}

// The constructor puts in a headless presenter when none was given, so there is one to return. The
// reference is valid as long as this object.
ads::AdPresenter& GameServices::Presenter() { return *parts_->presenter; }

}  // namespace pm::game
