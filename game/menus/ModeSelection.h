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
}
}  // namespace pm

namespace pm::game {

// The mode selection ("1_ModeSelection"): dirt (1) or snow (2). A chosen mode goes to
// GameManager::Mode; an interstitial plays and the level selection opens.
class ModeSelection : public Behaviour {
public:
    // Set in the scene.
    std::shared_ptr<SceneLoad> bar;           // the last scene load (kept, never read)
    std::array<Ref<ui::Image>, 2> outlines;   // [0] dirt, [1] snow; each with an "Idle"/"Filling" animator
    Ref<Object> loading, loadingAd;
    Ref<AudioSource> click, msButton;

    bool isSelected = false;
    int levelNum = 0;  // the chosen mode, 1 or 2

    // `num` counts from 1: 1 dirt, 2 snow.
    void BtnMode(int num);
    void BtnBack();

protected:
    void OnSceneStart() override;
    void OnApplicationQuit() override;

private:
    Routine ChooseThenLoad();
    bool leaving_ = false;  // back was taken: a second back must not load a second time
};

}  // namespace pm::game
