/*
 * Turns the game's calls into design, progression and ad events on one bound service. Each sending
 * call first asks Service for the pointer, passing a text that names the event, and gives up when
 * null comes back. Level calls meet in LogLevel, which sends a progression event and then goes
 * through LogEvent for dirt and snow, so the pointer is looked up twice there.
 */
#include "game/core/Analytics.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "packages/analytics/AnalyticsService.h"

namespace pm::game {
namespace {

// Not owned here, and read without a lock.
analytics::AnalyticsService* bound = nullptr;

// Callers build `what` before the check, so its text is formatted even when a service is bound.
analytics::AnalyticsService* Service(std::string_view what) {
    if (!bound)
        Log::Error(fmt::format("Analytics: {} dropped: no analytics service is bound; GameServices binds it at start-up",
                               what));
    return bound;
}

// The design event of a level's mode; other modes send the progression event only.
const char* ModeLevelName() {
    switch (GameManager::Instance().Mode) {
        case 1: return "DirtModeLevelNumber";
        case 2: return "SnowModeLevelNumber";
        default: return nullptr;
    }
}

void LogLevel(analytics::ProgressionStatus status, std::string_view category, int levelNo) {
    auto* service = Service(fmt::format("{} of level {}", category, levelNo));
    if (!service) return;
    service->AddProgressionEvent(status, "GamePlay", "Level", {}, levelNo);
    // Level 7 started in mode 1 becomes "LevelStart:DirtModeLevelNumber:7".
    if (const char* name = ModeLevelName()) Analytics::LogEvent(category, name, static_cast<float>(levelNo));
}

void LogRewardedAd(analytics::AdAction action, std::string_view scene, int value) {
    auto* service = Service(fmt::format("rewarded video event at {}", scene));
    if (service) service->AddAdEvent(action, analytics::AdType::RewardedVideo, std::to_string(value), scene);
}

}  // namespace

// Null unbinds; a bound service must stay alive until then.
void Analytics::Bind(analytics::AnalyticsService* service) { bound = service; }

void Analytics::initialize(int val) {
    (void)val;
    if (auto* service = Service("initialize")) service->Initialize();
}

void Analytics::LogScreen(std::string_view screenName) {
    if (auto* service = Service(fmt::format("screen {}", screenName)))
        service->AddDesignEvent(fmt::format("screenName:{}", screenName));
}

std::string Analytics::ValueText(float value) {
    // NaN and infinities give the empty text that LogEvent takes as a refusal.
    if (!std::isfinite(value)) return {};
    char text[32];
    // The shortest text of a float fits well within 32 characters, so the error code is not read.
    // Without a format argument the shorter notation wins: 100000 gives "1e+05".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void Analytics::LogEvent(std::string_view eventCategory, std::string_view eventName, float value) {
    const std::string eventId = fmt::format("{}:{}", eventCategory, eventName);
    // Asked before the value is checked, so an unbound service is the one error logged even for a
    // NaN.
    auto* service = Service(fmt::format("design event {}", eventId));
    if (!service) return;
    const std::string valueText = ValueText(value);
    if (valueText.empty()) {
        Log::Error(fmt::format("Analytics: design event {} dropped: its value {} is not a finite number", eventId, value));
        return;
    }
    service->AddDesignEvent(eventId + ":" + valueText);
}

void Analytics::LogLevelStart(int levelNo) { LogLevel(analytics::ProgressionStatus::Start, "LevelStart", levelNo); }
void Analytics::LogLevelComplete(int levelNo) {
    LogLevel(analytics::ProgressionStatus::Complete, "LevelComplete", levelNo);
}
void Analytics::LogLevelFail(int levelNo) { LogLevel(analytics::ProgressionStatus::Fail, "LevelFail", levelNo); }

void Analytics::rewardedVideoFailed(std::string_view scene, int value) {
    LogRewardedAd(analytics::AdAction::FailedShow, scene, value);
}

void Analytics::rewardGivenToUser(std::string_view scene, int value) {
    LogRewardedAd(analytics::AdAction::RewardReceived, scene, value);
}

void Analytics::GameOver() {
    if (auto* service = Service("GameOver")) service->EndSession();
}

}  // namespace pm::game
