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
    SDL_AudioSpec format{};
    LoadedWave wave;
    SDL_ClearError();
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &wave.data,
                        &wave.length))
        throw failed();
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS, kOutputChannels,
                          kOutputRate) < 0)
        throw failed();
    // SDL works in one buffer of the length times len_mult, counted in an
    // int: counted here in 64 bits first, so that it can neither wrap nor
    // make us allocate gigabytes.
    const std::uint64_t working = std::uint64_t{wave.length} * static_cast<std::uint64_t>(std::max(convert.len_mult, 1));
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
