#pragma once
#include <string>
#include <string_view>

namespace pm::analytics {
class AnalyticsService;
}

namespace pm::game {

// Every scene reports to the analytics service through here; nothing else calls it. The service is
// bound once at start-up (GameServices); events sent while none is bound are refused with an error
// line naming them.
class Analytics {
public:
    Analytics() = delete;

    static void Bind(analytics::AnalyticsService* service);

    // `val` is not used: the service starts one session per run however often this is called.
    static void initialize(int val);
    // Design event "screenName:<screenName>".
    static void LogScreen(std::string_view screenName);
    // Design event "<category>:<name>:<value>", the value in its shortest decimal text (1 gives "1").
    static void LogEvent(std::string_view eventCategory, std::string_view eventName, float value);
    // Progression event GamePlay/Level with the level as score, then the design event of the mode
    // ("LevelStart" and "DirtModeLevelNumber" or "SnowModeLevelNumber", by GameManager::Mode).
    static void LogLevelStart(int levelNo);
    static void LogLevelComplete(int levelNo);
    static void LogLevelFail(int levelNo);
    // Ad events of rewarded videos: the placement is the scene, the value goes as text.
    static void rewardedVideoFailed(std::string_view scene, int value);
    static void rewardGivenToUser(std::string_view scene, int value);
    // The end of the tracking period.
    static void GameOver();

    // The shortest decimal text that reads back as `value` ("1", "0.5", "1e+20"); empty when the value
    // is not finite.
    static std::string ValueText(float value);
};

}  // namespace pm::game
