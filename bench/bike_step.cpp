// The bike model's cost and its riding figures.
// - BM_SixBikesStep: one 120 Hz step of six bikes weaving along a bumpy road of 20,000 triangles:
//   the six models' steps and the physics step with its contacts. Median and 99th percentile of
//   1,000 steps in microseconds, and the models' share.
// - BM_RidingFigures: what the four garage bikes do on flat dirt (top speed and the time to it, the
//   tightest turn at 100 km/h) and braking from 100 km/h on dirt, snow and ice. One run; the figures
//   are the counters.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "packages/bike/BikeModel.h"

namespace pm::bike {
namespace {

// Seconds per step. Loops below count in steps, so 20 * 120 means 20 simulated seconds.
constexpr float kDt = 1.0f / 120.0f;
// Multiplies metres per second into km/h; dividing by it goes the other way.
constexpr float kKmh = 3.6f;

std::shared_ptr<const PhysicsMaterial> Surface(const char* name, float friction) {
    auto m = std::make_shared<PhysicsMaterial>();
    m->name = name;
    m->friction = friction;
    return m;
}

// A road `across` × `along` cells of `cell` metres from z = -20 on, its heights rolling by `bumps`
// metres, with smooth vertex normals.
void AddRoad(Engine& engine, int across, int along, float cell, float bumps, std::shared_ptr<const PhysicsMaterial> surface) {
    // Heights stay between -bumps and +bumps. With bumps at 0 the road is flat and the normals
    // below come out as straight up.
    const auto height = [&](float x, float z) { return bumps * std::sin(x * 0.15f) * std::cos(z * 0.05f); };
    std::vector<glm::vec3> vertices, normals;
    std::vector<uint32_t> indices;
    // Centres the road on x = 0: 20 cells of 2 m run from -20 to 20.
    const float x0 = -0.5f * across * cell;
    for (int z = 0; z <= along; ++z)
        for (int x = 0; x <= across; ++x) {
            const float px = x0 + x * cell, pz = z * cell - 20.0f;
            vertices.push_back({px, height(px, pz), pz});
            // Slope by central difference over 0.2 m, taken from the height function rather than
            // the triangles, so the normals do not depend on cell size.
            const float dx = (height(px + 0.1f, pz) - height(px - 0.1f, pz)) / 0.2f;
            const float dz = (height(px, pz + 0.1f) - height(px, pz - 0.1f)) / 0.2f;
            normals.push_back(glm::normalize(glm::vec3(-dx, 1, -dz)));
        }
    // Vertices per row, one more than the cells, since neighbouring cells share their edge
    // vertices.
    const auto row = static_cast<uint32_t>(across + 1);
    for (int z = 0; z < along; ++z)
        for (int x = 0; x < across; ++x) {
            const uint32_t i = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
            // Two triangles per cell, both wound to face up. With 20 cells across, a row has 21
            // vertices, and the first cell of the second row starts at i = 21: triangles 21, 42,
            // 22 and 22, 42, 43.
            indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    auto& mesh = engine.CreateObject("Road").AddComponent<TriangleMeshCollider>();
    mesh.SetMesh(std::move(vertices), std::move(indices), std::move(normals));
    mesh.SetMaterial(std::move(surface));
}

// A rider: a bike model on its chassis, as a player's bike or a computer rider owns one.
struct Rider {
    // The rider owns its model, while the body is a component of an engine object and must not be
    // deleted here.
    std::unique_ptr<BikeModel> model;
    Rigidbody* body;
};

// The model and the chassis get the same settings, so that they describe the same bike.
Rider AddRider(Engine& engine, glm::vec3 at, const BikeSettings& settings = {}) {
    Object& o = engine.CreateObject("Rider");
    o.GetTransform().SetPosition(at);
    return {std::make_unique<BikeModel>("Rider", settings), &AddBikeBody(o, settings)};
}

struct World {
    // Declared in order of dependence: the engine is constructed from the clock, and the physics
    // from the engine.
    StepClock clock;
    Engine engine{clock};
    PhysicsSystem physics{engine};
    PhysicsWorld& Physics() { return physics.ActiveWorld(); }
    void Step(std::vector<Rider>& riders) {
        // All models act on their bodies before the single physics step, so what they do takes
        // effect in that same step. Contacts are dispatched after it.
        for (Rider& r : riders) r.model->Step(*r.body, kDt);
        Physics().Step(kDt);
        Physics().DispatchContacts();
    }
};

void BM_SixBikesStep(benchmark::State& state) {
    Log::SetStderr(false);
    World world;
    // 20 cells of 2 m across and 500 along: 20,000 triangles.
    AddRoad(world.engine, 20, 500, 2.0f, 0.4f, Surface("Dirt", 1.0f));
    std::vector<Rider> riders;
    // Places the bikes at x = -15, -9, -3, 3, 9 and 15, within the road's 40 m width.
    for (int i = 0; i < 6; ++i) riders.push_back(AddRider(world.engine, {-15.0f + 6.0f * i, 0.5f, 0}));
    world.Physics().Step(kDt);
    // 25 m/s is 90 km/h, so the run begins at riding speed instead of with a standing start.
    for (Rider& r : riders) r.body->SetVelocity({0, 0, 25});
    // The warm-up and the timed loop share this counter, so the weaving carries on without a break
    // between them.
    int step = 0;
    auto ride = [&] {
        const float t = static_cast<float>(step++) * kDt;
        for (size_t i = 0; i < riders.size(); ++i)
            riders[i].model->SetInput({0.8f, 0, 0.3f * std::sin(1.2f * t + static_cast<float>(i))});
    };
    // One simulated second, left out of the samples, for the bikes to settle into riding.
    for (int i = 0; i < 120; ++i) {
        ride();
        world.Step(riders);
    }
    std::vector<double> total, models;
    for (auto _ : state) {
        ride();
        const auto start = std::chrono::steady_clock::now();
        // The same sequence as World::Step, written out so that the clock can be read between the
        // models and the physics. A change to one has to be made in the other.
        for (Rider& r : riders) r.model->Step(*r.body, kDt);
        const auto modelled = std::chrono::steady_clock::now();
        world.Physics().Step(kDt);
        world.Physics().DispatchContacts();
        const auto end = std::chrono::steady_clock::now();
        total.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        models.push_back(std::chrono::duration<double, std::micro>(modelled - start).count());
    }
    // The lists are sorted separately, so the two medians may come from different steps, and their
    // difference is not exactly the cost of the physics.
    std::sort(total.begin(), total.end());
    std::sort(models.begin(), models.end());
    int fallen = 0;
    float slowest = 1e9f;
    for (const Rider& r : riders) {
        fallen += r.model->State().fallen ? 1 : 0;
        slowest = std::min(slowest, r.model->State().speed);
    }
    // A fallen bike would be a different load from a riding one, so one fall in the run marks the
    // whole result as an error.
    if (fallen > 0) state.SkipWithError("a rider fell: the figures would not be of riding bikes");
    state.counters["median_us"] = total[total.size() / 2];
    state.counters["p99_us"] = total[total.size() * 99 / 100];
    state.counters["models_median_us"] = models[models.size() / 2];
    state.counters["slowest_kmh"] = slowest;
    Log::SetStderr(true);
}
BENCHMARK(BM_SixBikesStep)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Sets only what differs between the garage bikes; everything else keeps its default. The limit is
// in km/h.
BikeSettings Garage(float maxTurn, float limit) {
    BikeSettings s;
    s.maxTurn = maxTurn;
    s.LimitForwardSpeed = limit;
    return s;
}

void BM_RidingFigures(benchmark::State& state) {
    Log::SetStderr(false);
    const struct {
        int number;
        float maxTurn, limit;
    } garage[] = {{1, 1.1f, 180}, {2, 1.3f, 200}, {3, 1.4f, 220}, {4, 1.5f, 220}};
    for (auto _ : state) {
        for (const auto& g : garage) {
            const std::string n = std::to_string(g.number);
            {  // full throttle from rest
                // Every trial builds a new world, so no speed, position or contact carries over
                // from the one before.
                World world;
                // The road ends at z = 1480. Even 20 seconds at 220 km/h cover only about 1220 m,
                // so the bike does not run off it.
                AddRoad(world.engine, 4, 300, 5.0f, 0.0f, Surface("Dirt", 1.0f));
                std::vector<Rider> riders;
                riders.push_back(AddRider(world.engine, {0, 0, 0}, Garage(g.maxTurn, g.limit)));
                riders[0].model->SetInput({1, 0, 0});
                // Zero in `reached` and `hundred` means not yet. Each is set once, and a bike that
                // does not get there reports 0.
                float top = 0, reached = 0, hundred = 0;
                for (int i = 0; i < 20 * 120; ++i) {
                    world.Step(riders);
                    const float kmh = riders[0].model->State().forwardSpeed * kKmh;
                    top = std::max(top, kmh);
                    if (hundred == 0 && kmh >= 100) hundred = i * kDt;
                    // Half a km/h short of the limit counts as top speed, so a 220 km/h bike is
                    // timed to 219.5 and a slow final approach does not stretch the figure.
                    if (reached == 0 && kmh >= g.limit - 0.5f) reached = i * kDt;
                }
                state.counters["bike" + n + "_top_kmh"] = top;
                state.counters["bike" + n + "_to_top_s"] = reached;
                state.counters["bike" + n + "_0_100_s"] = hundred;
            }
            {  // full steer at 100 km/h, the throttle holding the speed
                World world;
                // A flat 600 m square, with x from -300 to 300 and z from -20 to 580, leaves room
                // to circle from the start at z = 200.
                AddRoad(world.engine, 60, 60, 10.0f, 0.0f, Surface("Dirt", 1.0f));
                std::vector<Rider> riders;
                riders.push_back(AddRider(world.engine, {0, 0, 200}, Garage(g.maxTurn, g.limit)));
                world.Physics().Step(kDt);
                riders[0].body->SetVelocity({0, 0, 100 / kKmh});
                float yaw = 0, speed = 0;
                for (int i = 0; i < 6 * 120; ++i) {
                    // The throttle is proportional to the missing speed: 1 m/s too slow gives 0.5,
                    // and 2 m/s or more gives full. Above the target it is 0, and the brake is not
                    // used.
                    const float error = 100 / kKmh - riders[0].model->State().forwardSpeed;
                    riders[0].model->SetInput({std::clamp(0.5f * error, 0.0f, 1.0f), 0, 1});
                    world.Step(riders);
                    // The first four seconds let the turn settle; only the last two, 240 steps,
                    // are summed.
                    if (i >= 4 * 120) {
                        yaw += riders[0].body->AngularVelocity().y;
                        speed += riders[0].model->State().forwardSpeed;
                    }
                }
                // Radius is speed divided by yaw rate. Both sums cover the same steps, so their
                // count cancels out: an average of 25 m/s and 0.5 rad/s gives 50 m.
                state.counters["bike" + n + "_radius_m"] = speed / yaw;
            }
        }
        const struct {
            const char* name;
            float friction;
        } surfaces[] = {{"dirt", 1.0f}, {"snow", 0.5f}, {"ice", 0.2f}};
        for (const auto& surface : surfaces) {
            World world;
            AddRoad(world.engine, 4, 60, 5.0f, 0.0f, Surface(surface.name, surface.friction));
            std::vector<Rider> riders;
            riders.push_back(AddRider(world.engine, {0, 0, 0}));
            world.Physics().Step(kDt);
            riders[0].body->SetVelocity({0, 0, 100 / kKmh});
            riders[0].model->SetInput({0, -1, 0});
            // The model takes one braking step before the loop below first reads its State(). The
            // distance is counted from after that step.
            world.Step(riders);
            const float start = riders[0].body->Position().z;
            // Caps the braking at 60 simulated seconds, so a bike that never drops below 0.05 m/s
            // cannot keep the loop running for ever.
            int steps = 0;
            while (riders[0].model->State().forwardSpeed > 0.05f && steps++ < 60 * 120) world.Step(riders);
            state.counters[std::string("brake_100_") + surface.name + "_m"] = riders[0].body->Position().z - start;
        }
    }
    Log::SetStderr(true);
}
// One pass is enough, since the results are the counters and not the time taken. A further pass
// would only set the same counters again.
BENCHMARK(BM_RidingFigures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pm::bike

BENCHMARK_MAIN();
