#pragma once
#include <cstddef>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// Plays the finish for the player: the win sequence or the lose sequence, ending in the race
// controller's LevelWin or LevelFail.
class FinishLine : public Behaviour {
public:
    ~FinishLine() override;
    static FinishLine* Static;

    std::vector<Ref<Object>> confetties;  // at least 4, set in the scene
    Ref<Object> fire;

    void Winner();
    void Loser();

protected:
    void OnSceneStart() override;

private:
    Routine WinSequence();
    Routine LoseSequence();
    void ShowConfetti(size_t index);
    // The player's bike stops obeying its inputs.
    void TakeControlFromPlayer();
    void SetPlayerDrag(float drag);
};

}  // namespace pm::game
