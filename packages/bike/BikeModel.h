#pragma once
#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "packages/bike/BikeMath.h"
#include "packages/bike/BikeSettings.h"

namespace pm {
class Object;
class PhysicsWorld;
class Rigidbody;
}  // namespace pm

namespace pm::bike {

// What a rider asks of the bike: the player's touch controls, a computer rider and a replay all write
// these same three values.
struct BikeInput {
    float accelFwd = 0.0f;     // throttle, 0..1
    float accelBack = 0.0f;    // brake while rolling forward, reverse once stopped: 0..-1
    float steerAmount = 0.0f;  // -1 full left .. 1 full right
};

// One wheel as the last step found it.
struct WheelState {
    bool contact = false;
    float compression = 0.0f;  // share of the travel, 0 fully extended .. 1 at the stop (more past it)
    glm::vec3 hub{0.0f};       // where the suspension holds the hub, in the bike's own space: draw the wheel here
    float load = 0.0f;         // N pressing the tyre on the ground
    float grip = 0.0f;         // μ of the surface under it (times the tyre's grip)
    const PhysicsMaterial* surface = nullptr;  // what it rides on; valid while that collider lives
    glm::vec3 contactPoint{0.0f};
    glm::vec3 contactNormal{0, 1, 0};
    float spin = 0.0f;       // rad/s, forward positive
    float spinAngle = 0.0f;  // rad, 0..2π, for drawing the wheel turn
    float slipRatio = 0.0f;  // (rim speed - ground speed) / ground speed: the drive spinning it (brakes never lock)
    float slipAngle = 0.0f;  // rad between where the tyre points and where its patch goes
    float slipSpeed = 0.0f;  // m/s of the patch sliding over the ground: dust, skid sound, marks
};

// What animation, sound and effects read after each step.
struct BikeState {
    float speed = 0.0f;         // km/h, the size of the velocity
    float forwardSpeed = 0.0f;  // m/s along the bike's heading, negative backing up
    float engineRpm = 0.0f;
    int gear = 1;
    float throttle = 0.0f;  // the throttle the engine got (0 while control is off)
    float brake = 0.0f;     // 0..1
    float steerAngle = 0.0f;  // rad at the front wheel
    float lean = 0.0f;        // rad from the ground's normal, + to the right
    float targetLean = 0.0f;
    bool grounded = false;     // a wheel touches
    float airborneTime = 0.0f;  // s since a wheel last touched; 0 on the ground
    bool fallen = false;        // tilted past the fall angle long enough, or a hard hit; lies on its body until Reset
    bool fallenByHit = false;   // the fall was a hard hit (BikeSettings::hitFallSpeed)
    glm::vec3 velocityBeforeHit{0.0f};  // m/s the chassis had the step before that hit: what its rider keeps
    int falls = 0;              // falls so far: a race that polls sees each one
    std::array<WheelState, 2> wheels;  // front, rear
};

// The motorbike: a chassis body carried by two cast wheels with suspension; tyre forces inside a
// friction circle per surface; an engine with a torque curve and an automatic gearbox; brakes that
// lose grip with the lean; a rider who leans into the turn the steering asks; steering capped by
// speed; in the air, roll and pitch calmed and a turn toward the slope below; a gentle down-force on
// the ground. It owns no object: whoever owns it (the player's bike component, a computer rider's
// controller) gives it the chassis body each fixed step, before the physics step.
//
// Inputs and the three garage settings are checked as they are given: a value that is not finite or
// out of range is refused with one error line naming the bike, and nothing changes.
class BikeModel {
public:
    static constexpr int kFront = 0, kRear = 1;

    explicit BikeModel(std::string name, BikeSettings settings = {});
    BikeModel(const BikeModel&) = delete;
    BikeModel& operator=(const BikeModel&) = delete;

    const std::string& Name() const { return name_; }
    // The name its log lines give (its object's, once it has one).
    void SetName(std::string name) { name_ = std::move(name); }
    const BikeSettings& Settings() const { return settings_; }
    // Refused whole (one error line) when any value cannot ride.
    bool SetSettings(const BikeSettings& settings);
    bool SetMaxTurn(float maxTurn);
    bool SetLimitForwardSpeed(float kmh);
    bool SetEnginePower(float kw);

    const BikeInput& Input() const { return input_; }
    bool SetInput(const BikeInput& input);
    bool SetAccelFwd(float value);
    bool SetAccelBack(float value);
    bool SetSteerAmount(float value);
    // Off: the bike stops obeying its inputs and coasts straight, its rider still balancing it.
    bool ActiveControl() const { return activeControl_; }
    void SetActiveControl(bool on) { activeControl_ = on; }

    // One fixed step of `dt` seconds: reads the chassis and the ground under it and puts the step's
    // forces on the chassis (and on a body it rides on). Does nothing while the body is outside a world.
    void Step(Rigidbody& chassis, float dt);
    const BikeState& State() const { return state_; }

    // Puts the bike at a pose, at rest, its state as new but its count of falls (a fall, a computer
    // rider stuck, a restart). The pose takes effect at the next physics step.
    void Reset(Rigidbody& chassis, glm::vec3 position, glm::quat rotation);
    // Stops the chassis dead where it is (a rider halted past the finish): a stop by hand, not a hit.
    void Halt(Rigidbody& chassis);

private:
    struct Contact;
    struct Frame;
    struct Demand;
    struct Push;
    void Derive();
    // A wheel's hub at rest, in the bike's own space.
    glm::vec3 HubAtRest(int wheel) const;
    bool Refuse(const std::string& problem, float kept) const;
    // The parts of a step, in order: read the body and the ground; the bars' angle (and the lean the
    // rider asks); what the engine and brakes ask; the tyres' forces; air, down-force and the
    // rider's balance; what the state reports.
    Frame Sense(const Rigidbody& chassis, PhysicsWorld& world) const;
    float Steer(const Frame& f, float steerAmount, float dt);
    void Ask(const Frame& f, const BikeInput& input, Demand& d) const;
    void Tyres(Rigidbody& chassis, const Frame& f, const Demand& d, float dt, Push& push);
    void Balance(const Frame& f, Push& push) const;
    void Account(const Frame& f, const BikeInput& input, const Demand& d, float dt);

    std::string name_;
    BikeSettings settings_;
    BikeInput input_;
    bool activeControl_ = true;
    BikeState state_;
    float tiltTime_ = 0.0f;   // s spent tilted past the fall angle
    std::optional<glm::vec3> lastVelocity_;  // the chassis' velocity as the last step read it; none after a Reset
    float steerTrim_ = 0.0f;   // rad the rider holds the bars off the angle the lean asks
    float targetLean_ = 0.0f;  // rad: the lean asked, moving at a rider's pace

    // Derived from the settings.
    std::array<float, 2> sprungMass_{}, springRate_{}, damperRate_{}, sag_{};
    Gearbox gearbox_;
    float peakTorque_ = 0.0f;
};

// Gives an object the chassis of a bike of these settings: a rigid body (mass, centre of mass,
// inertia, continuous collision), its body collider and a sphere at each wheel's hub. The object's
// origin is the ground point between the wheels at rest. For scene builders, player and computer
// riders alike.
Rigidbody& AddBikeBody(Object& object, const BikeSettings& settings);

}  // namespace pm::bike
