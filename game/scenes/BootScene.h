#pragma once

namespace pm {
class Engine;
class Settings;
}  // namespace pm

namespace pm::game {

class AppOpenAdController;
class GDPRScript;
class MobAdsNetwork;

// The first scene: the ad orchestrator with its consent controller (both survive every load), and
// the quality choice.
void BuildBoot(Engine& engine);

// The fields the settings give: the orchestrator's ad units, placements, game id, banners...; the
// stand-alone app-open ad's unit; the stand-alone consent flow's test device. A scene that places
// one of these applies its settings with it.
void ApplyAdSettings(MobAdsNetwork& network, const Settings& settings);
void ApplyAdSettings(AppOpenAdController& controller, const Settings& settings);
void ApplyAdSettings(GDPRScript& consent, const Settings& settings);

}  // namespace pm::game
