#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm::ui {
class Text;
}

namespace pm::game {

// The countdown of the time allowed for the chosen level, shown as "MM:SS". The time left lives in
// GameManager::timeCounter so that the race can read it.
class TimeHandler : public Behaviour {
public:
    static TimeHandler* Static;

    // Set in the scene.
    Ref<ui::Text> timer;
    bool startTime = false;          // the countdown runs while set
    std::vector<float> levelsTime;   // seconds allowed per level, index = level - 1

    bool timeover = false;

    // The seconds allowed for `level` (1-based): a level past the end of the table takes its last
    // entry, one before the start its first.
    float TimeForLevel(int level) const;
    // "{0:00}:{1:00}" of whole minutes and seconds.
    static std::string Format(float seconds);

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void Update() override;
    void OnDestroyed() override;
};

}  // namespace pm::game
