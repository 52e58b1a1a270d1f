// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes decoded as a wave effect, through SDL's reader and
// its conversion to the device's format. Decoding may fail only with a media
// error, and what it gives is whole 16-bit stereo frames within the limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sound/media_error.h"
#include "sound/wave_decoding.h"

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const std::vector<std::uint8_t> pcm = vinkora::DecodeWave("fuzz.wav", bytes);
        require(pcm.size() % 4 == 0, "whole 16-bit stereo frames");
        require(pcm.size() <= vinkora::kMaxConversionBytes, "within the conversion's limit");
    } catch (const vinkora::MediaError& error) {
        require(error.what()[0] != '\0', "a message");
    }
    return 0;
}
