// The bike on flat ground: speed, brakes, turns, landings and falls.
#include <cmath>

#include "tests/packages/bike/BikeRig.h"

namespace pm::bike::testing {
namespace {

using BikeRide = BikeRig;

// Settings give speeds in km/h, while body velocities and State().forwardSpeed are in m/s and need
// this factor. State().speed is compared with km/h values as it stands.
constexpr float kKmh = 3.6f;

// Takes over only what sets the garage bikes apart; all other settings keep their defaults.
BikeSettings Garage(const GarageBike& g) {
    BikeSettings s;
    s.maxTurn = g.maxTurn;
    s.LimitForwardSpeed = g.LimitForwardSpeed;
    return s;
}

// The cosine of the angle between the bike's up axis and the vertical: 1 upright, 0 on its side,
// negative upside down. A bound of 0.99 allows about 8 degrees.
float Up(BikePhysics& bike) {
    return (BikeWorld::Body(bike).Rotation() * glm::vec3(0, 1, 0)).y;
}

TEST_F(BikeRide, FullThrottleReachesEachBikesSpeedLimitAndNeverPassesIt) {
    Flat(dirt);
    std::vector<BikePhysics*> bikes;
    // The bikes ride side by side in lanes 20 m apart. Even 220 km/h for the whole 20 s takes 1222
    // m, and 1900 m of road lie ahead.
    for (const GarageBike& g : kGarage) bikes.push_back(&Bike("Bike", {g.number * 20.0f, 0, -900}, {}, Garage(g)));
    std::vector<float> fastest(bikes.size(), 0.0f), reached(bikes.size(), -1.0f);
    float t = 0;
    // Looking at every physics step catches a short overshoot that a check at the end would miss.
    // The probe is made after the bikes, so it reads the state they have just reached.
    EveryStep([&] {
        t += kDt;
        for (size_t i = 0; i < bikes.size(); ++i) {
            const BikeState& s = bikes[i]->State();
            fastest[i] = std::max(fastest[i], s.forwardSpeed * kKmh);
            EXPECT_LE(s.speed, kGarage[i].LimitForwardSpeed + 0.05f) << "bike " << kGarage[i].number << " at " << t << " s";
            // -1 marks a limit not reached yet, so only the first time is kept.
            if (reached[i] < 0 && s.forwardSpeed * kKmh >= kGarage[i].LimitForwardSpeed - 0.5f) reached[i] = t;
        }
    });
    for (BikePhysics* b : bikes) b->accelFwd = 1;
    Seconds(20);
    for (size_t i = 0; i < bikes.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "bike " << kGarage[i].number);
        const BikeState& s = bikes[i]->State();
        EXPECT_LE(fastest[i], kGarage[i].LimitForwardSpeed);
        EXPECT_GE(s.forwardSpeed * kKmh, kGarage[i].LimitForwardSpeed - 0.5f);
        EXPECT_GT(reached[i], 0.0f);
        EXPECT_LT(reached[i], 12.0f);
        // What sound and drawing read: top gear near the red line, the wheels rolling with the road.
        EXPECT_EQ(s.gear, Gearbox::kGears);
        // Top gear is laid out so that the speed limit comes at 0.9 of the red line.
        EXPECT_NEAR(s.engineRpm, 0.9f * bikes[i]->Model().Settings().redlineRpm, 100.0f);
        for (const WheelState& w : s.wheels) {
            EXPECT_NEAR(w.spin * 0.33f, s.forwardSpeed, 0.05f);
            // The hub sits where the suspension holds it: a tyre's radius above the road.
            const glm::vec3 hub = BikeWorld::Body(*bikes[i]).GetTransform().TransformPoint(w.hub);
            EXPECT_NEAR(hub.y, 0.33f, 0.01f);
        }
        // The down-force at speed: a quarter of the weight at 200 km/h, growing with the square.
        const float share = s.forwardSpeed * kKmh / 200;
        // For 200 kg at 180 km/h: share 0.9, so 1962 N · (1 + 0.25 · 0.81) = 2359 N on both wheels
        // together.
        EXPECT_NEAR(s.wheels[0].load + s.wheels[1].load, 200 * 9.81f * (1 + 0.25f * share * share), 30.0f);
        EXPECT_FALSE(s.fallen);
    }
    // Faster bikes take longer to reach their limit; equal limits, equal times.
    EXPECT_LT(reached[0], reached[1]);
    EXPECT_LT(reached[1], reached[2]);
    // Bikes 3 and 4 differ only in maxTurn, which must not matter on a straight.
    EXPECT_FLOAT_EQ(reached[2], reached[3]);
}

TEST_F(BikeRide, BrakingFrom100KmhStopsStraightWithinTheDistanceTheSurfaceAllows) {
    struct Case {
        std::shared_ptr<const PhysicsMaterial> surface;
        float minMetres, maxMetres;
    };
    // v² / 2a with the tyres' most (9 m/s² on dirt, 0.5 g on snow, 0.2 g on ice) and what the air,
    // the engine and the rolling add: 39.7 m, 71.2 m and 164 m as measured.
    const Case cases[] = {{dirt, 37, 43}, {snow, 65, 79}, {ice, 145, 197}};
    float x = -600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surface->name);
        // Each surface gets its own square of 400 m, with centres 600 m apart, so that no two
        // overlap.
        Flat(c.surface, {x, 0, 0}, 400);
        // x already points at the next square from here on, which is why the bike is placed at x -
        // 600.
        x += 600;
        BikePhysics& bike = Bike("Bike", {x - 600, 0, -180});
        // The suspension settles first, so that its bounce does not disturb the braking.
        Seconds(0.5f);
        Body(bike).SetVelocity({0, 0, 100 / kKmh});
        bike.accelBack = -1;
        // The state is only refreshed by a step, so one frame has to pass before the speed just
        // set can be read from it.
        Frames(1);
        const glm::vec3 start = Body(bike).Position();
        EXPECT_NEAR(bike.State().forwardSpeed * kKmh, 100, 0.5f);
        int steps = 0;
        // The loop must end as the bike comes to rest, because a brake held any longer makes it
        // back up. A frame is two physics steps, so the count gives up after 30 s; ice needs about
        // 12.
        while (bike.State().forwardSpeed > 0.05f && steps < 120 * 30) {
            Frames(1);
            steps += 2;
        }
        const glm::vec3 stop = Body(bike).Position();
        EXPECT_GT(stop.z - start.z, c.minMetres);
        EXPECT_LT(stop.z - start.z, c.maxMetres);
        EXPECT_LT(std::abs(stop.x - start.x), 0.2f);
        EXPECT_FALSE(bike.State().fallen);
        EXPECT_GT(Up(bike), 0.99f);
    }
}

TEST_F(BikeRide, BrakesLoseGripAsTheLeanGrows) {
    Flat(dirt, glm::vec3(0), 3000);
    // Upright, then at full lean in a turn: the same full brake from 100 km/h.
    std::vector<float> seconds;
    for (float steer : {0.0f, 1.0f}) {
        BikePhysics& bike = Bike("Bike", {0, 0, -1200});
        bike.steerAmount = steer;
        Body(bike).SetVelocity({0, 0, 100 / kKmh});
        const float hold = 100 / kKmh;
        // The turn costs speed, so the throttle makes up for it and both runs start braking from
        // 100 km/h.
        StepProbe& probe = EveryStep([&] { bike.accelFwd = std::clamp((hold - bike.State().forwardSpeed) * 0.5f, 0.0f, 1.0f); });
        Seconds(3);
        // The probe would open the throttle again in every step of the braking, so it has to go
        // before accelFwd is cleared.
        engine.DestroyImmediate(probe.GetObject());
        // Read before the brake is pulled, since the lean shrinks as the bike slows.
        const float lean = bike.State().lean;
        bike.accelFwd = 0;
        bike.accelBack = -1;
        int frames = 0;
        while (bike.State().forwardSpeed > 60 / kKmh && frames < 600) {
            Frames(1);
            ++frames;
        }
        seconds.push_back(frames / 60.0f);
        // Without steer there is no lean; full steer gives 28 · 1.3 = 36.4 degrees.
        EXPECT_NEAR(std::abs(lean), steer * glm::radians(28.0f * 1.3f), glm::radians(0.5f));
        EXPECT_FALSE(bike.State().fallen);
        engine.DestroyImmediate(bike.GetObject());
    }
    // From 100 to 60 km/h: about 1.2 s upright at 9 m/s²; leaned 36°, (1 - sin 36°)² = 0.17 of it at
    // first, more as the slowing bike stands up.
    EXPECT_LT(seconds[0], 1.4f);
    EXPECT_GT(seconds[1], 2.0f * seconds[0]);
}

// Holds a speed with the throttle, as a rider would, and steers.
struct TurnProbe {
    BikePhysics* bike;
    float speed;  // m/s
    // Full throttle from 2 m/s below the wanted speed, half at 1 m/s below, none at or above it.
    // It never brakes, so a bike that is too fast just coasts down.
    void Step() const { bike->accelFwd = std::clamp((speed - bike->State().forwardSpeed) * 0.5f, 0.0f, 1.0f); }
};

// The radius of the circle through three points of the path, seen from above.
float RadiusThrough(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec2 p(a.x, a.z), q(b.x, b.z), r(c.x, c.z);
    const float ab = glm::length(q - p), bc = glm::length(r - q), ca = glm::length(p - r);
    // The radius is the product of the sides over four times the area. For (1,0), (0,1) and (-1,0)
    // the product is 4 and twiceArea is 2, so 4 / (2 · 2) = 1. Three points on a straight line
    // have no area and no finite radius.
    const float twiceArea = std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    return ab * bc * ca / (2.0f * twiceArea);
}

TEST_F(BikeRide, SteeringAtSpeedLeansIntoTheTurnAndHoldsTheRadiusTheLeanGives) {
    struct Case {
        float steer, speed;  // m/s
    };
    const Case cases[] = {{0.5f, 100 / kKmh}, {-0.5f, 100 / kKmh}, {1.0f, 60 / kKmh}, {-1.0f, 150 / kKmh}, {0.3f, 180 / kKmh}};
    Flat(dirt, glm::vec3(0), 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "steer " << c.steer << " at " << c.speed * kKmh << " km/h");
        BikePhysics& bike = Bike("Bike", {0, 0, -1200});
        // The probe's function keeps a reference to this local, so the probe must be gone before
        // the next pass.
        TurnProbe hold{&bike, c.speed};
        StepProbe& probe = EveryStep([&] { hold.Step(); });
        Body(bike).SetVelocity({0, 0, c.speed});
        Seconds(0.5f);
        bike.steerAmount = c.steer;
        // The lean needs time to build up and settle; measured sooner, the path would still be
        // tightening and would fit no single circle.
        Seconds(3);
        const glm::vec3 a = Body(bike).Position();
        float leanSum = 0, speedSum = 0;
        int samples = 0;
        // One second of averages evens out small swings of the lean. It also sets b one second
        // after a, and end follows a second later, so the three points are spread evenly along the
        // arc.
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            leanSum += bike.State().lean;
            speedSum += bike.State().forwardSpeed;
            ++samples;
        }
        const glm::vec3 b = Body(bike).Position();
        Seconds(1);
        const glm::vec3 end = Body(bike).Position();
        const float lean = leanSum / samples, speed = speedSum / samples;
        const float radius = RadiusThrough(a, b, end);
        // Into the turn: a right steer leans right and heads toward +X.
        EXPECT_GT(lean * c.steer, 0.0f);
        EXPECT_GT((b.x - a.x) * c.steer, 0.0f);
        // The lean balances the turn it rides: tan λ = v² / (g·r).
        EXPECT_NEAR(std::tan(std::abs(lean)) * 9.81f * radius / (speed * speed), 1.0f, 0.05f);
        // The lean has arrived at what the controller aims for and no longer trails behind it.
        EXPECT_NEAR(bike.State().targetLean, lean, glm::radians(1.0f));
        EXPECT_FALSE(bike.State().fallen);
        // The probe still points at the bike after this line. That holds only because no step runs
        // before the probe is destroyed too.
        engine.DestroyImmediate(bike.GetObject());
        engine.DestroyImmediate(probe.GetObject());
    }
}

TEST_F(BikeRide, TheFourBikesTurnAsTheirMaxTurnAllows) {
    Flat(dirt, glm::vec3(0), 3000);
    std::vector<float> radius;
    for (const GarageBike& g : kGarage) {
        SCOPED_TRACE(::testing::Message() << "bike " << g.number);
        BikePhysics& bike = Bike("Bike", {0, 0, -1200}, {}, Garage(g));
        TurnProbe hold{&bike, 100 / kKmh};
        StepProbe& probe = EveryStep([&] { hold.Step(); });
        Body(bike).SetVelocity({0, 0, hold.speed});
        // The steer is on from the first step, so the 3 s cover both the lean building up and its
        // settling.
        bike.steerAmount = 1;
        Seconds(3);
        const glm::vec3 a = Body(bike).Position();
        Seconds(1);
        const glm::vec3 b = Body(bike).Position();
        Seconds(1);
        radius.push_back(RadiusThrough(a, b, Body(bike).Position()));
        // Full steer at speed is the deepest lean: maxTurn × 28°.
        EXPECT_NEAR(std::abs(bike.State().lean), glm::radians(28.0f * g.maxTurn), glm::radians(0.5f));
        const float v = bike.State().forwardSpeed;
        // From tan λ = v² / (g·r): at 100 km/h bike 1 needs about 132 m and bike 4 about 87 m.
        EXPECT_NEAR(radius.back(), v * v / (9.81f * std::tan(glm::radians(28.0f * g.maxTurn))), 0.05f * radius.back());
        engine.DestroyImmediate(bike.GetObject());
        engine.DestroyImmediate(probe.GetObject());
    }
    // Bike 1 (30.8°) needs 50 % more room than bike 4 (42°); bikes 3 and 4 share a top speed, not a turn.
    EXPECT_GT(radius[0], radius[1]);
    EXPECT_GT(radius[1], radius[2]);
    // In theory bike 3 needs 10 % more than bike 4 (tan 42° / tan 39.2°), so the bound of 8 %
    // leaves little room for error.
    EXPECT_GT(radius[2], radius[3] * 1.08f);
    EXPECT_GT(radius[0], radius[3] * 1.45f);
}

TEST_F(BikeRide, OnSnowAndIceTheLeanStopsAtWhatTheSurfaceHolds) {
    struct Case {
        std::shared_ptr<const PhysicsMaterial> surface;
        float mu;
    };
    for (const Case& c : {Case{snow, 0.5f}, Case{ice, 0.2f}}) {
        SCOPED_TRACE(c.surface->name);
        // Both surfaces are laid in the same place, so this ground is destroyed at the end of the
        // pass; otherwise the bike on ice would also touch the snow.
        Object& ground = Flat(c.surface, glm::vec3(0), 3000);
        BikePhysics& bike = Bike("Bike", {0, 0, -1200});
        TurnProbe hold{&bike, 60 / kKmh};
        float slip = 0;
        StepProbe& probe = EveryStep([&] {
            hold.Step();
            // The worst angle of either wheel over the whole ride, including the moments when the
            // bike tips into the turn.
            for (const WheelState& w : bike.State().wheels) slip = std::max(slip, std::abs(w.slipAngle));
        });
        Body(bike).SetVelocity({0, 0, hold.speed});
        bike.steerAmount = 1;
        Seconds(3);
        const glm::vec3 a = Body(bike).Position();
        Seconds(1);
        const glm::vec3 b = Body(bike).Position();
        Seconds(1);
        const float radius = RadiusThrough(a, b, Body(bike).Position());
        const float v = bike.State().forwardSpeed;
        // Full steer asks for 36.4 degrees, but snow allows atan(0.45) = 24.2 and ice atan(0.18) =
        // 10.2.
        EXPECT_NEAR(std::abs(bike.State().lean), std::atan(0.9f * c.mu), glm::radians(0.5f));
        // The tyres hold the turn the lean rides: a = 0.9·μ·g, without sliding away.
        EXPECT_NEAR(v * v / radius, 0.9f * c.mu * 9.81f, 0.1f * c.mu * 9.81f);
        EXPECT_LT(slip, glm::radians(3.0f));
        EXPECT_FALSE(bike.State().fallen);
        engine.DestroyImmediate(bike.GetObject());
        engine.DestroyImmediate(probe.GetObject());
        engine.DestroyImmediate(ground);
    }
}

TEST_F(BikeRide, ADropFromThreeMetresLandsOnTheWheels) {
    struct Case {
        const char* name;
        glm::vec3 euler;
    };
    const Case cases[] = {{"level", {0, 0, 0}}, {"nose down and rolled", {20, 0, 25}}, {"nose up and rolled", {-20, 90, -30}}};
    float x = 0;
    Flat(dirt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // x grows by 10 m before it is used, so each bike lands on a spot of its own.
        BikePhysics& bike = Bike("Bike", {x += 10, 3, 0}, c.euler);
        float airborne = 0, compression = 0, upAtTouchdown = 0;
        bool fell = false, leftGround = false;
        StepProbe& probe = EveryStep([&] {
            // Overwritten in each step of the long fall, so the value from just before touchdown
            // remains. Hops shorter than half a second after the landing do not change it.
            if (bike.State().airborneTime > 0.5f) upAtTouchdown = Up(bike);  // the last one in the air
            airborne = std::max(airborne, bike.State().airborneTime);
            for (const WheelState& w : bike.State().wheels) compression = std::max(compression, w.compression);
            fell = fell || bike.State().fallen;
            leftGround = leftGround || !bike.grounded;
        });
        // The fall takes about 0.8 s; the rest is for the bike to come to rest on its suspension.
        Seconds(3);
        EXPECT_TRUE(leftGround);
        EXPECT_FALSE(fell);
        EXPECT_NEAR(airborne, 0.78f, 0.08f);  // √(2·3 m / g)
        EXPECT_GT(compression, 0.7f);         // the suspension took the landing
        EXPECT_GT(upAtTouchdown, 0.978f);     // turned upright in the air: within 12° of up from 36°
        EXPECT_TRUE(bike.grounded);
        EXPECT_TRUE(bike.State().wheels[0].contact && bike.State().wheels[1].contact);
        EXPECT_GT(Up(bike), 0.995f);
        EXPECT_LT(bike.State().speed, 0.5f);
        engine.DestroyImmediate(bike.GetObject());
        engine.DestroyImmediate(probe.GetObject());
    }
}

TEST_F(BikeRide, InTheAirTheRearWheelRevsWithTheThrottle) {
    Flat(dirt);
    BikePhysics& bike = Bike("Bike", {0, 3, 0});
    bike.accelFwd = 1;
    // The fall from 3 m lasts 0.78 s, so the bike is still in the air here and also after the
    // further 0.1 s below.
    Seconds(0.6f);
    ASSERT_FALSE(bike.grounded);
    // 50 rad/s is a rim speed of 16.5 m/s, which only a wheel free of the road can have here. The
    // front wheel has no drive and must not turn at all.
    EXPECT_GT(bike.State().wheels[BikeModel::kRear].spin, 50.0f);
    EXPECT_EQ(bike.State().wheels[BikeModel::kFront].spin, 0.0f);
    EXPECT_GT(bike.State().engineRpm, 0.5f * bike.Model().Settings().redlineRpm);
    bike.accelFwd = 0;
    Seconds(0.1f);
    EXPECT_LT(bike.State().wheels[BikeModel::kRear].spin, 60.0f);  // let go, it slows
}

TEST_F(BikeRide, AFallIsReportedOnceAndAResetPutsTheBikeBackOnItsWheels) {
    struct Case {
        const char* name;
        glm::vec3 position, euler;
    };
    const Case cases[] = {{"on its side", {0, 0.5f, 0}, {0, 0, 85}}, {"upside down from 3 m", {10, 3, 0}, {0, 0, 180}}};
    Flat(dirt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BikePhysics& bike = Bike("Bike", c.position, c.euler);
        Seconds(2);
        EXPECT_TRUE(bike.State().fallen);
        // The bike goes on lying there in every step, but the fall counts only when it begins.
        EXPECT_EQ(bike.State().falls, 1);
        bike.accelFwd = 1;
        Seconds(2);
        EXPECT_TRUE(bike.State().fallen);
        EXPECT_EQ(bike.State().falls, 1);
        EXPECT_LT(bike.State().speed, 2.0f);  // lying down it does not ride

        // The factor (1, 0, 1) puts the start point down on the road, and the quaternion, with w
        // first, means no rotation.
        bike.Model().Reset(Body(bike), c.position * glm::vec3(1, 0, 1), glm::quat(1, 0, 0, 0));
        // Reset clears the fall at once, without a step, but keeps the count of falls.
        EXPECT_FALSE(bike.State().fallen);
        EXPECT_EQ(bike.State().falls, 1);
        Seconds(2);
        EXPECT_FALSE(bike.State().fallen);
        EXPECT_GT(Up(bike), 0.99f);
        // The throttle is still open from before the reset, so the bike rides off by itself; the
        // bound is in km/h.
        EXPECT_GT(bike.State().speed, 30.0f);
        engine.DestroyImmediate(bike.GetObject());
    }
}

TEST_F(BikeRide, AHardHitHeadOnThrowsTheRiderAndAGrazeASlowBumpOrALandingDoNot) {
    struct Case {
        const char* name;
        float kmh;
        float yawDegrees;  // of the ride, from straight at the wall
        float height;      // m the bike starts above the road
        bool thrown;
    };
    // What counts is the speed into the wall: 50 km/h at 15 degrees still closes at 48, while 90
    // km/h at 80 degrees closes at only 16, less than the 25 km/h bump that the rider survives.
    const Case cases[] = {
        {"into the wall at 70 km/h", 70, 0, 0, true},
        {"into the wall at 50 km/h, a little askew", 50, 15, 0, true},
        {"a bump into the wall at 25 km/h", 25, 0, 0, false},
        {"a graze along the wall at 90 km/h", 90, 80, 0, false},
        {"a landing from 3 m at 90 km/h", 90, 180, 3, false},
        {"a landing from 4 m at 100 km/h on a 15 degree climb", 100, 180, 4, false},
    };
    Flat(dirt);
    Object& wall = engine.CreateObject("Wall");
    // The box is 1 m deep around z = 0.5, so its face lies at z = 0.
    wall.GetTransform().SetPosition({0, 1.5f, 0.5f});
    wall.AddComponent<BoxCollider>(glm::vec3(200, 3, 1));
    // A climb out of the ground 20 m along the last ride, beside the others' lane.
    Object& climb = engine.CreateObject("Climb");
    climb.GetTransform().SetPosition({300, 0, -22.5f});
    climb.GetTransform().SetEulerAngles({15, 0, 0});
    climb.AddComponent<BoxCollider>(glm::vec3(20, 1, 120));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 2.5 m short of the wall's face, riding at it (the landings ride away from it).
        const float yaw = glm::radians(c.yawDegrees);
        // Yaw 0 points along +Z at the wall, and 180 along -Z away from it.
        const glm::vec3 heading(std::sin(yaw), 0, std::cos(yaw));
        // Only the 4 m drop is higher than 3, so it alone gets the lane with the climb, well past
        // the wall's end at x = 100.
        const float lane = c.height > 3 ? 300.0f : 0.0f;
        BikePhysics& bike = Bike("Bike", {lane, c.height, -2.5f}, {0, c.yawDegrees, 0});
        const glm::vec3 velocity = heading * (c.kmh / kKmh);
        Body(bike).SetVelocity(velocity);
        bike.accelFwd = 0.3f;
        Seconds(1.5f);
        EXPECT_EQ(bike.State().fallen, c.thrown);
        EXPECT_EQ(bike.State().fallenByHit, c.thrown);
        EXPECT_EQ(bike.State().falls, c.thrown ? 1 : 0);
        // By now the body has lost its speed to the wall, so the state must have kept the velocity
        // from before the impact. Its part along the ride is checked, in km/h.
        if (c.thrown) EXPECT_GT(glm::dot(bike.State().velocityBeforeHit, heading) * kKmh, 40.0f);
        engine.DestroyImmediate(bike.GetObject());
    }
}

TEST_F(BikeRide, AResetPutsARidingBikeAtRestWithNothingOfItsRideLeft) {
    Flat(dirt, glm::vec3(0), 3000);
    BikePhysics& bike = Bike("Bike", {0, 0, -1200});
    Body(bike).SetVelocity({0, 0, 100 / kKmh});
    bike.accelFwd = 0.6f;
    bike.steerAmount = 1;
    Seconds(2);
    // Without a deep lean the reset would have nothing to clear, and the checks after it would
    // prove nothing.
    ASSERT_GT(std::abs(bike.State().lean), glm::radians(20.0f));
    bike.Model().Reset(Body(bike), {50, 0, 50}, glm::quat(1, 0, 0, 0));
    // Reset leaves the rider's inputs alone, so they are cleared by hand; otherwise the bike would
    // ride off again.
    bike.accelFwd = 0;
    bike.steerAmount = 0;
    Frames(1);
    // The vertical part is left out, as the bike may still be sinking onto its suspension.
    EXPECT_LT(glm::length(Body(bike).Velocity() * glm::vec3(1, 0, 1)), 0.01f);
    EXPECT_LT(glm::length(Body(bike).AngularVelocity()), 0.01f);
    // Anything left over, such as wheel spin or a wanted lean, would move or tip the bike within
    // this second.
    Seconds(1);
    EXPECT_LT(glm::length(Body(bike).Position() - glm::vec3(50, 0, 50)), 0.02f);
    EXPECT_GT(Up(bike), 0.9999f);
}

TEST_F(BikeRide, WithControlOffTheBikeCoastsStraightWhateverItsInputs) {
    Flat(dirt);
    BikePhysics& bike = Bike("Bike", {0, 0, -900});
    bike.accelFwd = 1;
    Seconds(3);
    const float before = bike.State().speed;
    bike.activeControl = false;
    // The throttle is still fully open and full steer is added, so both inputs have to be ignored.
    bike.steerAmount = 1;
    Seconds(2);
    EXPECT_LT(bike.State().speed, before);
    EXPECT_EQ(bike.State().throttle, 0.0f);
    EXPECT_LT(std::abs(bike.State().lean), glm::radians(0.5f));
    EXPECT_LT(std::abs(Body(bike).Position().x), 0.1f);
    bike.activeControl = true;
    // The steer is cleared while accelFwd stays at 1: once control returns, the bike must pull
    // away again without any new input.
    bike.steerAmount = 0;
    const float coasted = bike.State().speed;
    Seconds(1);
    EXPECT_GT(bike.State().speed, coasted + 10);
}

TEST_F(BikeRide, BackingUpOnceStoppedIsCappedAtTheReverseSpeed) {
    Flat(dirt);
    BikePhysics& bike = Bike("Bike", {0, 0, 0});
    Seconds(0.5f);
    bike.accelBack = -1;
    Seconds(4);
    EXPECT_LT(bike.State().forwardSpeed, -2.0f);
    // reverseSpeed is a positive number of km/h while backing up makes forwardSpeed negative,
    // hence the minus sign and the lower bound.
    EXPECT_GE(bike.State().forwardSpeed * kKmh, -bike.Model().Settings().reverseSpeed - 0.05f);
    bike.accelBack = 0;
    Seconds(1);
    EXPECT_LT(std::abs(bike.State().forwardSpeed), 0.05f);  // let go, the rider brakes and holds it still
}

}  // namespace
}  // namespace pm::bike::testing
