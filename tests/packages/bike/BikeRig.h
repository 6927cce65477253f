#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "packages/bike/BikePhysics.h"

namespace pm::bike::testing {

// Runs a function in every fixed step, after the bikes created before it have stepped.
class StepProbe final : public Behaviour {
public:
    explicit StepProbe(std::function<void()> onStep) : onStep_(std::move(onStep)) {}

protected:
    void FixedUpdate() override { onStep_(); }

private:
    std::function<void()> onStep_;
};

inline std::shared_ptr<const PhysicsMaterial> Surface(const char* name, float friction) {
    auto m = std::make_shared<PhysicsMaterial>();
    m->name = name;
    m->friction = friction;
    return m;
}

// The four garage bikes' handling.
struct GarageBike {
    int number;
    float maxTurn, LimitForwardSpeed;
};
inline constexpr GarageBike kGarage[] = {{1, 1.1f, 180}, {2, 1.3f, 200}, {3, 1.4f, 220}, {4, 1.5f, 220}};

// An engine on a stepped clock (1/60 s a frame: two 120 Hz physics steps) with the physics system.
struct BikeWorld {
    static constexpr float kDt = 1.0f / 120.0f;
    const std::shared_ptr<const PhysicsMaterial> dirt = Surface("Dirt", 1.0f);
    const std::shared_ptr<const PhysicsMaterial> snow = Surface("Snow", 0.5f);
    const std::shared_ptr<const PhysicsMaterial> ice = Surface("Ice", 0.2f);
    StepClock clock;
    Engine engine{clock};
    PhysicsSystem physics{engine};

    PhysicsWorld& World() { return physics.ActiveWorld(); }

    // A flat square of road at height `centre.y`, `size` metres across, in 25 m cells: a triangle
    // mesh, as a track's road is.
    Object& Flat(std::shared_ptr<const PhysicsMaterial> surface, glm::vec3 centre = glm::vec3(0), float size = 2000.0f) {
        const int cells = std::max(1, static_cast<int>(size / 25.0f));
        const float cell = size / static_cast<float>(cells);
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) vertices.push_back({x * cell - 0.5f * size, 0.0f, z * cell - 0.5f * size});
        const auto row = static_cast<uint32_t>(cells + 1);
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                const uint32_t i = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
                indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
            }
        Object& o = engine.CreateObject(std::string("Ground ") + surface->name);
        o.GetTransform().SetPosition(centre);
        auto& mesh = o.AddComponent<TriangleMeshCollider>(std::move(vertices), std::move(indices));
        mesh.SetMaterial(std::move(surface));
        return o;
    }

    BikePhysics& Bike(const std::string& name, glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0),
                      const BikeSettings& settings = {}) {
        Object& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(eulerDegrees);
        AddBikeBody(o, settings);
        return o.AddComponent<BikePhysics>(settings);
    }
    static Rigidbody& Body(BikePhysics& bike) { return *bike.GetObject().GetComponent<Rigidbody>(); }

    StepProbe& EveryStep(std::function<void()> onStep) {
        return engine.CreateObject("Probe").AddComponent<StepProbe>(std::move(onStep));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// A test with one such world, and quiet logs captured for exact checks.
struct BikeRig : ::testing::Test, BikeWorld {
    LogCapture log;

    BikeRig() { Log::SetStderr(false); }
    ~BikeRig() override { Log::SetStderr(true); }
};

}  // namespace pm::bike::testing
