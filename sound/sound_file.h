#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vinkora {

// The bytes of the sound file `name`. Only a regular file is read: a missing
// file, a folder, a FIFO, a device or a socket fails at once with a media
// error that names the file. Opening never waits for a FIFO's writer, and the
// file's size bounds what is read.
std::vector<std::uint8_t> readSoundFile(const std::string& name);

}  // namespace vinkora
