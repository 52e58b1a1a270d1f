// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_file.h"

namespace soundgen {

namespace {

// WAVE files are little-endian.
void putLittle(std::string& out, std::uint32_t value, int bytes)
{
    // The low byte goes out first, then the shift brings down the next: 0x1234 in 2 bytes becomes
    // 34 12.
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out.push_back(static_cast<char>(value & 0xFFu));
}

}  // namespace

std::string waveFile(const std::vector<std::int16_t>& samples, int sampleRate)
{
    constexpr std::uint32_t kChannels = 1, kBytesPerSample = 2;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);

    std::string out = "RIFF";
    // The RIFF size counts what follows it: "WAVE", the 24-byte fmt chunk, and the data chunk with
    // its 8-byte header. Three samples give 4 + 24 + 14 = 42.
    putLittle(out, 4 + (8 + 16) + (8 + dataBytes), 4);
    out += "WAVE";
    out += "fmt ";
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);  // PCM
    putLittle(out, kChannels, 2);
    putLittle(out, rate, 4);
    putLittle(out, rate * kChannels * kBytesPerSample, 4);  // bytes a second
    putLittle(out, kChannels * kBytesPerSample, 2);         // bytes a frame
    putLittle(out, 8 * kBytesPerSample, 2);                 // bits a sample
    out += "data";
    putLittle(out, dataBytes, 4);
    // The unsigned cast keeps a negative sample's bits: -2 becomes 0xFFFE, written FE FF.
    for (const std::int16_t sample : samples)
        putLittle(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

}  // namespace soundgen
