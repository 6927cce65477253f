#pragma once
#include <array>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Scene.h"

namespace pm {
class Object;
}

namespace pm::game {

// The level selection of the 2D-camera flow ("levelselection"): ten level buttons, open up to the
// stored "Level". A tap picks an open level and highlights it; Play stores it in "levelConditions"
// and loads "playscreen" in the background behind the loading screen, after which every button and
// the back key are ignored. Back leads to "bikeselection".
class LevelController : public Behaviour {
public:
    static constexpr int kLevels = 10;

    // Set in the scene, in this order.
    std::array<Ref<Object>, kLevels> levelsLock;       // the lock overlay of each level, index = level - 1
    std::array<Ref<Object>, kLevels> levelsHighliter;  // the highlight of each level
    Ref<Object> loadingMenu;
    bool btnPress = false;  // Play was accepted
    int playIt = -1;        // the chosen level; -1: none yet
    std::shared_ptr<SceneLoad> bar;  // the race's load, once Play was accepted

    // Bound to the scene's controls.
    void OnButtonClick(int num);
    void PlayButton();
    void GotoMenu();

protected:
    void OnSceneStart() override;
    void Update() override;

private:
    // The open levels that have a button: 1 to "Level", at most all ten.
    int OpenLevels() const;
};

}  // namespace pm::game
