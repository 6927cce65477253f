#pragma once

namespace pm::game {

// The layers of a race track's objects. Wheel casts and cameras look for the ground on
// kTrackGroundLayer; the gates and fail zones are triggers on kTrackGateLayer, which casts skip (they
// never hit triggers) and which only rigid bodies (the riders) set off.
inline constexpr int kTrackGroundLayer = 8;
inline constexpr int kTrackGateLayer = 9;
inline constexpr int kTrackSceneryLayer = 10;  // barriers, props and the start arch: solid, but not ground
// A thrown rider's capsules: they meet the track and its scenery, not the bikes, each other or the gates.
inline constexpr int kRiderRagdollLayer = 11;

}  // namespace pm::game
