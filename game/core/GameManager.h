#pragma once

namespace pm::game {

// Choices and flags that outlive scene changes but are not saved: one process-wide object, made on
// first use, never reset as a whole. Main thread only.
class GameManager {
public:
    static GameManager& Instance();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    bool gameover = false;      // the current race is lost
    bool win = false;           // the current race is won
    float timeCounter = 60;     // seconds left on the level timer
    int CountForRateUs = 0;     // wins counted toward the rate prompt
    bool isVibrate = true;
    bool isSound = true;
    bool isMusic = true;
    int Mode = 1;               // 1 dirt, 2 snow
    int Bike = 1;               // garage bike 1..4
    int activeScene = 0;        // menu on screen: 1 main menu, 2 mode selection, 3 level selection, 4 garage
    bool isFromMenu = false;    // the mode selection was reached from the main menu
    bool bikesUnlock = false;   // all four garage bikes are open: a won race pays no coins
    // The 2D-camera flow.
    int rateUsCount = 0;           // level completions counted toward the rate prompt
    bool pressed = false;          // a prompt is up: the result buttons are blocked
    bool pause = false;            // the race is paused
    bool game_over = false;        // the race is lost
    bool level_completed = false;  // the race is won
    int rings_collected = 0;       // rings picked up in this race
    int totalenemyVehicles = 0;    // computer riders in the race
    bool FadeProcess = false;      // a slow fade has run to its end

private:
    GameManager() = default;
};

}  // namespace pm::game
