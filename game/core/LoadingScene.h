#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A plain boot screen: two seconds of game time, then the main menu.
class LoadingScene : public Behaviour {
protected:
    void OnSceneStart() override;

private:
    Routine LoadMenuAfterAWhile();
};

}  // namespace pm::game
