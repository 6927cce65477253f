/*
 * Builds the level selection screen: one controller object, a dirt and a snow grid of level tiles
 * laid over each other, a back button and two loading panels. BuildGrid runs once for each mode
 * and writes every tile's lock and outline into the controller's arrays for that mode, so they can
 * be reached later by level number. Taps go the other way, from a tile to the controller's
 * BtnLevel. The controller therefore has to exist before the grids, and the loading panels are
 * made last so that they lie over the rest.
 */
#include "game/scenes/LevelSelectionScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Scrollbar.h"
#include "game/core/SoundBank.h"
#include "game/effects/ArrowEffect.h"
#include "game/menus/BackKey.h"
#include "game/menus/LevelSelection.h"
#include "game/scenes/MenuKit.h"

namespace pm::game {

using namespace uikit;
using namespace menukit;

namespace {

// Three 380-wide tiles spaced 470 apart span 1320, so a page fits the 1500 view with 90 to spare
// at each side. A new tile size or spacing has to keep that true, as the view's mask clips what
// sticks out.
constexpr glm::vec2 kViewSize{1500, 560};
constexpr glm::vec2 kTileSize{380, 440};

// Carries the objects BuildGrid has made to the controller's fields; it owns neither of them.
struct Grid {
    Object* root = nullptr;
    ui::PagedScrollView* view = nullptr;
};

// One mode's grid: a heading, four pages of three level tiles in a paged view, and a page bar.
Grid BuildGrid(Object& canvas, LevelSelection& controller, bool snow) {
    Engine& engine = canvas.GetEngine();
    Object& root = engine.CreateObject(snow ? "LevelsSnow" : "LevelsDirt", &canvas.GetTransform());
    root.AddComponent<ui::RectTransform>().Stretch();
    Title(root, snow ? "SNOW LEVELS" : "DIRT LEVELS", {0, 410}, 100);

    Object& viewObject = engine.CreateObject("LevelPages", &root.GetTransform());
    viewObject.AddComponent<ui::RectTransform>().At({0, -10}).Size(kViewSize);
    viewObject.AddComponent<ui::Image>().color = {0, 0, 0, 0};  // catches the swipes between tiles
    viewObject.AddComponent<ui::RectMask>();
    auto& view = viewObject.AddComponent<ui::PagedScrollView>();
    Object& content = engine.CreateObject("Content", &viewObject.GetTransform());
    view.content = &content.AddComponent<ui::RectTransform>();

    const ui::Color tint = snow ? colour::kSnow : colour::kDirt;
    // References, not copies: the loop below fills the controller's own arrays through them.
    auto& locks = snow ? controller.locksSnow : controller.locks;
    auto& outlines = snow ? controller.outlinesSnow : controller.outlines;
    for (int page = 0; page < LevelSelection::kPages; ++page) {
        Object& pageObject = engine.CreateObject("Page " + std::to_string(page + 1), &content.GetTransform());
        pageObject.AddComponent<ui::RectTransform>().Stretch();
        for (int slot = 0; slot < LevelSelection::kLevelsPerPage; ++slot) {
            // Levels count from 1 across the pages: with three tiles a page, page 2 and slot 1
            // give 2 * 3 + 1 + 1 = 8.
            const int level = page * LevelSelection::kLevelsPerPage + slot + 1;
            // Slots 0, 1 and 2 land at -470, 0 and 470, leaving 90 between tiles. A fourth slot
            // would fall outside the view.
            const float x = (slot - 1) * 470.0f;
            ui::Button& tile = TextButton(pageObject, "BtnLevel " + std::to_string(level), "", {x, 0}, kTileSize, tint);
            // Only the level number is passed: dirt 5 and snow 5 make the same call, so the
            // controller has to know the mode by other means.
            Bind(tile, controller, &LevelSelection::BtnLevel, level);
            Object& face = tile.GetObject();
            Label(face, "Caption", "LEVEL", {0, 120}, {340, 70}, 46, colour::kTextDim);
            Label(face, "Number", std::to_string(level), {0, -20}, {340, 200}, 170);
            // Drawn over the tile, and no target of touches: a locked tile still
            // takes its tap (it highlights but does not start).
            Object& lock = FullScreen(face, "Lock", {0.06f, 0.06f, 0.09f, 0.94f});
            auto& shade = *lock.GetComponent<ui::Image>();
            shade.sprite = RoundedPanelSprite(20, 0);
            shade.raycastTarget = false;
            Picture(lock, "Padlock", IconSprite(Icon::Lock), {0, -10}, {170, 170}, colour::kTextDim);
            // Level 1 goes to index 0 and level 12 to index 11. Nothing here grows the array, so
            // it must already have an entry for each level.
            locks[static_cast<size_t>(level - 1)] = &lock;
            // The highlight goes over the lock: a locked level shows that it was tapped.
            outlines[static_cast<size_t>(level - 1)] = &Outline(face, kTileSize, 1.2f);
        }
    }

    // A child of the root and not of the view, whose mask would clip it: the view ends at y = -290
    // and the bar sits at -330.
    Object& track = engine.CreateObject("PageBar", &root.GetTransform());
    track.AddComponent<ui::RectTransform>().At({0, -330}).Size({600, 18});
    auto& trackImage = track.AddComponent<ui::Image>();
    trackImage.sprite = SpriteOf(ui::RoundedRectBitmap(400, 12, 6, 0));
    trackImage.color = {1, 1, 1, 0.25f};
    auto& bar = track.AddComponent<ui::Scrollbar>();
    bar.interactable = false;
    Object& handle = engine.CreateObject("Handle", &track.GetTransform());
    bar.handle = &handle.AddComponent<ui::RectTransform>();
    auto& handleImage = handle.AddComponent<ui::Image>();
    handleImage.sprite = SpriteOf(ui::RoundedRectBitmap(100, 12, 6, 0));
    handleImage.color = colour::kAccent;
    handleImage.raycastTarget = false;
    view.scrollbar = &bar;
    // Chevrons beside the pages: there are more levels either way.
    for (float side : {-1.0f, 1.0f}) {
        // The centre is 750 + 70 = 820 from the middle, so the 90-wide icon starts 25 beyond the
        // view's edge, clear of the tiles.
        ui::Image& arrow = Picture(root, side < 0 ? "ArrowLeft" : "ArrowRight", IconSprite(Icon::Back),
                                   {side * (kViewSize.x / 2 + 70), -10}, {90, 90}, colour::kAccent);
        arrow.raycastTarget = false;
        // One icon serves both sides: half a turn about z makes the right one point outwards.
        if (side > 0) arrow.GetObject().GetTransform().SetLocalEulerAngles({0, 0, 180});
        arrow.GetObject().AddComponent<ArrowEffect>();
    }
    Label(root, "SwipeHint", "Swipe for more levels", {0, -390}, {800, 60}, 34, colour::kTextDim);

    // The two grids share one place on the canvas, so each starts hidden and is shown through its
    // root.
    root.SetActive(false);
    return {&root, &view};
}

}  // namespace

void BuildLevelSelectionScene(Engine& engine) {
    Object& root = engine.CreateObject("LevelSelection");
    LevelSelection& controller = root.AddComponent<LevelSelection>();
    SoundSource(root, "AudioSource", Sound::MenuMusic, true).SetPlayOnAwake(true);
    controller.click = &SoundSource(root, "Click", Sound::ButtonClick);
    controller.lsTap = &SoundSource(root, "LsTap", Sound::LevelTap);

    Object& canvas = MakeCanvas(engine, "Canvas");
    Backdrop(canvas);
    Grid dirt = BuildGrid(canvas, controller, false);
    Grid snow = BuildGrid(canvas, controller, true);
    // Index 0 is dirt and index 1 is snow, for the roots only; the paged views go to two separate
    // fields.
    controller.levels = {dirt.root, snow.root};
    controller.levelsDirt = dirt.view;
    controller.levelSnow = snow.view;
    ui::Button& back = IconButton(Anchor(canvas, "TopLeft", {0, 1}), "BtnBack", Icon::Back, {120, -120}, 130);
    Bind(back, controller, &LevelSelection::BtnBack);
    root.AddComponent<BackKey>().back = &back;

    controller.loading = &MakeLoadingPanelFor(canvas, controller, false);
    controller.loadingAd = &MakeLoadingPanelFor(canvas, controller, true);
}

}  // namespace pm::game
