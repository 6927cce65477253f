#pragma once
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"

namespace pm {
class Material;
}

namespace pm::game {

// A sky picked at random, when the object is first shown, from the first five of `skyBoxes`.
class RandSkybox : public Behaviour {
public:
    static constexpr int kSkies = 5;

    int r = 0;                                        // the index picked
    std::vector<std::shared_ptr<Material>> skyBoxes;  // set in the scene: at least five

    // Five skies drawn in code: a clear noon, a hazy morning, a grey overcast, a red dusk and a
    // blue-grey snow sky.
    static std::vector<std::shared_ptr<Material>> MakeSkies();

protected:
    void OnCreated() override;
};

}  // namespace pm::game
