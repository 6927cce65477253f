#pragma once

namespace pm {
class Engine;
class Settings;
}  // namespace pm

namespace pm::game {

class MobAdsNetwork;

// The first scene: the ad orchestrator with its consent controller (both survive every load), and
// the quality choice.
void BuildBoot(Engine& engine);

// The orchestrator's fields the settings give (ad units, placements, game id, banners, ...).
void ApplyAdSettings(MobAdsNetwork& network, const Settings& settings);

}  // namespace pm::game
