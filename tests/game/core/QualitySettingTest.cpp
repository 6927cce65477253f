/*
 * Checks how the graphics quality level is chosen, stored and applied. Each Start plays one
 * launch: QualitySetting runs in a scene, reads the stored prefs and the device memory, and sets
 * the level on the Application. Launches that share a folder share the stored choice, which is how
 * the tests tell a first start from a later one.
 */
#include "game/core/QualitySetting.h"

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "game/core/Prefs.h"
#include "tests/support/TempDir.h"

namespace pm::game {
namespace {

// One start of the game on a device with `memoryMB`: a scene with the quality behaviour runs its
// first frame against the store in `folder`.
struct Start {
    Start(const testing::TempDir& folder, int memoryMB)
        : store(folder.Path()), application(Options(folder, memoryMB)) {
        // Prefs and Application are both in place before the scene loads, since the behaviour uses
        // them as soon as it runs.
        BindPrefs(&store);
        engine.Provide<Application>(&application);
        engine.MutableScenes().Add("Boot", [](Engine& e) { e.CreateObject("Quality").AddComponent<QualitySetting>(); });
        engine.LoadSceneNow("Boot");
        clock.Step();
        engine.Frame();
    }
    // The order matters: the engine shuts down while the prefs are still bound, then the store
    // commits what was written, and only then is the binding cleared.
    ~Start() {
        engine.Shutdown();
        store.CommitFrame();
        BindPrefs(nullptr);
    }
    static Application::Options Options(const testing::TempDir& folder, int memoryMB) {
        Application::Options options;
        options.dataFolder = folder.Path();
        options.memoryMB = memoryMB;
        return options;
    }
    // Valid only while the Boot scene's object exists, as the search result is dereferenced
    // without a check.
    QualitySetting& Behaviour() const { return *engine.FindComponent<QualitySetting>(); }

    Store store;
    Application application;
    StepClock clock;
    Engine engine{clock};
};

TEST(QualitySetting, TheFirstStartChoosesByMemoryAndLaterStartsApplyTheStoredLevel) {
    struct Case {
        int memoryMB;
        int level;
    };
    // The pairs sit on the edges of the bands: up to 3072 MB gives level 1, up to 6144 gives 3,
    // and anything above gives 5.
    const Case cases[] = {{1024, 1}, {3072, 1}, {3073, 3}, {6144, 3}, {6145, 5}, {16384, 5}};
    for (const Case& c : cases) {
        testing::TempDir folder;
        {
            // The inner block ends this launch, committing and closing its store before the second
            // one opens the same folder.
            Start first(folder, c.memoryMB);
            EXPECT_EQ(first.application.QualityLevel(), c.level) << c.memoryMB << " MB";
            EXPECT_EQ(first.store.GetInt("QualityOnce"), 1);
            EXPECT_EQ(first.store.GetInt("Quality"), c.level);
        }
        // Another device's memory no longer matters: the choice was made once.
        const int otherMemory = c.memoryMB > 6144 ? 2048 : 8192;
        // The other memory size always falls in a different band: 1024 MB is followed by 8192,
        // which would give 5 if the choice were made again.
        Start second(folder, otherMemory);
        EXPECT_EQ(second.application.QualityLevel(), c.level) << c.memoryMB << " MB, then " << otherMemory;
        EXPECT_EQ(second.store.GetInt("Quality"), c.level);
    }
}

TEST(QualitySetting, SetQualityStoresOnlyLevelsTheApplicationTakes) {
    testing::TempDir folder;
    Start start(folder, 2048);
    start.Behaviour().SetQuality(4);
    EXPECT_EQ(start.application.QualityLevel(), 4);
    EXPECT_EQ(start.store.GetInt("Quality"), 4);
    LogCapture capture;
    // A level out of range must change neither the application nor the store, or the next start
    // would read a bad value.
    start.Behaviour().SetQuality(9);
    EXPECT_EQ(start.application.QualityLevel(), 4);
    EXPECT_EQ(start.store.GetInt("Quality"), 4);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"quality level 9 refused: it must be 0..5; keeping 4 (Very High)"});
    EXPECT_EQ(start.Behaviour().ReturnMemory(), 2048);
}

TEST(QualitySetting, ADamagedStoredLevelIsReportedAndChosenAgainFromMemory) {
    testing::TempDir folder;
    {
        Store store(folder.Path());
        // The flag says the choice was already made, so this start takes the path that reads the
        // stored level and meets the 42.
        store.SetInt("QualityOnce", 1);
        store.SetInt("Quality", 42);
        store.CommitFrame();
    }
    // Capturing begins before the launch because the error is logged during the frame that Start's
    // constructor runs.
    LogCapture capture;
    Start start(folder, 4096);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"QualitySetting: the stored \"Quality\" 42 is not a quality "
                                                         "level (0..5); choosing again from the device's memory"});
    // 4096 MB lies in the middle band, hence 3, and the new choice also overwrites the damaged
    // value.
    EXPECT_EQ(start.application.QualityLevel(), 3);
    EXPECT_EQ(start.store.GetInt("Quality"), 3);
}

}  // namespace
}  // namespace pm::game
