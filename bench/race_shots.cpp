// race_shots DIR [LEVEL]: a dirt race drawn offscreen at 1280x720 with the player's bike on the
// autopilot, and a camera of its own over the race camera for each shot: the field of six on the grid
// (field.png), a computer rider close up in a left and a right turn (lean_left.png, lean_right.png)
// and in the air (airborne.png), one halfway through a trick (trick.png), and a rider thrown off
// after its bike is tipped over (thrown.png, thrown_later.png).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "bench/support/BenchWorld.h"
#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/race/AIBikeAnimation.h"
#include "game/race/RiderRagdoll.h"
#include "game/scenes/RiderFigure.h"
#include "packages/vehicle/VehicleController.h"

namespace pm {
namespace {

// Halfway through one of the trick clips, its pose at its fullest.
bool IsMidTrick(const anim::Animator& animator) {
    for (const char* trick : game::kTrickStates)
        if (animator.IsInState(trick)) return std::abs(animator.NormalizedTime() - 0.5f) < 0.05f;
    return false;
}

struct Shots {
    bench::DrawnWorld host;
    game::World& world = host.Get();
    Engine& engine = world.GetEngine();
    std::filesystem::path dir;
    Camera* camera = nullptr;
    std::map<std::string, bool> taken;

    Shots(std::filesystem::path out, int level)
        : host(bench::WorldSetup{.screen = game::Screen::Offscreen,
                                 .settings = {"race.autopilot=true", "consent.region=other", "ads.sim.app_open.fill_rate=0"},
                                 .beforeServices = [level](Store& store) { store.SetInt(game::keys::kLevelConditions, level); }}),
          dir(std::move(out)) {
        auto& gm = game::GameManager::Instance();
        gm.Mode = 1;
        gm.Bike = 1;
    }

    void Start() {
        if (!engine.LoadSceneNow("GameplayDirt")) throw std::runtime_error("cannot load the race scene");
        world.Frame();
        Object& eye = engine.CreateObject("ShotCamera");
        camera = &eye.AddComponent<Camera>();
        camera->depth = 10;
        camera->fieldOfView = 50;
        camera->farClipPlane = 400;
        eye.SetActive(false);
    }

    // The shot camera at `from` looking at `at`, one frame drawn and saved as NAME.png.
    void Take(const std::string& name, glm::vec3 from, glm::vec3 at) {
        Object& eye = camera->GetObject();
        eye.SetActive(true);
        eye.GetTransform().SetPosition(from);
        eye.GetTransform().LookAt(at);
        world.Frame();
        const auto shot = world.GetBackends().Render().CaptureScreen();
        if (!shot) throw std::runtime_error("the frame could not be read back");
        WritePng(*shot, (dir / (name + ".png")).string());
        fmt::print("saved {}\n", (dir / (name + ".png")).string());
        eye.SetActive(false);
        taken[name] = true;
    }

    // Close up from in front of the bike and to one side (`side` +1 its right), at the rider's height.
    void CloseUp(const std::string& name, const Transform& bike, float side) {
        const glm::vec3 at = bike.Position() + bike.Up() * 0.9f;
        Take(name, at + bike.Forward() * 2.6f + bike.Right() * side * 1.6f + glm::vec3(0, 0.3f, 0), at);
    }
};

int Run(const std::filesystem::path& dir, int level) {
    Shots s(dir, level);
    s.Start();
    for (int i = 0; i < 30; ++i) s.world.Frame();

    // The grid from ahead and above: the six riders waiting for the go.
    std::vector<game::AIBikeAnimation*> figures = s.engine.FindComponents<game::AIBikeAnimation>();
    Object* player = s.engine.Find("Player");
    glm::vec3 centre = player->GetTransform().Position();
    for (auto* f : figures) centre += f->myBike->Position();
    centre /= static_cast<float>(figures.size() + 1);
    // The player starts at the back of the grid: ahead is from it toward the grid's middle.
    glm::vec3 ahead = centre - player->GetTransform().Position();
    ahead = glm::normalize(glm::vec3(ahead.x, 0, ahead.z));
    s.Take("field", centre + ahead * 11.0f + glm::vec3(0, 3.0f, 0), centre - ahead * 2.0f);

    game::RiderRagdoll* tipped = nullptr;
    double thrownAt = -1;
    for (int frame = 0; frame < 60 * 150 && s.taken.size() < 7; ++frame) {
        s.world.Frame();
        const double now = s.engine.GetTime().GameTime();
        for (game::AIBikeAnimation* f : figures) {
            const Transform& bike = *f->myBike;
            if (!f->bikeScript || f->bikeScript->speed < 20) continue;
            if (!s.taken.count("lean_left") && f->grounded && f->steer < -0.7f) s.CloseUp("lean_left", bike, -1);
            if (!s.taken.count("lean_right") && f->grounded && f->steer > 0.7f) s.CloseUp("lean_right", bike, 1);
            if (!s.taken.count("airborne") && !f->grounded) s.CloseUp("airborne", bike, 1);
            if (!s.taken.count("trick") && f->animator && IsMidTrick(*f->animator)) s.CloseUp("trick", bike, -1);
        }
        // Some way into the race, the leading computer rider's bike is tipped over.
        if (!tipped && now > 25 && !figures.empty()) {
            tipped = figures.front()->GetObject().GetComponent<game::RiderRagdoll>();
            Rigidbody* bike = figures.front()->myBike->GetObject().GetComponent<Rigidbody>();
            bike->SetRotation(glm::angleAxis(glm::radians(80.0f), bike->Rotation() * glm::vec3(0, 0, 1)) * bike->Rotation());
        }
        if (tipped && tipped->Thrown() && thrownAt < 0) thrownAt = now;
        if (thrownAt >= 0) {
            const Transform& hips = *tipped->bones.front().joint;
            const glm::vec3 at = hips.Position();
            if (!s.taken.count("thrown") && now - thrownAt > 0.25) s.Take("thrown", at + glm::vec3(3.5f, 1.8f, 3.5f), at);
            if (!s.taken.count("thrown_later") && now - thrownAt > 0.7) s.Take("thrown_later", at + glm::vec3(-3.5f, 1.8f, 3.5f), at);
        }
    }
    for (const char* name : {"field", "lean_left", "lean_right", "airborne", "trick", "thrown", "thrown_later"})
        if (!s.taken.count(name)) fmt::print("no {} shot: the race never showed one\n", name);
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace pm

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fmt::print(stderr, "usage: {} DIR [LEVEL]\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        return pm::Run(argv[1], argc == 3 ? std::atoi(argv[2]) : 3);
    } catch (const std::exception& e) {
        fmt::print(stderr, "race_shots: {}\n", e.what());
        return 1;
    }
}
