// What the bike takes from its riders: the player's fields, a computer rider's calls, bad values.
#include <cmath>
#include <functional>
#include <limits>

#include "tests/packages/bike/BikeRig.h"

namespace pm::bike::testing {
namespace {

using BikeInputs = BikeRig;

// NaN fails every ordered comparison, so a range check written as "refuse if below or above" would
// let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The same few seconds of riding for every run below: throttle, a weave, a brake.
BikeInput Script(int step) {
    // The script runs at 120 steps a second: steps 0 to 239 are full throttle, 240 to 719 weave at
    // 0.7 throttle, and from 720 on the bike brakes. The result depends on the step alone, so two
    // runs get identical input.
    const float t = static_cast<float>(step) / 120.0f;
    if (t < 2) return {1, 0, 0};
    if (t < 6) return {0.7f, 0, std::sin(t * 1.5f)};
    return {0, -0.8f, 0.2f};
}
constexpr int kScriptSteps = 8 * 120;

// A computer rider as the vehicle package builds one: a behaviour that owns a bike model and calls it.
class ScriptedRider final : public Behaviour {
public:
    // Keeps a pointer to a body it does not own, so the body must outlive this rider.
    explicit ScriptedRider(Rigidbody& body) : body_(&body) {}
    BikeModel model{"Rider"};

protected:
    void FixedUpdate() override {
        // The input goes in before the step that uses it. The counter moves on afterwards, so the
        // first step rides Script(0), as the player's does.
        model.SetInput(Script(step_++));
        model.Step(*body_, GetEngine().GetTime().DeltaTime());
    }

private:
    Rigidbody* body_;
    int step_ = 0;
};

// The player's bike, its fields written before it steps, as the touch controls do.
struct PlayerRun : BikeWorld {
    BikePhysics* bike = nullptr;
    int step = 0;
    // Optional. It runs after the script has written its fields, so it can overwrite them for that
    // step.
    std::function<void(int step, BikePhysics&)> meddle;
    PlayerRun() {
        Flat(dirt);
        // The hook captures this and uses bike, which is set only further down. That works because
        // no step runs until Frames() is called, but a PlayerRun must not be moved.
        EveryStep([this] {
            const BikeInput in = Script(step);
            bike->accelFwd = in.accelFwd;
            bike->accelBack = in.accelBack;
            bike->steerAmount = in.steerAmount;
            if (meddle) meddle(step, *bike);
            ++step;
        });
        bike = &Bike("Rider", {0, 0, 0});
    }
};

// Rides the same script twice, once through the component's public fields and once through direct
// SetInput() and Step() calls, and expects the two worlds to end up identical.
TEST_F(BikeInputs, OneModelRidesTheSameFromThePlayersFieldsAndFromAComputerRidersCalls) {
    PlayerRun player;
    player.Frames(kScriptSteps / 2);

    BikeWorld computer;
    computer.Flat(computer.dirt);
    Object& o = computer.engine.CreateObject("Rider");
    o.AddComponent<ScriptedRider>(AddBikeBody(o, {}));
    computer.Frames(kScriptSteps / 2);

    // Two bikes that never moved would also have matching checksums, so this proves the comparison
    // means something.
    EXPECT_GT(player.bike->State().speed, 10.0f);  // it rode
    EXPECT_EQ(player.World().Checksum(), computer.World().Checksum());
    EXPECT_TRUE(log.Lines().empty());
}

// Writes eight bad values during a ride. Each must be put back to its last good value and logged
// once, and the ride must end exactly like one that never saw them.
TEST_F(BikeInputs, ABadInputOrSettingIsRefusedWithOneLineAndChangesNothing) {
    struct Case {
        std::function<void(BikePhysics&)> write;
        std::function<float(const BikePhysics&)> read;
        const char* line;
    };
    const Case cases[] = {
        {[](BikePhysics& b) { b.accelFwd = kNaN; }, [](const BikePhysics& b) { return b.accelFwd; },
         "Bike \"Rider\": accelFwd is nan; it must be a finite number. Refused: it stays 1."},
        {[](BikePhysics& b) { b.accelBack = -kInf; }, [](const BikePhysics& b) { return b.accelBack; },
         "Bike \"Rider\": accelBack is -inf; it must be a finite number. Refused: it stays 0."},
        {[](BikePhysics& b) { b.steerAmount = kInf; }, [](const BikePhysics& b) { return b.steerAmount; },
         "Bike \"Rider\": steerAmount is inf; it must be a finite number. Refused: it stays 0."},
        {[](BikePhysics& b) { b.maxTurn = kNaN; }, [](const BikePhysics& b) { return b.maxTurn; },
         "Bike \"Rider\": maxTurn is nan; it must be above 0 and at most 1.5. Refused: it stays 1.3."},
        {[](BikePhysics& b) { b.maxTurn = 2; }, [](const BikePhysics& b) { return b.maxTurn; },
         "Bike \"Rider\": maxTurn is 2; it must be above 0 and at most 1.5. Refused: it stays 1.3."},
        {[](BikePhysics& b) { b.LimitForwardSpeed = kInf; }, [](const BikePhysics& b) { return b.LimitForwardSpeed; },
         "Bike \"Rider\": LimitForwardSpeed is inf; it must be above 0 and at most 400. Refused: it stays 200."},
        {[](BikePhysics& b) { b.LimitForwardSpeed = -180; }, [](const BikePhysics& b) { return b.LimitForwardSpeed; },
         "Bike \"Rider\": LimitForwardSpeed is -180; it must be above 0 and at most 400. Refused: it stays 200."},
        {[](BikePhysics& b) { b.enginePower = kNaN; }, [](const BikePhysics& b) { return b.enginePower; },
         "Bike \"Rider\": enginePower is nan; it must be above 0 and at most 1000. Refused: it stays 90."},
    };
    // Each bad value is written once, a step apart, early in the ride: the throttle is open then.
    PlayerRun meddled;
    meddled.meddle = [&](int step, BikePhysics& bike) {
        // Case 0 is written at step 10 and case 7 at step 17, all within the first two seconds.
        // That is why the refused accelFwd goes back to 1 while the other two inputs go back to 0.
        if (step >= 10 && step < 10 + static_cast<int>(std::size(cases))) cases[step - 10].write(bike);
    };
    std::vector<float> after;
    meddled.EveryStep([&] {
        const int index = meddled.step - 11;  // the bike took the bad value in the step before
        if (index < 0 || index >= static_cast<int>(std::size(cases))) return;
        after.push_back(cases[index].read(*meddled.bike));
    });
    meddled.Frames(kScriptSteps / 2);

    PlayerRun clean;
    clean.Frames(kScriptSteps / 2);

    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.line);
    // Compares the whole list, so an extra, missing or reordered line fails.
    EXPECT_EQ(log.Errors(), expected);
    // Must stop the test on a mismatch, because the loop below uses the same index for kept and
    // cases.
    ASSERT_EQ(after.size(), std::size(cases));
    const float kept[] = {1, 0, 0, 1.3f, 1.3f, 200, 200, 90};
    for (size_t i = 0; i < after.size(); ++i) EXPECT_FLOAT_EQ(after[i], kept[i]) << cases[i].line;
    // Equal checksums show that no bad value reached the motion, not even for the step in which it
    // was written.
    EXPECT_EQ(meddled.World().Checksum(), clean.World().Checksum());
    // The control: the same run with one good change differs.
    PlayerRun changed;
    changed.meddle = [](int step, BikePhysics& bike) {
        // 1.5 is the highest maxTurn allowed, so it must be accepted. Had it been refused, or had
        // the checksum missed such changes, the two runs would match and the check below would
        // fail.
        if (step == 10) bike.maxTurn = 1.5f;
    };
    changed.Frames(kScriptSteps / 2);
    EXPECT_NE(changed.World().Checksum(), clean.World().Checksum());
}

// One bad field rejects the whole set. The constructor then falls back to the defaults, while
// SetSettings() returns false and keeps what the model already had.
TEST_F(BikeInputs, ASettingRefusedAtConstructionLeavesTheDefaultsAndSaysSo) {
    BikeSettings bad;
    bad.wheelbase = kNaN;
    BikeModel model("Odd", bad);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Bike \"Odd\": settings refused: wheelbase is nan; it must be at least 0.3 and at most 5; "
                                "the defaults ride instead"});
    EXPECT_FLOAT_EQ(model.Settings().wheelbase, BikeSettings{}.wheelbase);
    // Clears the constructor's error so that the count below covers SetSettings() alone.
    log.Clear();
    EXPECT_FALSE(model.SetSettings(bad));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FLOAT_EQ(model.Settings().wheelbase, BikeSettings{}.wheelbase);
}

}  // namespace
}  // namespace pm::bike::testing
