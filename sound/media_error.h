// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace vinkora {

// Where a media error lies: in the sound file, or in the machine (no audio
// device, no soundfont), which no other file and no new game can mend.
enum class MediaFault { File, Machine };

// A media player's failure. The message is the sound system's own
// description, or "Unknown error code" where it has none; it is shown to the
// player as it stands.
class MediaError : public std::runtime_error {
public:
    explicit MediaError(const std::string& text, MediaFault fault = MediaFault::File)
        : std::runtime_error(text), fault_(fault)
    {}
    MediaFault fault() const { return fault_; }

private:
    MediaFault fault_;
};

// A media error with `text`, or with "Unknown error code" when `text` is empty.
MediaError mediaError(const std::string& text);
// The same, for a failure of the machine's sound: the device or the soundfont.
MediaError machineError(const std::string& text);

}  // namespace vinkora
