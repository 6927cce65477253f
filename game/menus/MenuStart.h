#pragma once
#include <string_view>

namespace pm {
class AudioSource;
class Behaviour;
}  // namespace pm

namespace pm::game {

// The name of every menu scene's music source.
inline constexpr std::string_view kMusicSourceName = "AudioSource";

// What every menu scene does when it starts: time scale 1; the audio listener unpaused when sound is
// on; the music source ignoring the listener's pause at volume 1 (music on) or 0; the screen kept
// awake; GameManager::activeScene = `sceneCode`. A scene without a music source gets an error line.
// The music source plays on awake, so it is playing by then.
void RunMenuStartSteps(Behaviour& controller, int sceneCode);

// The scene's music source, or null after an error line naming the scene.
AudioSource* FindMusicSource(Behaviour& controller);

}  // namespace pm::game
