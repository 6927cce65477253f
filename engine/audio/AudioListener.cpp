/*
 * Hands out mixer channels and carries the global pause, suspension and volume to the sources that
 * hold them. `owners_` maps a channel to its source and must agree with that source's own channel
 * number, so an entry is cleared either at the source's request or together with a call that tells
 * it. Once a frame, Update finds channels that have played out and frees them.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"

namespace pm {

AudioListener::AudioListener(Engine& engine, Mixer& mixer)
    : engine_(engine), mixer_(mixer), owners_(static_cast<size_t>(mixer.ChannelCount()), nullptr) {
    engine_.Provide<AudioListener>(this);
    system_ = engine_.AddSystem(FramePhase::BeginFrame, [this] { Update(); });
}

AudioListener::~AudioListener() {
    // The frame callback captures `this`, so it goes first.
    engine_.RemoveSystem(system_);
    // The service is withdrawn only if it is still this listener; another may have been provided
    // since.
    if (engine_.FindService<AudioListener>() == this) engine_.Provide<AudioListener>(nullptr);
    for (size_t channel = 0; channel < owners_.size(); ++channel)
        if (AudioSource* source = owners_[channel]) {
            mixer_.Stop(static_cast<int>(channel));
            source->Detach();
        }
    // Held sources have no channel to stop, but they must drop their pointer here or their
    // destructors would call a destroyed listener.
    for (AudioSource* source : held_) source->Detach();
}

void AudioListener::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Set before the loop, because ApplyPause reads the new state back through Paused().
    paused_ = paused;
    for (AudioSource* source : owners_)
        if (source) source->ApplyPause();
    if (!paused_) {
        // Start in the order they were played; a start may not add to the list (the pause is over).
        auto held = std::exchange(held_, {});
        for (AudioSource* source : held) {
            source->held_ = false;
            source->Start();
        }
    }
}

void AudioListener::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    for (AudioSource* source : owners_)
        if (source) source->ApplyPause();
}

void AudioListener::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Error("AudioListener: a volume that is not a number was refused; give 0..1");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* source : owners_)
        if (source) source->ApplyVolume();
}

// Gives the lowest free index and never takes a channel from a playing source.
int AudioListener::Acquire(AudioSource& source) {
    auto free = std::find(owners_.begin(), owners_.end(), nullptr);
    if (free == owners_.end()) return -1;
    *free = &source;
    return static_cast<int>(free - owners_.begin());
}

void AudioListener::Release(int channel) { owners_[static_cast<size_t>(channel)] = nullptr; }

void AudioListener::Hold(AudioSource& source) {
    if (std::find(held_.begin(), held_.end(), &source) == held_.end()) held_.push_back(&source);
}

void AudioListener::Unhold(AudioSource& source) { std::erase(held_, &source); }

// Called from the source's destructor, so it stops the channel itself and makes no call back into
// the source.
void AudioListener::Forget(AudioSource& source) {
    Unhold(source);
    for (size_t channel = 0; channel < owners_.size(); ++channel)
        if (owners_[channel] == &source) {
            mixer_.Stop(static_cast<int>(channel));
            owners_[channel] = nullptr;
        }
}

void AudioListener::Update() {
    mixer_.Update(engine_.GetTime().UnscaledDeltaTime());
    for (size_t channel = 0; channel < owners_.size(); ++channel)
        if (AudioSource* source = owners_[channel]; source && !mixer_.IsPlaying(static_cast<int>(channel))) {
            // The entry is freed before the source is told, so the channel is available again by
            // the time ChannelEnded runs.
            owners_[channel] = nullptr;
            source->ChannelEnded();
        }
}

}  // namespace pm
