// One 120 Hz physics step of six bike-sized bodies at 90 km/h on a road mesh of 20,000 triangles:
// sliding on the road (every body touching it), and held above it by two cast wheels each (sphere
// casts, then ray casts), as the bike model will ride. Prints the median and
// the 99th percentile of 1,000 steps in microseconds, and the memory of the world: what Bullet
// allocated for it and the growth of resident memory while it was built.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <LinearMath/btAlignedAllocator.h>

#include "bench/support/BenchSupport.h"
#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace pm {
namespace {

// Bullet's allocations, counted: a size header in front of each block.
std::atomic<long long> bulletBytes{0};
void* CountedAlloc(size_t size) {
    auto* block = static_cast<size_t*>(std::malloc(size + 16));
    block[0] = size;
    bulletBytes += static_cast<long long>(size);
    return reinterpret_cast<char*>(block) + 16;
}
void CountedFree(void* p) {
    if (!p) return;
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(p) - 16);
    bulletBytes -= static_cast<long long>(block[0]);
    std::free(block);
}

// A road 50 m wide and 800 m long in 2 m cells over rolling hills: 25 x 400 cells, 20,000 triangles.
void AddRoad(Engine& engine) {
    constexpr int kAcross = 25, kAlong = 400;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    for (int z = 0; z <= kAlong; ++z)
        for (int x = 0; x <= kAcross; ++x)
            vertices.push_back({x * 2.0f - 25, 0.6f * std::sin(x * 0.3f) * std::cos(z * 0.2f), z * 2.0f - 20});
    const uint32_t row = kAcross + 1;
    for (int z = 0; z < kAlong; ++z)
        for (int x = 0; x < kAcross; ++x) {
            const uint32_t i = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
            indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    engine.CreateObject("Road").AddComponent<TriangleMeshCollider>(std::move(vertices), std::move(indices));
}

struct Riders {
    std::vector<Rigidbody*> bodies;
};

Riders AddRiders(Engine& engine) {
    Riders riders;
    for (int i = 0; i < 6; ++i) {
        Object& o = engine.CreateObject("Rider");
        o.GetTransform().SetPosition({-17.5f + i * 7.0f, 1.5f, 0});
        o.AddComponent<BoxCollider>(glm::vec3(0.5f, 0.8f, 1.8f));
        auto& body = o.AddComponent<Rigidbody>();
        body.SetMass(200);
        body.SetCenterOfMass({0, -0.3f, 0});
        body.SetContinuousCollision(true);
        riders.bodies.push_back(&body);
    }
    return riders;
}

void BM_PhysicsStep(benchmark::State& state) {
    const int wheels = static_cast<int>(state.range(0));  // 0 none, 1 sphere casts, 2 ray casts
    Log::SetStderr(false);
    const double residentBefore = bench::ResidentMB();
    const long long bulletBefore = bulletBytes;
    StepClock clock;
    Engine engine(clock);
    PhysicsSystem physics(engine);
    AddRoad(engine);
    Riders riders = AddRiders(engine);
    PhysicsWorld& world = physics.ActiveWorld();
    const float dt = 1.0f / 120;
    // Each rider holds 25 m/s (90 km/h) along the road. With wheels (sphere or ray casts), two springs
    // on the casts carry it clear of the road, as a bike's suspension does; without, it slides on it.
    auto step = [&] {
        for (Rigidbody* body : riders.bodies) {
            const float speed = glm::dot(body->Velocity(), glm::vec3(0, 0, 1));
            body->AddForce(glm::vec3(0, 0, 1) * 400.0f * (25.0f - speed));
            if (wheels == 0) continue;
            for (float z : {-0.7f, 0.7f}) {
                const glm::vec3 mount = body->GetTransform().TransformPoint({0, 0, z});
                const QueryFilter road{kAllLayers, false, body};
                RaycastHit hit;
                const bool touching = wheels == 1 ? world.SphereCast(mount, 0.32f, {0, -1, 0}, 1.0f, hit, road)
                                                  : world.Raycast(mount, {0, -1, 0}, 1.32f, hit, road);
                if (!touching) continue;
                const float compression = (wheels == 1 ? 1.0f : 1.32f) - hit.distance;
                const float damping = glm::dot(body->GetPointVelocity(mount), hit.normal);
                body->AddForceAtPosition(hit.normal * (20000.0f * compression - 2000.0f * damping), mount);
            }
        }
        world.Step(dt);
        world.DispatchContacts();
    };
    for (int i = 0; i < 120; ++i) step();  // settled and moving
    const double residentAfter = bench::ResidentMB();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["bullet_KB"] = static_cast<double>(bulletBytes - bulletBefore) / 1024.0;
    state.counters["resident_growth_MB"] = residentAfter - residentBefore;
    Log::SetStderr(true);
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Arg(2)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pm

int main(int argc, char** argv) {
    // Before any Bullet object exists: every block it allocates goes through the counter.
    btAlignedAllocSetCustom(pm::CountedAlloc, pm::CountedFree);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
