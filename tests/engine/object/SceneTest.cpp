// Scenes: the table, synchronous and asynchronous loads, objects that survive loads, and the errors
// for scenes that cannot load.
#include <gmock/gmock.h>

#include "engine/platform/Log.h"
#include "tests/engine/object/EngineFixture.h"

namespace pm::testing {
namespace {

using ::testing::ElementsAre;

// Scene loads are run against a small table whose builders count their runs and create one object
// with an update counter. The tests step frames and read the active scene, the build counts and
// the update counts to tell in which frame a switch took place. LoadSceneNow switches within the
// call, LoadScene by the end of a frame, and LoadSceneAsync over several frames. An object must be
// passed to KeepAcrossLoads if it is to outlive a switch, as the one that watches an asynchronous
// load does.
class Counter : public Behaviour {
public:
    int updates = 0;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

class Loader : public Behaviour {
public:
    std::shared_ptr<SceneLoad> load;
    std::vector<float> progress;
    bool resumed = false;
    // The name is taken by value so that the coroutine frame owns it. The scene must be loadable,
    // because LoadSceneAsync returns null for an unknown one and the loop uses the result
    // unchecked.
    Routine LoadAndWatch(std::string scene) {
        load = GetEngine().LoadSceneAsync(scene);
        while (!load->IsDone()) {
            // Sampled once before the first wait and then once a frame until the load is done.
            progress.push_back(load->Progress());
            co_await WaitNextFrame();
        }
        resumed = true;
    }
};

struct Scenes : ::testing::Test {
    StepClock clock;
    int builtA = 0, builtB = 0;
    // The order of the Add calls sets the build indices: A is 0, B is 1 and Unbuilt is 2. Unbuilt
    // has no builder, so it is known by name but cannot be loaded. The clock is declared earlier
    // because the engine is constructed with it.
    Engine engine{clock, SceneTable()
                             .Add("A",
                                  [this](Engine& e) {
                                      ++builtA;
                                      e.CreateObject("a").AddComponent<Counter>();
                                  })
                             .Add("B",
                                  [this](Engine& e) {
                                      ++builtB;
                                      e.CreateObject("b").AddComponent<Counter>();
                                  })
                             .Add("Unbuilt")};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
};

TEST_F(Scenes, TheTableKeepsFixedBuildIndices) {
    EXPECT_EQ(engine.Scenes().Find("A")->buildIndex, 0);
    EXPECT_EQ(engine.Scenes().Find("Unbuilt")->buildIndex, 2);
    EXPECT_EQ(engine.Scenes().Find(1)->name, "B");
}

TEST_F(Scenes, ASynchronousLoadLetsNoFurtherFrameOfTheOldSceneRun) {
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    Frames(2);
    Counter* a = engine.Find("a")->GetComponent<Counter>();
    // The raw pointer must not be used after the switch; the handle can still be tested then.
    Ref<Counter> aRef(a);
    a->onUpdate = [&] { engine.LoadScene("B"); };
    Frames(1);
    EXPECT_FALSE(aRef) << "the old scene is gone at the end of the frame that asked";
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
    Frames(1);
    // Exactly one update shows that the new scene first runs in the frame after the switch.
    EXPECT_EQ(engine.Find("b")->GetComponent<Counter>()->updates, 1);
}

TEST_F(Scenes, AnAsynchronousLoadReportsProgressAndSwitchesWhenItCompletes) {
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    Object& keeper = engine.CreateObject("keeper");
    // Without this the loader would go with scene A, and its routine could not see the load
    // finish.
    engine.KeepAcrossLoads(keeper);
    Loader& loader = keeper.AddComponent<Loader>();
    Frames(1);
    loader.StartRoutine(loader.LoadAndWatch("B"));
    EXPECT_EQ(builtB, 0);
    Frames(1);
    EXPECT_EQ(builtB, 0) << "building starts in the frame after the request";
    EXPECT_EQ(engine.ActiveScene().Name(), "A");
    Frames(1);
    EXPECT_EQ(builtB, 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "A") << "built but not switched yet";
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
    Frames(1);
    EXPECT_TRUE(loader.resumed);
    // The first 0.0 is read when the routine starts, and the next three values in frames one to
    // three. B is built later in the frame that read 0.1 and becomes active later in the one that
    // read 0.9; the fourth frame finds the load done and adds no value.
    EXPECT_THAT(loader.progress, ElementsAre(0.0f, 0.0f, 0.1f, 0.9f));
}

TEST_F(Scenes, ASurvivingObjectKeepsItsStateAcrossLoadsAndIsStillFound) {
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    Object& keeper = engine.CreateObject("keeper");
    Counter& counter = keeper.AddComponent<Counter>();
    engine.KeepAcrossLoads(keeper);
    Frames(3);
    engine.LoadScene("B");
    Frames(2);
    engine.LoadScene(0);  // reload by index
    Frames(2);
    EXPECT_EQ(engine.Find("keeper"), &keeper);
    // 3 + 2 + 2 frames: the kept counter misses no update, not even in the frames that switch
    // scenes.
    EXPECT_EQ(counter.updates, 7);
    // Once for the first load and once for the reload, so going back to a scene builds it anew.
    EXPECT_EQ(builtA, 2);
}

TEST_F(Scenes, AScenesThatCannotLoadAreErrorsAndTheCurrentSceneRunsOn) {
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    LogCapture log;
    engine.LoadScene("Nowhere");
    engine.LoadScene("Unbuilt");
    engine.LoadScene(17);
    EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
    // Gives a wrongly queued request the time to take effect; scene A and its object must still be
    // there.
    Frames(2);
    EXPECT_EQ(engine.ActiveScene().Name(), "A");
    EXPECT_NE(engine.Find("a"), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("Scene \"Nowhere\" cannot be loaded: it is not in the scene table.",
                                          "Scene \"Unbuilt\" cannot be loaded: its content is not built yet.",
                                          "Scene with build index 17 cannot be loaded: it is not in the scene table.",
                                          "Scene \"Nowhere\" cannot be loaded: it is not in the scene table."));
}

}  // namespace
}  // namespace pm::testing
