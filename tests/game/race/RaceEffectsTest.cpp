// What makes a race look alive: the sky picked for each race, the lamps and fires by the track, the
// computer riders' liveries, the name bars over them, and the win panel's cheers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/AssignTexture.h"
#include "game/effects/BillboardBar.h"
#include "game/effects/ButtonEffect.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EmissionGlow.h"
#include "game/effects/EmissionM.h"
#include "game/effects/FireOnOff.h"
#include "game/effects/LightOnOff.h"
#include "game/effects/RandSkybox.h"
#include "game/effects/ScaleBtnEffect.h"
#include "game/effects/ShowCongrats.h"
#include "game/effects/TextEffect.h"
#include "game/race/GamePlayScript.h"
#include "game/race/Game_Controller.h"
#include "game/race/PlayerBehaviour.h"
#include "game/race/PositoningMeshContols.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/RaceQuality.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/scenes/RaceTrackLamps.h"
#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "packages/tween/TweenEngine.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using tracks::TrackMode;

// Returned as a shared constant track, so one generated track can serve several builds in a test
// without being generated again.
std::shared_ptr<const tracks::Track> TrackOf(TrackMode mode, int level) {
    return std::make_shared<const tracks::Track>(tracks::GenerateTrack(tracks::LevelTrackParams(mode, level)));
}

// A level's track built as the race builds it, its set shown as the race set-up shows it.
struct TrackBuild {
    StepClock clock;
    Engine engine{clock};
    tween::TweenEngine tweens{engine};  // the start's swinging lamps
    PhysicsSystem physics{engine};
    RenderSystem render{engine, nullptr};
    LogCapture log;
    // Declared after the engine because it is initialised with a reference to it in the
    // constructor.
    RaceSceneParts parts;

    TrackBuild(TrackMode mode, int level, std::shared_ptr<const tracks::Track> track, int quality = 3)
        : parts{.engine = engine, .mode = mode, .level = level, .quality = quality, .track = std::move(track)} {
        engine.BuildObjects([&] { BuildRaceTracks(parts); });
        // Levels count from 1 and lPlay from 0, so level 9 shows entry 8. This is done after the
        // build, as the set-up would, and before the first frame.
        parts.lPlay[static_cast<size_t>(level - 1)]->SetActive(true);
        Frame();
    }
    // The engine is shut down while the tweens, physics and render members still exist, since they
    // are destroyed only after this body.
    ~TrackBuild() { engine.Shutdown(); }
    void Frame() {
        clock.Step();
        engine.Frame();
    }
};

// Only the lamps and fires of a level's track, as the track's step places them.
struct LampsBuild {
    StepClock clock;
    Engine engine{clock};
    RenderSystem render{engine, nullptr};
    // Holds a share of the track, so it outlives the build that reads it through the reference
    // given to BuildTrackLamps.
    std::shared_ptr<const tracks::Track> track;

    LampsBuild(std::shared_ptr<const tracks::Track> built, int quality = 3) : track(std::move(built)) {
        engine.BuildObjects([&] {
            BuildTrackLamps(engine, *track, RaceQualityFor(quality), engine.CreateObject("Track").GetTransform(), 0);
        });
        Frame();
    }
    ~LampsBuild() { engine.Shutdown(); }
    void Frame() {
        clock.Step();
        engine.Frame();
    }
    double Now() const { return engine.GetTime().GameTime(); }
    // Collects the objects whose name begins with the prefix: rfind from position 0 can match only
    // at the start, so "Fire drum 2" is found by "Fire drum" but "Old Fire drum" is not.
    std::vector<Object*> Named(const std::string& prefix) const {
        std::vector<Object*> out;
        engine.ForEachObject([&](Object& o) {
            if (o.Name().rfind(prefix, 0) == 0) out.push_back(&o);
        });
        return out;
    }
};

TEST(RaceEffects, EachRaceTakesOneOfTheFiveSkiesOfItsMode) {
    for (TrackMode mode : {TrackMode::Dirt, TrackMode::Snow}) {
        SCOPED_TRACE(mode == TrackMode::Snow ? "snow" : "dirt");
        // Generated once for each mode; only the sky should differ between the five seeds below.
        const auto track = TrackOf(mode, 1);
        std::set<int> picked;
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            // Seeding comes before the build, so the pick made as the scene starts depends on this
            // seed and repeats from run to run.
            SeedEffectRandom(seed);
            TrackBuild race(mode, 1, track);
            Object* sky = race.engine.Find("Sky");
            ASSERT_NE(sky, nullptr);
            auto* pick = sky->GetComponent<RandSkybox>();
            ASSERT_NE(pick, nullptr);
            ASSERT_EQ(pick->skyBoxes.size(), 5u);
            ASSERT_GE(pick->r, 0);
            ASSERT_LE(pick->r, 4);
            // The renderer must show the very sky object that was picked, not just one with an
            // equal look.
            EXPECT_EQ(race.render.Settings().skybox, pick->skyBoxes[static_cast<size_t>(pick->r)]);
            picked.insert(pick->r);
            // A set drops repeated names, so a size of 5 below also proves that the skies are five
            // different ones.
            std::set<std::string> names;
            for (const auto& s : pick->skyBoxes) names.insert(s->Name());
            // Snow shows no red dusk; dirt no snow sky.
            EXPECT_EQ(names.count("Snow sky"), mode == TrackMode::Snow ? 1u : 0u);
            EXPECT_EQ(names.count("Dusk"), mode == TrackMode::Dirt ? 1u : 0u);
            EXPECT_EQ(names.size(), 5u);
        }
        // Five seeds must give at least three different skies. Asking for five would be too
        // strict, as random picks may repeat.
        EXPECT_GT(picked.size(), 2u) << "the sky hardly changes from race to race";
    }
}

// The times at which a state turned, from its first reading.
struct Switches {
    explicit Switches(std::function<bool()> read) : state(std::move(read)) {}
    std::function<bool()> state;
    std::vector<double> at;
    bool last = false;
    bool started = false;
    // The first reading only sets the starting state, so it is not counted as a turn. Readings of
    // off, on, on, off at 0, 1, 2 and 3 seconds leave 1 and 3 in the list.
    void Read(double now) {
        const bool s = state();
        if (started && s != last) at.push_back(now);
        last = s;
        started = true;
    }
};

TEST(RaceEffects, TheLampsAndFiresByTheTrackBlinkInTheirCyclesForTwentySeconds) {
    // The lamps and fires are built without the rest of the race.
    LampsBuild race(TrackOf(TrackMode::Dirt, 9));  // three jumps
    const std::vector<Object*> posts = race.Named("Jump lamps");
    ASSERT_EQ(posts.size(), race.track->jumps.size());
    const std::vector<Object*> masts = race.Named("Floodlight");
    ASSERT_EQ(masts.size(), 2u);
    // The search includes inactive children, so a fire that happens to be out is still found.
    const std::vector<FireOnOff*> fires = [&] {
        std::vector<FireOnOff*> out;
        for (Object* drum : race.Named("Fire drum"))
            for (FireOnOff* f : drum->GetComponentsInChildren<FireOnOff>(true)) out.push_back(f);
        return out;
    }();
    ASSERT_FALSE(fires.empty());

    struct Probe {
        std::string what;
        Switches switches;
        // One length means that both phases last equally long; two lengths alternate, beginning
        // with the phase that is on at the start.
        std::vector<double> cycle;  // the lengths of the phases in turn, from the first turn
    };
    std::vector<Probe> probes;
    // The two lamps of a post start in opposite states and share the 0.8 s phase, so they turn at
    // the same times, and one is lit while the other is dark.
    for (Object* post : posts) {
        ASSERT_NE(post->GetComponent<LightOnOff>(), nullptr);
        Object& red = post->GetTransform().Child(0).GetObject();
        Object& blue = post->GetTransform().Child(1).GetObject();
        probes.push_back({post->Name() + " red", Switches([&red] { return red.ActiveSelf(); }), {0.8}});
        probes.push_back({post->Name() + " blue", Switches([&blue] { return blue.ActiveSelf(); }), {0.8}});
        ASSERT_TRUE(red.ActiveSelf()) << "the red lamp comes first";
        ASSERT_FALSE(blue.ActiveSelf());
    }
    for (Object* mast : masts) {
        Object& lamp = mast->GetTransform().Find("Warning lamp")->GetObject();
        ASSERT_NE(lamp.GetComponent<EmissionM>(), nullptr);
        auto* renderer = lamp.GetComponent<MeshRenderer>();
        probes.push_back({mast->Name() + " warning lamp",
                          Switches([renderer] { return renderer->GetMaterial().IsKeywordEnabled(EmissionGlow::kKeyword); }),
                          {0.5}});
    }
    for (FireOnOff* fire : fires) {
        Object& flames = fire->GetObject();
        // Needed for the cycle below, which starts with the lit phase; a fire that began dark
        // would shift the whole sequence.
        ASSERT_TRUE(flames.ActiveSelf());
        probes.push_back({flames.GetTransform().Parent()->GetObject().Name(), Switches([&flames] { return flames.ActiveSelf(); }),
                          {FireOnOff::kOnSeconds, FireOnOff::kOffSeconds}});
    }

    const double start = race.Now();
    while (race.Now() < start + 20.0) {
        // Read before the frame is run, so the first reading falls on the start time itself and
        // later ones see the state left by the previous frame.
        for (Probe& p : probes) p.switches.Read(race.Now());
        race.Frame();
    }
    constexpr double kFrame = 1.0 / 60;
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const std::vector<double>& at = p.switches.at;
        // Guards the loop below, which would pass without a single comparison if nothing had
        // turned.
        ASSERT_GE(at.size(), 6u) << "it stopped blinking";
        double expected = start;
        for (size_t i = 0; i < at.size(); ++i) {
            // Expected times add up from the start, not from the last measured turn, so small
            // delays cannot pile up unseen. With a phase of 0.8 s the third turn is due at 2.4 s
            // and must come within one frame of it.
            expected += p.cycle[i % p.cycle.size()];
            EXPECT_NEAR(at[i], expected, kFrame) << "turn " << i + 1;
        }
    }
}

// Low qualities light fewer fires; the best ones light a drum at every place.
TEST(RaceEffects, TheFiresKeepToHalfTheQualitysParticleBudget) {
    const auto track = TrackOf(TrackMode::Dirt, 9);
    // Three jumps give 2 + 3 = 5 places.
    const int places = 2 + static_cast<int>(track->jumps.size());  // either side past the line, each jump
    // The number of fires at the quality below, kept to check that a better quality does not light
    // fewer.
    int before = 0;
    for (int quality = 0; quality <= 5; ++quality) {
        SCOPED_TRACE(quality);
        LampsBuild race(track, quality);
        int fires = 0, particles = 0;
        for (Object* drum : race.Named("Fire drum")) {
            auto* flames = drum->GetComponentInChildren<ParticleSystem>(true);
            ASSERT_NE(flames, nullptr);
            ++fires;
            // Adds up what the fires may emit at most, not what is alive now, so the result does
            // not depend on when it is read.
            particles += flames->maxParticles;
        }
        EXPECT_LE(particles, RaceQualityFor(quality).particleBudget / 2);
        // At quality 0 this asks for at least one fire, and after that for no fewer than the step
        // before.
        EXPECT_GE(fires, std::max(1, before));
        if (quality == 0) {
            EXPECT_LT(fires, places);
        }
        if (quality == 5) {
            EXPECT_EQ(fires, places);
        }
        before = fires;
    }
}

struct RaceLook : testing::MenuWorld {
    void Race() {
        // The level is stored before the scene is loaded, so that the load can pick it up; Riders
        // then reads group 2, the third counted from 0.
        store.SetInt("levelConditions", 3);
        Load("GameplayDirt");
        Frame();
    }
    std::vector<Object*> Riders() const {
        // Reads the group's direct children in their order, so a position in the result means the
        // same rider slot in each race.
        std::vector<Object*> out;
        const Transform& group = Game_Controller::Static->AIBikesParent[2]->GetTransform();
        for (size_t i = 0; i < group.ChildCount(); ++i) out.push_back(&group.Child(i).GetObject());
        return out;
    }
};

// Compares pointers, so an equal but separate material does not count. A missing item gives the
// list's size, which is why callers check the index against it.
template <class T>
size_t IndexIn(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

// Leaves out alpha, so two colours that differ only in transparency count as one. The tuple brings
// the ordering that std::set needs.
std::tuple<float, float, float> Key(glm::vec4 c) { return {c.r, c.g, c.b}; }

TEST_F(RaceLook, EveryComputerRiderWearsALiveryOfItsOwnPickedEachRace) {
    std::set<std::tuple<float, float, float>> garagePaints;
    // Bikes are numbered from 1 to kBikeCount inclusive.
    for (int b = 1; b <= kBikeCount; ++b) garagePaints.insert(Key(BikeTraitsOf(b).paint));
    std::set<std::vector<size_t>> picks;
    for (uint32_t seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Seeded before the scene loads, since the liveries are picked while the race starts.
        SeedEffectRandom(seed);
        Race();
        // Started afresh for each race: colours must differ between riders of one race but may
        // come back in the next.
        std::set<std::tuple<float, float, float>> paints, suits;
        std::vector<size_t> pick;
        for (Object* rider : Riders()) {
            SCOPED_TRACE(rider->Name());
            auto* livery = rider->GetComponent<AssignTexture>();
            ASSERT_NE(livery, nullptr);
            // Stops here if a part is missing, because the lines below read through these pointers
            // without a further check.
            ASSERT_TRUE(livery->rear && livery->biker && livery->bikeObjects.size() == 1 && livery->bikeObjects[0]);
            const auto paint = livery->bikeObjects[0]->SharedMaterials().at(0);
            const size_t p = IndexIn(livery->bikeMaterials, paint);
            ASSERT_LT(p, livery->bikeMaterials.size()) << "the bike is not in one of its paints";
            // The rear part has to share the same material object as the body, or the bike would
            // show two paints.
            EXPECT_EQ(livery->rear->SharedMaterials().at(AssignTexture::kRearPaintSlot), paint);
            const auto& kit = livery->biker->SharedMaterials();
            const size_t k = IndexIn(livery->bikermaterials, kit.at(AssignTexture::kSuitSlot));
            ASSERT_LT(k, livery->bikermaterials.size()) << "the rider is not in one of its suits";
            // The suit's index also picks the helmet, so the two lists have to keep matching kits
            // at the same positions.
            EXPECT_EQ(kit.at(AssignTexture::kHelmetSlot), livery->helmatMaterials[k]);
            // The suit and helmet parts take the kit's colour: their vertices are white.
            EXPECT_FALSE(livery->biker->mesh->Submesh(AssignTexture::kSuitSlot).empty());
            EXPECT_FALSE(livery->biker->mesh->Submesh(AssignTexture::kHelmetSlot).empty());
            // Looks at the first vertex of the suit part as a sample; a vertex colour other than
            // white would tint the suit's material.
            EXPECT_EQ(livery->biker->mesh->Vertices()[livery->biker->mesh->Submesh(AssignTexture::kSuitSlot)[0]].color, glm::vec4(1));
            // Every colour the rider may be given is its own.
            for (const auto& m : livery->bikeMaterials) {
                // insert reports false when the colour is already there. The whole list of
                // possible paints is entered, not just the picked one, so no seed can dress two
                // riders alike.
                EXPECT_TRUE(paints.insert(Key(m->Color())).second) << m->Name() << " is another rider's paint";
                EXPECT_EQ(garagePaints.count(Key(m->Color())), 0u) << m->Name() << " is a garage bike's paint";
            }
            for (const auto& m : livery->bikermaterials)
                EXPECT_TRUE(suits.insert(Key(m->Color())).second) << m->Name() << " is another rider's suit";
            // Packs paint and suit into one number: paint 2 with suit 1 gives 7. Different pairs
            // stay apart as long as the suit index is below 3.
            pick.push_back(p * 3 + k);
        }
        EXPECT_EQ(pick.size(), 5u);
        picks.insert(pick);
    }
    // Each race is compared as a whole list in rider order, so one rider with another livery is
    // enough to make it different.
    EXPECT_EQ(picks.size(), 3u) << "the liveries do not change from race to race";
}

TEST_F(RaceLook, EachComputerRiderCarriesItsNameOnABarThatFacesTheMainCamera) {
    Race();
    // Before the start no camera is the main one; the bars take the race camera once it shows.
    Frame();
    // The race camera is switched on by hand, in place of the start sequence, and a frame is run
    // before the main camera is looked up.
    Game_Controller::Static->mainCamera->SetActive(true);
    Frame();
    Camera* main = Camera::Main(engine);
    ASSERT_NE(main, nullptr);
    // One more frame, so the bars have turned towards a camera that is already the main one.
    Frame();
    std::vector<MeshRenderer*> plates;
    for (Object* rider : Riders()) {
        SCOPED_TRACE(rider->Name());
        Transform* bar = rider->GetTransform().Find("PositionMarker")->Find("NameBar");
        ASSERT_NE(bar, nullptr);
        auto* billboard = bar->GetObject().GetComponent<BillboardBar>();
        ASSERT_NE(billboard, nullptr);
        EXPECT_EQ(billboard->m_Camera.Get(), main);
        // Both directions have length 1, so a dot product of 1 means that the bar looks the same
        // way as the camera and lies flat to the screen.
        EXPECT_NEAR(glm::dot(bar->Forward(), main->GetTransform().Forward()), 1.0f, 1e-4f);
        auto* plate = bar->GetObject().GetComponentInChildren<MeshRenderer>(true);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->SharedMaterials().at(0)->Name(), "Name bar " + rider->GetComponent<PlayerBehaviour>()->playerName);
        // Kept for after the loop, because EnableMesh acts on the plates of the whole group at
        // once.
        plates.push_back(plate);
    }
    // Hidden with the position markers until the start shows them.
    for (MeshRenderer* plate : plates) EXPECT_FALSE(plate->Enabled());
    ASSERT_NE(PositoningMeshContols::Static, nullptr);
    PositoningMeshContols::Static->EnableMesh();
    for (MeshRenderer* plate : plates) EXPECT_TRUE(plate->Enabled());
    EXPECT_EQ(Game_Controller::Static->player->GetTransform().Find("PositionMarker")->Find("NameBar"), nullptr)
        << "the player reads no name over its own bike";
}

// The win panel comes down from the top with the names and coins, cheers for a moment in the free
// column beside the names, keeps its level line (with a chime a second in), and its next-level
// button pulses beside the wobbling double-coins offer.
TEST_F(RaceLook, TheWinPanelSlidesInCheersForAMomentAndKeepsItsLevelLine) {
    Race();
    // The panel is still hidden at this point, so a search among active objects alone would miss
    // it.
    Object* root = engine.FindIncludingInactive("WinPanel");
    ASSERT_NE(root, nullptr);
    Transform& panel = *root->GetTransform().Find("Panel");
    auto* slide = panel.GetObject().GetComponent<ui::RectTransform>();
    // The resting place is read before the win, because the slide moves the panel away from it.
    const glm::vec2 rest = slide->anchoredPosition;
    Object& congrats = panel.Find("Congrats")->GetObject();
    Object& line = panel.Find("LevelComplete")->GetObject();
    ASSERT_NE(congrats.GetComponent<ShowCongrats>(), nullptr);
    EXPECT_EQ(congrats.GetComponent<ui::Text>()->text, "GREAT RIDE!");
    EXPECT_EQ(line.GetComponent<ui::Text>()->text, "LEVEL 3 COMPLETE");
    EXPECT_NE(panel.Find("BtnNextLevel")->GetObject().GetComponent<ScaleBtnEffect>(), nullptr);
    EXPECT_NE(engine.FindIncludingInactive("AdConfirmationPopup")->GetComponent<ButtonEffect>(), nullptr);

    engine.Find("GamePlayScript")->GetComponent<GamePlayScript>()->LevelWin();
    Frame();
    // Taken once the panel is up; the waits below are measured from this moment.
    const double shown = engine.GetTime().GameTime();
    ASSERT_TRUE(root->ActiveInHierarchy());
    // A larger y is higher on the screen, so more than 500 units over the resting place means the
    // panel has only begun to come down.
    EXPECT_GT(slide->anchoredPosition.y, rest.y + 500) << "it does not come from above";
    const Object* names = engine.FindIncludingInactive("Results");
    ASSERT_TRUE(names->ActiveInHierarchy());
    EXPECT_GT(names->GetComponent<ui::RectTransform>()->anchoredPosition.y, 500) << "the names do not come with it";
    EXPECT_TRUE(congrats.ActiveInHierarchy());
    // Half a second has to be enough for both slides to end, to within one unit.
    Run(0.5);
    EXPECT_NEAR(slide->anchoredPosition.y, rest.y, 1.0f);
    EXPECT_NEAR(names->GetComponent<ui::RectTransform>()->anchoredPosition.y, 0, 1.0f);

    const Object& chime = *engine.FindIncludingInactive("UpgradeSound");
    while (engine.GetTime().GameTime() < shown + TextEffect::kSoundDelaySeconds - 0.05) Frame();
    // Read 0.05 s before the chime is due, so a sound played together with the panel would fail
    // here.
    EXPECT_FALSE(chime.GetComponent<AudioSource>()->IsPlaying());
    while (engine.GetTime().GameTime() < shown + ShowCongrats::kShowSeconds - 0.05) Frame();
    EXPECT_TRUE(chime.GetComponent<AudioSource>()->IsPlaying()) << "no chime after the level line showed";
    // Still showing 0.05 s before its time is up; with the check after the next wait this closes
    // in on the moment it goes.
    EXPECT_TRUE(congrats.ActiveSelf());
    // Carries the clock from 0.05 s before the end of the cheer to about 0.05 s past it.
    Run(0.1);
    EXPECT_FALSE(congrats.ActiveSelf()) << "the congratulation stays";
    EXPECT_EQ(congrats.GetTransform().LocalScale(), glm::vec3(0));
    EXPECT_TRUE(line.ActiveInHierarchy());
    // The level line must stay at full size while the cheer beside it has shrunk to nothing.
    EXPECT_EQ(line.GetTransform().LocalScale(), glm::vec3(1));
}

}  // namespace
}  // namespace pm::game
