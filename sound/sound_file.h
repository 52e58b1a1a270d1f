// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vinkora {

// The largest sound files read, by kind. A real tune is tens of kilobytes
// (ours is 9 kB, a long orchestral one a few hundred) and a tune file is held
// twice, by us and by the synthesizer's player; 4 MB is far above any tune
// and still small beside the rest of the game. A wave is decoded whole into
// the device's format; 32 MB is three minutes of CD sound, where an effect is
// a second.
inline constexpr std::size_t kMaxTuneFileBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxWaveFileBytes = std::size_t{32} << 20;

// The bytes of the sound file `name`. Only a regular file is read: a missing
// file, a folder, a FIFO, a device or a socket fails at once with a media
// error that names the file. Opening never waits for a FIFO's writer. A file
// larger than `limit` bytes is refused before anything is read, and no more
// than its size at the opening is read however it grows meanwhile.
std::vector<std::uint8_t> readSoundFile(const std::string& name, std::size_t limit);

}  // namespace vinkora
