/*
 * Starts the looping engine clip at scene start and sets its pitch from the bike's rpm each frame.
 */
#include "game/race/EngineSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/SoundBank.h"
#include "packages/bike/BikePhysics.h"

namespace pm::game {

void EngineSound::OnSceneStart() {
    if (!bike) bike = GetObject().GetComponent<bike::BikePhysics>();
    if (!source) source = GetObject().GetComponent<AudioSource>();
    if (!source) return;
    source->SetClip(GetEngine().Service<SoundBank>()->Clip(Sound::EngineLoop));
    source->SetLoop(true);
    // Sets the pitch before Play, so the loop's first moment already matches the revs.
    Update();
    source->Play();
}

void EngineSound::Update() {
    if (!bike || !source) return;
    const bike::BikeSettings& settings = bike->Model().Settings();
    const float revs = (bike->State().engineRpm - settings.idleRpm) / (settings.redlineRpm - settings.idleRpm);
    source->SetPitch(SoundBank::EnginePitch(std::clamp(revs, 0.0f, 1.0f)));
}

}  // namespace pm::game
