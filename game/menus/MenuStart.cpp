/*
 * Common start-up of the menu scenes: it restores normal time, sets up the sound, keeps the screen
 * awake and records which scene is active. FindMusicSource may return null, which skips just the
 * music lines.
 */
#include "game/menus/MenuStart.h"

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"

namespace pm::game {

AudioSource* FindMusicSource(Behaviour& controller) {
    Engine& engine = controller.GetEngine();
    Object* object = engine.Find(kMusicSourceName);
    AudioSource* source = object ? object->GetComponent<AudioSource>() : nullptr;
    if (!source)
        Log::Error(fmt::format("Scene \"{}\" has no music source \"{}\"; the menu plays without music",
                               engine.ActiveScene().Name(), kMusicSourceName));
    return source;
}

void RunMenuStartSteps(Behaviour& controller, int sceneCode) {
    Engine& engine = controller.GetEngine();
    GameManager& gm = GameManager::Instance();
    engine.GetTime().SetTimeScale(1);
    // With sound off the listener is left in whatever pause state it already had.
    if (gm.isSound) engine.Service<AudioListener>()->SetPaused(false);
    AudioSource* music = FindMusicSource(controller);
    if (music) {
        // Keeps music independent of the sound switch: it stays audible while the listener is
        // paused.
        music->SetIgnoreListenerPause(true);
        // Music off means volume 0, not a stopped source.
        music->SetVolume(gm.isMusic ? 1.0f : 0.0f);
    }
    engine.Service<Application>()->SetNeverSleep(true);
    gm.activeScene = sceneCode;
}

}  // namespace pm::game
