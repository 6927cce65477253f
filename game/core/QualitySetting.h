#pragma once
#include "engine/object/Behaviour.h"

namespace pm {
class Application;
}

namespace pm::game {

// Picks the graphics quality once from the device's memory, then applies the stored choice at every
// start ("QualityOnce", "Quality").
class QualitySetting : public Behaviour {
public:
    // The automatic choice: up to 3072 MB level 1, up to 6144 MB level 3, above that level 5.
    static int LevelForMemory(int megabytes);

    // Stores `num` in "Quality" and applies it; a level the application refuses is not stored.
    void SetQuality(int num);
    // The device's system memory in MB.
    int ReturnMemory() const;

protected:
    void OnSceneStart() override;

private:
    Application& App() const;
    void ChooseFromMemory(Application& app);
};

}  // namespace pm::game
