#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/store/Store.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/world/World.h"
#include "packages/ads/AdPresenter.h"
#include "packages/analytics/EventSink.h"
#include "tests/support/TempDir.h"

namespace pm::game::testing {

// The game as it starts (game/world) on a stepped clock, with setting overrides, URLs recorded and
// not opened. The main menu gets a stand-in content so its load can be seen and timed. Logs are
// captured from before the services start.
struct AdsWorld {
    struct Options {
        std::vector<std::string> settings;
        std::function<void(Store&)> seed;  // writes made before the services read the store
    };

    explicit AdsWorld(Options options = {})
        : world(WorldOptionsFrom(std::move(options))),
          settings(world.GetSettings()),
          store(world.GetStore()),
          application(world.GetApplication()),
          engine(world.GetEngine()),
          services(world.Services()) {
        engine.MutableScenes().SetBuilder("0_MainMenu", [this](Engine& e) {
            e.CreateObject("MainMenu");
            menuLoadsAt.push_back(e.GetTime().RealTime());
        });
    }

    WorldOptions WorldOptionsFrom(Options options) {
        WorldOptions out;
        out.dataFolder = folder.Path();
        out.settings = std::move(options.settings);
        out.settings.insert(out.settings.begin(), "device.memory_mb=4096");
        out.beforeServices = std::move(options.seed);
        out.launcher = [this](const std::vector<std::string>& argv, std::string&) {
            launched.push_back(argv);
            return true;
        };
        auto sink = std::make_unique<analytics::MemorySink>();
        analytics = sink.get();
        out.analytics = std::move(sink);
        return out;
    }

    void Boot() { world.LoadBootScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frame();
            lineTimes.resize(capture.Lines().size(), engine.GetTime().RealTime());
        }
    }
    void ClearLog() {
        capture.Clear();
        lineTimes.clear();
    }
    // The real time of the frame in which `line` was first written (since ClearLog); -1 when it was not.
    double SeenAt(std::string_view line) const {
        for (size_t i = 0; i < capture.Lines().size() && i < lineTimes.size(); ++i)
            if (capture.Lines()[i].text == line) return lineTimes[i];
        return -1;
    }
    // How often `line` went to the sink `level`.
    size_t CountIn(LogLevel level, std::string_view line) const {
        return static_cast<size_t>(std::count_if(capture.Lines().begin(), capture.Lines().end(),
                                                 [&](const LogCapture::Line& l) { return l.level == level && l.text == line; }));
    }
    // Runs frames until `seconds` of real time have passed since the first frame.
    void RunUntil(double seconds) {
        while (engine.GetTime().RealTime() + 1e-9 < seconds) Frames(1);
    }
    void Run(double seconds) { RunUntil(engine.GetTime().RealTime() + seconds); }
    bool Tap(std::string_view control) { return services.TapOverlayControl(control); }

    MobAdsNetwork& Ads() const { return *MobAdsNetwork::instance; }
    ads::HeadlessAdPresenter& Presenter() const { return dynamic_cast<ads::HeadlessAdPresenter&>(services.Presenter()); }
    std::optional<ads::AdFormat> OnScreen() const {
        const auto& shown = Presenter().FullScreen();
        return shown ? std::optional(shown->format) : std::nullopt;
    }
    std::string OnScreenNetwork() const {
        const auto& shown = Presenter().FullScreen();
        return shown ? shown->network : "";
    }
    size_t Count(std::string_view line) const {
        return static_cast<size_t>(std::count_if(capture.Lines().begin(), capture.Lines().end(),
                                                 [&](const LogCapture::Line& l) { return l.text == line; }));
    }

    LogCapture capture;
    pm::testing::TempDir folder;
    std::vector<std::vector<std::string>> launched;
    analytics::MemorySink* analytics = nullptr;  // the lines the analytics service wrote
    World world;
    Settings& settings;
    Store& store;
    Application& application;
    Engine& engine;
    GameServices& services;
    std::vector<double> menuLoadsAt;  // real seconds at each load of the main menu
    std::vector<double> lineTimes;    // real seconds of the frame each captured line came in
};

// A booted game outside the consent region, past its boot app-open ad, with the ads loaded.
struct Booted : AdsWorld {
    explicit Booted(std::vector<std::string> settings) : AdsWorld({Merge(std::move(settings))}) {
        Boot();
        RunUntil(6);
        if (OnScreen()) EXPECT_TRUE(Tap("Close ad"));
        Run(1);
        ClearLog();
    }
    static std::vector<std::string> Merge(std::vector<std::string> settings) {
        settings.push_back("consent.region=other");
        return settings;
    }
};

}  // namespace pm::game::testing
