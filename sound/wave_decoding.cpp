// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/wave_decoding.h"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstring>

#include "sound/audio_output.h"
#include "sound/media_error.h"

namespace vinkora {

namespace {

bool isWave(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

std::uint32_t littleEndian32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

// SDL allocates a chunk's declared length before it reads the chunk, so a file
// of 50 bytes could have it ask for 4 GB. A chunk that claims more than the
// file holds is cut to what is there, all that SDL would keep of it anyway.
std::vector<std::uint8_t> chunksWithinTheFile(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> fitted = bytes;
    std::size_t at = 12;  // past "RIFF", its size and "WAVE"
    while (fitted.size() - at >= 8) {
        const std::uint64_t length = littleEndian32(fitted.data() + at + 4);
        const std::uint64_t room = fitted.size() - at - 8;
        if (length > room) {
            for (int i = 0; i < 4; ++i)
                fitted[at + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(room >> (8 * i));
            break;
        }
        at += 8 + static_cast<std::size_t>(length + (length & 1));
        if (at > fitted.size())
            break;
    }
    return fitted;
}

// SDL's samples, freed however we leave.
struct LoadedWave {
    ~LoadedWave() { SDL_FreeWAV(data); }
    Uint8* data = nullptr;
    Uint32 length = 0;
};

}  // namespace

std::vector<std::uint8_t> DecodeWave(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    if (!isWave(bytes))
        throw mediaError(name + ": not a wave sound (no RIFF WAVE header)");
    if (bytes.size() > INT_MAX)
        throw mediaError(name + ": the wave sound is too long");
    const auto failed = [&name] {
        const std::string text = SDL_GetError();
        return mediaError(text.empty() ? text : name + ": " + text);
    };
    const std::vector<std::uint8_t> fitted = chunksWithinTheFile(bytes);
    SDL_AudioSpec format{};
    LoadedWave wave;
    SDL_ClearError();
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(fitted.data(), static_cast<int>(fitted.size())), 1, &format, &wave.data,
                        &wave.length))
        throw failed();
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS, kOutputChannels,
                          kOutputRate) < 0)
        throw failed();
    // SDL works in one buffer of the length times len_mult, counted in an
    // int: counted here in 64 bits first, so that it can neither wrap nor
    // make us allocate gigabytes.
    const std::uint64_t working =
        std::uint64_t{wave.length} * static_cast<std::uint64_t>(std::max(convert.len_mult, 1));
    if (working > kMaxConversionBytes)
        throw mediaError(name + ": the wave sound is too long at " + std::to_string(format.freq) +
                         " Hz to convert (over " + std::to_string(kMaxConversionBytes >> 20) + " MB)");
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(working));
    std::copy_n(wave.data, wave.length, pcm.data());
    convert.buf = pcm.data();
    convert.len = static_cast<int>(wave.length);
    convert.len_cvt = static_cast<int>(wave.length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0)
        throw failed();
    pcm.resize(static_cast<std::size_t>(convert.len_cvt));
    return pcm;
}

}  // namespace vinkora
