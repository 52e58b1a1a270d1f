// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// A RIFF WAVE file of 16-bit PCM, one channel.
std::string waveFile(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace soundgen
