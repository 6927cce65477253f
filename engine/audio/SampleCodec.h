/*
 * Converts between raw sample bytes and floats for the mixer's sample types. WithCodec turns the
 * run-time format number into a codec type, so a caller's generic lambda is compiled for each type
 * and the format is chosen once per call, not once per sample. IsSupportedFormat answers for the
 * same formats without throwing.
 */
#pragma once
#include <SDL2/SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace pm::audio_detail {

// One sample type of the mixer's format: read as a float in -1..1, written back saturated. Only the
// machine's own byte order is supported (the mixer is opened without allowed changes).
template <class T, uint16_t Format>
struct IntCodec {
    static constexpr uint16_t kFormat = Format;
    static float Read(const uint8_t* p) {
        T v;
        // Copied rather than cast, because p is a byte pointer with no promise of alignment for T.
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::is_unsigned_v<T>) {
            // Unsigned samples are centred on mid: for uint8_t it is 128, so 0 reads as -1, 128 as
            // 0 and 255 as about 0.992.
            constexpr double mid = static_cast<double>(T(1) << (sizeof(T) * 8 - 1));
            return static_cast<float>((static_cast<double>(v) - mid) / mid);
        } else {
            constexpr double scale = static_cast<double>(uint64_t(1) << (sizeof(T) * 8 - 1));
            return static_cast<float>(static_cast<double>(v) / scale);
        }
    }
    static void Write(uint8_t* p, float x) {
        constexpr double half = static_cast<double>(uint64_t(1) << (sizeof(T) * 8 - 1));
        double s = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * half);
        if constexpr (std::is_unsigned_v<T>) s += half;
        const double lo = std::is_unsigned_v<T> ? 0.0 : -half;
        // Full scale needs the upper bound: for int16_t, 1.0 becomes 32768, one past the largest
        // value, and is stored as 32767, while -1.0 fits as -32768.
        const double hi = std::is_unsigned_v<T> ? 2 * half - 1 : half - 1;
        T v = static_cast<T>(std::clamp(s, lo, hi));
        std::memcpy(p, &v, sizeof v);
    }
};

struct F32Codec {
    static constexpr uint16_t kFormat = AUDIO_F32SYS;
    static float Read(const uint8_t* p) {
        float v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void Write(uint8_t* p, float x) {
        x = std::clamp(x, -1.0f, 1.0f);
        std::memcpy(p, &x, sizeof x);
    }
};

using S16Codec = IntCodec<int16_t, AUDIO_S16SYS>;
using S32Codec = IntCodec<int32_t, AUDIO_S32SYS>;
using S8Codec = IntCodec<int8_t, AUDIO_S8>;
using U8Codec = IntCodec<uint8_t, AUDIO_U8>;

// Must list the same cases as WithCodec: SdlMixer's constructor relies on it to refuse a format
// before the device opens.
inline bool IsSupportedFormat(uint16_t format) {
    switch (format) {
        case AUDIO_S16SYS: case AUDIO_S32SYS: case AUDIO_F32SYS: case AUDIO_S8: case AUDIO_U8: return true;
        default: return false;
    }
}

// Calls fn(Codec{}) with the codec of `format`.
template <class Fn>
decltype(auto) WithCodec(uint16_t format, Fn&& fn) {
    switch (format) {
        case AUDIO_S16SYS: return fn(S16Codec{});
        case AUDIO_S32SYS: return fn(S32Codec{});
        case AUDIO_F32SYS: return fn(F32Codec{});
        case AUDIO_S8: return fn(S8Codec{});
        case AUDIO_U8: return fn(U8Codec{});
        default: throw std::invalid_argument("audio: sample format " + std::to_string(format) + " is not supported");
    }
}

}  // namespace pm::audio_detail
