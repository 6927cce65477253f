/*
 * Moves a source between three states: idle, with no listener pointer; held, waiting for the
 * listener's pause to end without a channel; and on a mixer channel. Play chooses between holding
 * and Start, and the listener calls Start later for held sources. Stop, ChannelEnded and Detach
 * lead back to idle. A channel number of 0 or more implies that `listener_` is set, which the
 * Apply methods and setters rely on when they use it unchecked.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/object/Engine.h"
#include "engine/platform/Log.h"

namespace pm {

AudioSource::~AudioSource() {
    // The engine may be mid-teardown here: only the listener we hold is touched.
    if (listener_) listener_->Forget(*this);
}

// Returns the listener without storing it; `listener_` is set only once the source is held or has
// a channel.
AudioListener* AudioSource::FindListener(const char* operation) {
    if (listener_) return listener_;
    AudioListener* listener = GetEngine().FindService<AudioListener>();
    if (!listener)
        Log::Error(fmt::format("AudioSource on \"{}\": {} needs the audio listener; create an AudioListener for the engine first",
                               GetObject().Name(), operation));
    return listener;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again returns early and does not interrupt it.
    if (clip_ == clip) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Error(fmt::format("AudioSource on \"{}\": Play without a clip; set one with SetClip", GetObject().Name()));
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Error(fmt::format("AudioSource on \"{}\": cannot play while the source or its object is disabled",
                               GetObject().Name()));
        return;
    }
    AudioListener* listener = FindListener("Play");
    if (!listener) return;
    selfPaused_ = false;
    if (listener->Paused() && !ignoreListenerPause_) {
        // Playing on a paused channel would unpause it: hold the sound until the pause ends.
        Stop();
        // These follow Stop, which clears both. Stop also takes an earlier hold off the list, so
        // playing again during the pause moves the source to the end of the starting order.
        held_ = true;
        listener_ = listener;
        listener->Hold(*this);
        return;
    }
    Start();
}

void AudioSource::Start() {
    AudioListener* listener = FindListener("Play");
    if (!listener) return;
    // A source that already has a channel restarts on it, so a replay cannot fail for want of a
    // free one.
    if (channel_ < 0) channel_ = listener->Acquire(*this);
    if (channel_ < 0) {
        // A source that was held still has its listener pointer here; clearing it makes the source
        // idle.
        listener_ = nullptr;
        Log::Error(fmt::format("AudioSource on \"{}\": no free mixer channel for \"{}\" (all {} busy); stop a sound first",
                               GetObject().Name(), clip_->Name(), listener->GetMixer().ChannelCount()));
        return;
    }
    listener_ = listener;
    // The two volumes multiply: 0.5 on the source and 0.5 on the listener play at 0.25.
    listener->GetMixer().Play(channel_, clip_, loop_, pitch_, volume_ * listener->Volume());
    // A source paused by Pause() while held keeps that flag and so starts paused. The listener's
    // pause needs no test, since Start is reached only when it is over or ignored.
    if (selfPaused_ || listener->Suspended()) ApplyPause();
}

void AudioSource::Stop() {
    if (!listener_) return;
    if (held_) {
        listener_->Unhold(*this);
        held_ = false;
    }
    if (channel_ >= 0) {
        listener_->GetMixer().Stop(channel_);
        // The release needs both the channel number and the listener, so these are cleared after
        // it.
        listener_->Release(channel_);
        channel_ = -1;
    }
    listener_ = nullptr;
    selfPaused_ = false;
}

void AudioSource::Pause() {
    if (!held_ && channel_ < 0) return;
    // For a held source only the flag changes, as ApplyPause does nothing without a channel.
    selfPaused_ = true;
    ApplyPause();
}

void AudioSource::UnPause() {
    if (!selfPaused_) return;
    selfPaused_ = false;
    ApplyPause();
}

bool AudioSource::IsPlaying() const {
    if (selfPaused_ || !listener_) return false;
    return held_ || (channel_ >= 0 && listener_->GetMixer().IsPlaying(channel_));
}

bool AudioSource::Audible() const {
    // IsPlaying comes first because it is false without a listener, which protects the calls after
    // it.
    if (!IsPlaying() || held_ || volume_ <= 0 || listener_->Volume() <= 0 || listener_->Suspended()) return false;
    return ignoreListenerPause_ || !listener_->Paused();
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Error(fmt::format("AudioSource on \"{}\": a volume that is not a number was refused; give 0..1",
                               GetObject().Name()));
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Error(fmt::format("AudioSource on \"{}\": a pitch that is not a finite number was refused; give {}..{}",
                               GetObject().Name(), kMinPitch, kMaxPitch));
        return;
    }
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (channel_ >= 0) listener_->GetMixer().SetPitch(channel_, pitch_);
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    if (ignore == ignoreListenerPause_) return;
    ignoreListenerPause_ = ignore;
    if (held_ && ignore) {
        // No longer held back by the pause: it starts now.
        listener_->Unhold(*this);
        held_ = false;
        Start();
        return;
    }
    // Covers a source already on a channel: when it stops ignoring a pause in force, it is paused
    // in place and not put on the held list.
    ApplyPause();
}

void AudioSource::ApplyPause() {
    if (channel_ < 0) return;
    // Any one of the three reasons keeps the channel paused, so UnPause during a suspension stays
    // silent until the suspension ends too.
    listener_->GetMixer().SetPaused(channel_, selfPaused_ || listener_->Suspended() ||
                                                  (listener_->Paused() && !ignoreListenerPause_));
}

void AudioSource::ApplyVolume() {
    if (channel_ >= 0) listener_->GetMixer().SetVolume(channel_, volume_ * listener_->Volume());
}

// The listener has already cleared its table entry, so nothing is released here.
void AudioSource::ChannelEnded() {
    channel_ = -1;
    listener_ = nullptr;
    selfPaused_ = false;
}

// Runs while the listener is being destroyed, so it only resets fields and calls nothing on it.
void AudioSource::Detach() {
    channel_ = -1;
    held_ = false;
    listener_ = nullptr;
}

}  // namespace pm
