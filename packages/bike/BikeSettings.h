#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace pm::bike {

// Everything that makes one bike ride as it does. Lengths in metres and positions in the bike's own
// space: its origin on the ground midway between the tyres' contact points at rest, Y up, Z forward.
// Degrees where a name says so, else radians.
struct BikeSettings {
    // --- what a garage tells apart ---
    // Turning strength: the deepest lean is 28° per unit (1.5 leans 42°, what dirt holds), and with
    // it the tightest turn a speed allows.
    float maxTurn = 1.3f;
    // Top speed in km/h: full throttle reaches it and never passes it while the tyres touch.
    float LimitForwardSpeed = 200.0f;
    // Peak engine power in kW.
    float enginePower = 90.0f;

    // --- chassis, with its rider ---
    float mass = 200.0f;
    glm::vec3 centerOfMass{0.0f, 0.55f, 0.0f};
    glm::vec3 inertia{65.0f, 55.0f, 20.0f};  // about the centre of mass: pitch (X), yaw (Y), roll (Z), kg·m²
    glm::vec3 bodySize{0.45f, 0.8f, 1.9f};   // the collider that meets walls, riders and a fall
    glm::vec3 bodyCenter{0.0f, 0.85f, 0.0f};

    // --- wheels and suspension ---
    float wheelbase = 1.45f;
    float wheelRadius = 0.33f;
    float suspensionTravel = 0.3f;
    float frontFrequency = 1.5f;  // Hz, with the static load on that wheel
    float rearFrequency = 2.0f;
    float dampingRatio = 0.5f;

    // --- steering and lean ---
    float steerLockDegrees = 30.0f;
    float casterDegrees = 24.0f;
    float leanFrequency = 1.6f;  // Hz: how fast the rider takes the lean a turn asks
    float leanDampingRatio = 0.9f;
    float maxLeanTorque = 6000.0f;  // N·m the rider can put into holding the lean
    float steerAssist = 8.0f;       // 1/s: how fast the rider's corrections find the turn rate asked

    // --- tyres ---
    float tyreGrip = 1.0f;            // times the surface's friction
    float corneringStiffness = 14.0f;  // lateral force per unit load per radian of slip
    float brakeDeceleration = 9.0f;   // m/s² at full brake, upright, with grip to spare

    // --- engine and drive ---
    float redlineRpm = 11000.0f;
    float idleRpm = 1500.0f;
    float gearSpread = 3.2f;           // first gear's ratio over top gear's
    float engineBraking = 0.8f;        // m/s² with the throttle shut at the red line
    float reverseSpeed = 10.0f;        // km/h
    float dragArea = 0.3f;             // m²: drag coefficient times frontal area, in air of 1.2 kg/m³
    float rollingResistance = 0.015f;  // times the load
    float downforce = 0.25f;           // share of the weight at 200 km/h, both wheels down

    // --- air and falls ---
    float airRollDamping = 8.0f;    // 1/s: how fast a roll in the air dies out
    float airPitchDamping = 2.0f;   // 1/s
    float airUpright = 12.0f;       // 1/s²: the turn toward the ground's slope below
    float fallDegrees = 55.0f;      // tilted from the ground's normal past this...
    float fallSeconds = 0.3f;       // ...for this long is a fall
    // More km/h of speed along the bike's own length lost within one step is a hit that throws the
    // rider off: a wall, a prop or a bike met head on. Brakes take under 1 km/h a step and a landing's
    // blow is across the bike, so only a collision gets near it; a graze takes a fraction.
    float hitFallSpeed = 40.0f;

    // Which layers the wheels touch.
    LayerMask groundLayers = kAllLayers;

    float MaxLean() const;
    // The first setting that cannot ride, as "NAME is VALUE; it must be ...", or nothing.
    std::optional<std::string> Problem() const;
};

// What the range checks of the three garage settings say, for the refusal of one value.
std::optional<std::string> MaxTurnProblem(float maxTurn);
std::optional<std::string> SpeedLimitProblem(float kmh);
std::optional<std::string> EnginePowerProblem(float kw);

}  // namespace pm::bike
