#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebRequests.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/promo/ServerIconAD.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/TestPictures.h"
#include "tests/support/TempDir.h"

namespace pm::testing {

// An engine on a stepped clock (1/60 s of game time a frame) with the web polled at the start of each
// frame, a reachability that tests switch, an Application whose launcher only records what it was
// asked to start, and a loopback server for the list, the pictures and the click reports. Tests of
// tables make one per case.
struct PromoWorld {
    TempDir dataDir;
    StepClock clock;
    Engine engine{clock};
    Reachability network = Reachability::LocalArea;
    std::vector<double> reachabilityAsked;  // game time of each question
    WebRequests web{[this] {
        reachabilityAsked.push_back(engine.GetTime().GameTime());
        return network;
    }};
    std::vector<std::vector<std::string>> launched;
    Application application{[this] {
        Application::Options options;
        options.dataFolder = dataDir.Path();
        options.memoryMB = 2048;
        options.launcher = [this](const std::vector<std::string>& argv, std::string&) {
            launched.push_back(argv);
            return true;
        };
        return options;
    }()};
    std::atomic<int> listHits{0};
    std::atomic<int> pictureHits{0};
    std::atomic<int> clickHits{0};
    std::string listBody;  // set before a fetcher asks for /list
    LogCapture log;
    LoopbackServer server;  // last: its handlers use the members above until it stops

    PromoWorld() {
        Log::SetStderr(false);
        engine.Provide<WebRequests>(&web);
        engine.Provide<Application>(&application);
        engine.AddSystem(FramePhase::BeginFrame, [this] { web.Poll(); });
        auto& routes = server.Routes();
        routes.Get("/list", [this](const httplib::Request&, httplib::Response& res) {
            ++listHits;
            res.set_content(listBody, "application/json");
        });
        routes.Get("/failing-list", [this](const httplib::Request&, httplib::Response& res) {
            ++listHits;
            res.status = 500;
            res.set_content("down for maintenance", "text/plain");
        });
        routes.Get(R"(/icon/(\d+)x(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            ++pictureHits;
            const int w = std::stoi(req.matches[1]), h = std::stoi(req.matches[2]);
            const auto png = EncodePng(w, h, PatternRgba(w, h));
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        routes.Get("/icon/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureHits;
            res.status = 404;
            res.set_content("no such icon", "text/plain");
        });
        routes.Get("/hit", [this](const httplib::Request&, httplib::Response& res) {
            ++clickHits;
            res.set_content("counted", "text/plain");
        });
        server.Start();
    }

    ~PromoWorld() {
        engine.Shutdown();
        Log::SetStderr(true);
    }

    std::string Url(const std::string& path) const { return server.Url(path); }

    // A list record as the server writes it.
    std::string Record(int id, const std::string& picture, bool active = true) const {
        return "{\"id\":" + std::to_string(id) + ",\"bundle_id\":\"com.studio.app" + std::to_string(id) +
               "\",\"image_url\":\"\",\"active\":" + (active ? "true" : "false") + ",\"image_link\":\"" +
               Url(picture) + "\",\"hit_link\":\"" + Url("/hit") + "\"}";
    }

    // Whether a log line holds `part`.
    bool Logged(std::string_view part) const {
        for (const auto& line : log.Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    double GameTime() const { return engine.GetTime().GameTime(); }

    void Frame() {
        clock.Step();
        engine.Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `done` holds; a millisecond of real time between frames lets loopback transfers move.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds deadline = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Game seconds of frames, with real time for the web between them.
    void PlayFor(double seconds) {
        const double end = GameTime() + seconds;
        FramesUntil([&] { return GameTime() >= end - 1e-9; });
    }

    // A fetcher built as a scene builder would: fields set, then its hooks run.
    game::ServerIconAD& MakeFetcher(const std::string& url, const std::string& storeUrl = "https://store.example/") {
        game::ServerIconAD* fetcher = nullptr;
        engine.BuildObjects([&] {
            Object& o = engine.CreateObject("ServerIconAD");
            fetcher = &o.AddComponent<game::ServerIconAD>();
            fetcher->fetchURL = url;
            fetcher->storeURL = storeUrl;
        });
        return *fetcher;
    }
};

// The same world as a GoogleTest fixture.
struct PromoFixture : ::testing::Test, PromoWorld {};

}  // namespace pm::testing
