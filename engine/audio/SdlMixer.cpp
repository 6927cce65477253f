/*
 * Plays clips through SDL_mixer by letting it loop a silent chunk on a busy channel while Render
 * overwrites the samples with the clip's. Play fills a Voice while its channel is halted and then
 * starts it; from there the audio thread moves the read position and reports back through atomic
 * flags. Update, on the main thread, acts on those flags by calling Halt, which releases the clip.
 * gOpenMixer also keeps a second mixer from opening.
 */
#include "engine/audio/SdlMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/SampleCodec.h"

namespace pm {
namespace {

// Mix_ChannelFinished takes no user data: the one open mixer is reached through this.
std::atomic<SdlMixer*> gOpenMixer{nullptr};

std::string DriverName() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver) return driver;
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    return asked ? asked : "default";
}

}  // namespace

SdlMixer::SdlMixer(const SdlMixerOptions& options) {
    SdlMixer* expected = nullptr;
    // Claims the single slot before any SDL call. A constructor that throws gets no destructor
    // call, so each throw below first gives the slot back; otherwise no mixer could open again.
    if (!gOpenMixer.compare_exchange_strong(expected, this))
        throw std::runtime_error("audio: the SDL mixer is already open; close the other one first");
    if (!audio_detail::IsSupportedFormat(options.sampleFormat) || options.channels < 1 || options.mixChannels < 1) {
        gOpenMixer = nullptr;
        throw std::invalid_argument("audio: unsupported mixer options");
    }
    const char* hint =
        "run with SDL_AUDIODRIVER=dummy (or --headless) for silent audio, or SDL_AUDIODRIVER=disk with "
        "SDL_DISKAUDIOFILE=FILE to record it";
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::string error = SDL_GetError();
        gOpenMixer = nullptr;
        throw std::runtime_error(
            fmt::format("audio: SDL audio (driver \"{}\") cannot start: {}; {}", DriverName(), error, hint));
    }
    // No allowed changes: SDL converts to the device, and our clips stay in the format we asked for.
    if (Mix_OpenAudioDevice(options.frequency, options.sampleFormat, options.channels, options.bufferFrames, nullptr,
                            0) != 0) {
        // Both strings are taken before the subsystem quits, because afterwards SDL has no current
        // driver to name.
        std::string error = Mix_GetError();
        std::string driver = DriverName();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gOpenMixer = nullptr;
        throw std::runtime_error(
            fmt::format("audio: the audio device (driver \"{}\") cannot open: {}; {}", driver, error, hint));
    }
    int frequency = 0, channels = 0;
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&frequency, &sampleFormat, &channels);
    format_ = {frequency, sampleFormat, channels};

    channelCount_ = Mix_AllocateChannels(options.mixChannels);
    // SDL_mixer records a pause as the tick it happened at, and a pause at tick 0 reads as none: let
    // the first millisecond of SDL's clock pass before anything can be paused.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    voices_ = std::make_unique<Voice[]>(static_cast<size_t>(channelCount_));

    // One device buffer of silence: 1024 frames of 16-bit stereo make 4096 bytes. It is written
    // through the codec because silence is not zero in every format (AUDIO_U8 rests at 128).
    carrierPcm_.resize(static_cast<size_t>(options.bufferFrames) * format_.BytesPerFrame());
    audio_detail::WithCodec(format_.sampleFormat, [&](auto codec) {
        for (size_t i = 0; i < carrierPcm_.size(); i += format_.BytesPerSample())
            decltype(codec)::Write(carrierPcm_.data() + i, 0.0f);
    });
    // The chunk points into carrierPcm_ without copying it, so the vector must keep its storage
    // until Mix_FreeChunk.
    carrier_ = Mix_QuickLoad_RAW(carrierPcm_.data(), static_cast<Uint32>(carrierPcm_.size()));
    Mix_ChannelFinished(&SdlMixer::FinishedCallback);
}

SdlMixer::~SdlMixer() {
    // Halting comes first so that the audio thread is done with Render before the chunk, the
    // device and voices_ go. The slot is released last, once the device is closed and another
    // mixer may open it.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_FreeChunk(carrier_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpenMixer = nullptr;
}

SdlMixer::Voice& SdlMixer::At(int channel) const {
    if (channel < 0 || channel >= ChannelCount())
        throw std::out_of_range(fmt::format("audio: no mixer channel {} (the mixer has {})", channel, ChannelCount()));
    return voices_[channel];
}

void SdlMixer::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float pitch, float volume) {
    Voice& voice = At(channel);
    // Both checks run before Halt, so a refused clip leaves the channel playing what it had.
    if (!clip) throw std::invalid_argument("audio: Play needs a clip");
    if (!clip->PlaysOn(format_))
        throw std::invalid_argument(fmt::format("audio clip \"{}\" is in {}, the mixer plays {}; make it with the mixer's Format()",
                                                clip->Name(), clip->Format().Describe(), format_.Describe()));
    // Playing on a busy channel would end it (and drop its effects) inside Mix_PlayChannel: halt first.
    Halt(channel);
    voice.clip = std::move(clip);
    voice.data = voice.clip->Data();
    voice.frames = voice.clip->Frames();
    voice.loop = loop;
    voice.position = 0;
    voice.pitch = pitch;
    voice.playedOut = false;
    voice.finished = false;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // SDL_mixer drops a channel's effects when the channel ends, so the effect is registered anew
    // for each Play. The carrier loops without end (-1): Render decides where a clip ends, not
    // SDL_mixer.
    Mix_RegisterEffect(channel, &SdlMixer::EffectCallback, nullptr, this);
    if (Mix_PlayChannel(channel, carrier_, -1) < 0)
        throw std::runtime_error(fmt::format("audio: mixer channel {} cannot play \"{}\": {}", channel,
                                             voice.clip->Name(), Mix_GetError()));
}

// Stops the channel before dropping the clip, since Render reads through voice.data, which the
// clip keeps alive. Halting runs FinishedCallback, so finished is cleared afterwards. playedOut
// may stay true until the next Play; Update ignores it while clip is null.
void SdlMixer::Halt(int channel) {
    Voice& voice = At(channel);
    if (Mix_Playing(channel)) Mix_HaltChannel(channel);  // takes the audio lock: the effect is done with it
    voice.clip.reset();
    voice.data = nullptr;
    voice.frames = 0;
    voice.finished = false;
}

void SdlMixer::Stop(int channel) { Halt(channel); }

void SdlMixer::SetPaused(int channel, bool paused) {
    // Called for its range check: SDL_mixer takes -1 to mean all channels, and At throws before it
    // gets there.
    At(channel);
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlMixer::SetVolume(int channel, float volume) {
    At(channel);
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixer::SetPitch(int channel, float pitch) { At(channel).pitch = pitch; }

// A one-shot whose clip has run out still counts as playing until Update halts it, because its
// carrier is still looping.
bool SdlMixer::IsPlaying(int channel) const {
    At(channel);
    return Mix_Playing(channel) != 0;
}

bool SdlMixer::IsPaused(int channel) const {
    At(channel);
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) != 0;
}

// Passing -1 as the volume only queries it. A volume of 0.3 is stored as 38 of 128 and reads back
// as 0.296875.
float SdlMixer::Volume(int channel) const {
    At(channel);
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void SdlMixer::Update(double) {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        Voice& voice = voices_[channel];
        if (voice.clip && voice.playedOut.load()) Halt(channel);
        // Halted from outside (closing the device, reallocating channels): let go of the clip.
        if (voice.finished.exchange(false) && !Mix_Playing(channel)) Halt(channel);
    }
}

void SDLCALL SdlMixer::FinishedCallback(int channel) {
    // Inside the audio lock: no mixer calls here, only a flag for Update.
    SdlMixer* self = gOpenMixer.load();
    if (self && channel >= 0 && channel < self->ChannelCount()) self->voices_[channel].finished = true;
}

void SDLCALL SdlMixer::EffectCallback(int channel, void* stream, int len, void* self) {
    static_cast<SdlMixer*>(self)->Render(channel, static_cast<uint8_t*>(stream), len);
}

void SdlMixer::Render(int channel, uint8_t* stream, int bytes) {
    Voice& voice = voices_[channel];
    const int sampleBytes = format_.BytesPerSample();
    const int channels = format_.channels;
    const int frames = bytes / format_.BytesPerFrame();
    const float pitch = voice.pitch.load(std::memory_order_relaxed);
    audio_detail::WithCodec(format_.sampleFormat, [&](auto codec) {
        using Codec = decltype(codec);
        uint8_t* out = stream;
        int i = 0;
        // At pitch 1.5 the positions run 0, 1.5, 3; position 1.5 gives index 1 and frac 0.5, the
        // midpoint of frames 1 and 2.
        for (; i < frames && voice.data && !voice.playedOut.load(std::memory_order_relaxed); ++i) {
            const size_t index = static_cast<size_t>(voice.position);
            const float frac = static_cast<float>(voice.position - static_cast<double>(index));
            // Interpolate towards the next frame: the first one again for a loop, silence after a one-shot.
            const size_t next = index + 1 < voice.frames ? index + 1 : (voice.loop ? 0 : voice.frames);
            const float sa = Codec::Read(voice.data + index * sampleBytes);
            const float sb = next < voice.frames ? Codec::Read(voice.data + next * sampleBytes) : 0.0f;
            // The mono clip sounds the same on every output channel.
            const float sample = sa + (sb - sa) * frac;
            for (int c = 0; c < channels; ++c, out += sampleBytes) Codec::Write(out, sample);
            voice.position += pitch;
            // Wrapping keeps the overshoot, so a loop does not drift: with 100 frames, 99 + 1.5 =
            // 100.5 becomes 0.5.
            if (voice.position >= static_cast<double>(voice.frames)) {
                if (voice.loop)
                    voice.position = std::fmod(voice.position, static_cast<double>(voice.frames));
                else
                    voice.playedOut.store(true, std::memory_order_release);
            }
        }
        for (; i < frames; ++i)
            for (int c = 0; c < channels; ++c, out += sampleBytes) Codec::Write(out, 0.0f);
    });
}

}  // namespace pm
