// Writes analytics events into the data folder given as its argument until it is killed.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/platform/Log.h"
#include "packages/analytics/AnalyticsService.h"
#include "packages/analytics/EventLogFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    pm::Log::SetStderr(false);
    std::string error;
    auto file = pm::analytics::EventLogFile::Open(argv[1], error);
    if (!file) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto clock = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    pm::analytics::AnalyticsService analytics({.clockMicros = clock}, std::move(file));
    analytics.Initialize();
    using pm::analytics::AdAction, pm::analytics::AdType, pm::analytics::ProgressionStatus;
    for (long i = 0;; ++i) {
        // Lines of varied length, so kills land at many offsets within a line.
        std::string id = "KillTest:" + std::string(static_cast<std::size_t>(i % 100), 'x') + ":" + std::to_string(i);
        analytics.AddDesignEvent(id, static_cast<double>(i));
        if (i % 7 == 0) analytics.AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "Level", {}, i);
        if (i % 11 == 0) analytics.AddAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "1", "Gameplay");
    }
}
