// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vinkora {

// The most bytes a wave's conversion to the device's format may work in.
// SDL converts in one buffer of the input's length times its growth, which
// the rate's fall makes large (96 at 8 kHz 8-bit mono, 705,600 at 1 Hz);
// 128 MB holds a 32 MB wave at the device's rate whatever its sample size,
// and an effect of a second at any rate in a few MB.
inline constexpr std::uint64_t kMaxConversionBytes = std::uint64_t{128} << 20;

// The samples of the wave sound `bytes` (the file `name`) in the device's
// format, 16-bit stereo at its rate, read by SDL's own reader as the mixer's
// loader reads them. Throws MediaError, naming the file, for bytes that are no
// wave SDL can read and for a wave whose conversion would pass the limit
// above; no size handed to SDL can wrap.
std::vector<std::uint8_t> DecodeWave(const std::string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace vinkora
