#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Material;
class MeshRenderer;
class Object;
}  // namespace pm

namespace pm::game {

// Turns a race scene into the chosen level: its track set, rider group and start point, the chosen
// bike's paint and handling, the laps; and keeps the riders' names in finishing order.
class Game_Controller : public Behaviour {
public:
    ~Game_Controller() override;
    static Game_Controller* Static;
    static constexpr int kLevels = 12;

    // Set in the scene.
    std::array<Ref<Object>, kLevels> lPlay;
    std::array<Ref<Object>, kLevels> levelPositions;
    std::array<Ref<Object>, kLevels> AIBikesParent;
    Ref<Object> player, mainCamera, biker, dummyBiker;
    std::vector<Ref<MeshRenderer>> bikeObjects;
    std::vector<std::shared_ptr<Material>> bikeMaterials;  // one per garage bike
    Ref<MeshRenderer> rear;
    // Appended to as the riders finish.
    std::vector<std::string> racePositionNames;

    void SetInitial();
    void SetLapCounter();
    void ChangeLevel(int num);

protected:
    void OnCreated() override;
    void OnSceneStart() override;
};

}  // namespace pm::game
