// The position markers over the riders: hidden when the race opens, shown and hidden as a whole.
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/render/Renderer.h"
#include "game/race/PositoningMeshContols.h"

namespace pm::game {
namespace {

struct PositoningMeshContolsTest : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    PositoningMeshContols* markers = nullptr;
    // One entry for each drawn part, not for each marker, so the label below counts on its own.
    std::vector<MeshRenderer*> renderers;

    void SetUp() override {
        engine.BuildObjects([&] {
            markers = &engine.CreateObject("Markers").AddComponent<PositoningMeshContols>();
            for (int i = 0; i < 3; ++i) {
                Object& marker = engine.CreateObject("Marker");
                renderers.push_back(&marker.AddComponent<MeshRenderer>());
                markers->meshes.push_back(&marker);
            }
            // A marker drawn in two parts hides both.
            Object& label = engine.CreateObject("Label", &markers->meshes[1]->GetTransform());
            // Three markers and this label make four renderers, though only three objects are
            // listed in markers->meshes.
            renderers.push_back(&label.AddComponent<MeshRenderer>());
        });
    }
    void Frame() {
        clock.Step();
        engine.Frame();
    }
    int Shown() const {
        int shown = 0;
        for (MeshRenderer* r : renderers) shown += r->Enabled() ? 1 : 0;
        return shown;
    }
};

TEST_F(PositoningMeshContolsTest, HiddenFromTheStartThenShownAndHiddenTogether) {
    // No frame has run yet, so the renderers are still enabled; the first frame is what hides
    // them.
    EXPECT_EQ(Shown(), 4);
    Frame();
    EXPECT_EQ(PositoningMeshContols::Static, markers);
    EXPECT_EQ(Shown(), 0);
    PositoningMeshContols::Static->EnableMesh();
    EXPECT_EQ(Shown(), 4);
    PositoningMeshContols::Static->DisableMesh();
    EXPECT_EQ(Shown(), 0);
}

TEST_F(PositoningMeshContolsTest, AMarkerGoneWithItsRiderIsPassedOver) {
    Frame();
    // The destroyed object stays listed in markers->meshes, which is the case EnableMesh has to
    // get past.
    engine.DestroyImmediate(renderers[0]->GetObject());
    // Its renderer went with the object, so the pointer must leave the list before Shown reads
    // through it. Two markers and the label remain, hence 3.
    renderers.erase(renderers.begin());
    markers->EnableMesh();
    EXPECT_EQ(Shown(), 3);
}

TEST_F(PositoningMeshContolsTest, StaticIsClearedWithTheScene) {
    Frame();
    // Destroying the component's object has to reset the static pointer, or a later scene could
    // reach a dead component through it.
    engine.DestroyImmediate(markers->GetObject());
    EXPECT_EQ(PositoningMeshContols::Static, nullptr);
}

}  // namespace
}  // namespace pm::game
