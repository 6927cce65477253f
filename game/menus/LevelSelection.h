#pragma once
#include <array>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Scene.h"

namespace pm {
class AudioSource;
class Object;
namespace ui {
class Image;
class PagedScrollView;
}  // namespace ui
}  // namespace pm

namespace pm::game {

// The level selection ("2_LevelSelection"): the twelve levels of GameManager::Mode, the open ones
// unlocked. An open level chosen is stored as the chosen level; an interstitial plays and the race
// of the mode loads.
class LevelSelection : public Behaviour {
public:
    static constexpr int kLevelsPerMode = 12;
    static constexpr int kLevelsPerPage = 3;
    static constexpr int kPages = 4;
    // The page that shows level `n` (1-based): three a page, 10 and above on the last.
    static int StartingPageFor(int n);

    // Set in the scene.
    std::shared_ptr<SceneLoad> bar;  // the last scene load (kept, never read)
    std::array<Ref<Object>, 2> levels;  // the grids: [0] dirt, [1] snow
    std::array<Ref<Object>, kLevelsPerMode> locks, locksSnow;
    std::array<Ref<ui::Image>, kLevelsPerMode> outlines, outlinesSnow;  // each with an "Idle"/"Filling" animator
    Ref<Object> loading, loadingAd;
    Ref<AudioSource> click, lsTap;
    Ref<ui::PagedScrollView> levelsDirt, levelSnow;

    bool isSelected = false;
    int levelNum = 1;  // the level highlighted, 1..12

    // `num` counts from 1.
    void BtnLevel(int num);
    void BtnStart();
    void BtnBack();

protected:
    void OnSceneStart() override;
    void OnApplicationQuit() override;

private:
    bool Dirt() const;
    std::array<Ref<ui::Image>, kLevelsPerMode>& ModeOutlines();
    int OpenCount() const;
    bool leaving_ = false;  // back was taken: a second back must not load a second time
};

}  // namespace pm::game
