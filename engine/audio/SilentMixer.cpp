/*
 * Keeps channel states by counting time: Play stores a clip and its settings in a Channel, and
 * Update moves the position of unpaused channels on. A channel is playing exactly while it holds a
 * clip, so stopping it or ending a one-shot means resetting the Channel to its defaults, which
 * also lets go of the clip. Nothing advances between calls to Update.
 */
#include "engine/audio/SilentMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace pm {

SilentMixer::SilentMixer(AudioFormat format, int channels) : format_(format), channels_(channels) {}

SilentMixer::Channel& SilentMixer::At(int channel) {
    return const_cast<Channel&>(static_cast<const SilentMixer&>(*this).At(channel));
}

const SilentMixer::Channel& SilentMixer::At(int channel) const {
    if (channel < 0 || channel >= ChannelCount())
        throw std::out_of_range(fmt::format("audio: no mixer channel {} (the mixer has {})", channel, ChannelCount()));
    return channels_[channel];
}

void SilentMixer::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float pitch, float volume) {
    if (!clip) throw std::invalid_argument("audio: Play needs a clip");
    if (!clip->PlaysOn(format_))
        throw std::invalid_argument(fmt::format("audio clip \"{}\" is in {}, the mixer plays {}; make it with the mixer's Format()",
                                                clip->Name(), clip->Format().Describe(), format_.Describe()));
    At(channel) = Channel{std::move(clip), loop, false, pitch, std::clamp(volume, 0.0f, 1.0f), 0.0};
}

void SilentMixer::Stop(int channel) { At(channel) = Channel{}; }

void SilentMixer::SetPaused(int channel, bool paused) {
    Channel& c = At(channel);
    // An idle channel ignores a pause, so the flag cannot be set ahead of Play.
    if (c.clip) c.paused = paused;
}

void SilentMixer::SetVolume(int channel, float volume) { At(channel).volume = std::clamp(volume, 0.0f, 1.0f); }
void SilentMixer::SetPitch(int channel, float pitch) { At(channel).pitch = pitch; }
bool SilentMixer::IsPlaying(int channel) const { return At(channel).clip != nullptr; }
bool SilentMixer::IsPaused(int channel) const { return At(channel).clip && At(channel).paused; }

void SilentMixer::Update(double realSeconds) {
    for (Channel& c : channels_) {
        if (!c.clip || c.paused) continue;
        const double frames = static_cast<double>(c.clip->Frames());
        // At 48000 Hz, half a second at pitch 1 adds 24000 frames. A 24000-frame one-shot ends
        // there, and a 20000-frame loop goes on from 4000.
        c.position += realSeconds * format_.frequency * c.pitch;
        if (c.position < frames) continue;
        if (c.loop)
            c.position = std::fmod(c.position, frames);
        else
            c = Channel{};
    }
}

}  // namespace pm
