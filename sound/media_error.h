#pragma once

#include <stdexcept>
#include <string>

namespace vinkora {

// A media player's failure. The message is the sound system's own
// description, or "Unknown error code" where it has none; it is shown to the
// player as it stands.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A media error with `text`, or with "Unknown error code" when `text` is empty.
MediaError mediaError(const std::string& text);

}  // namespace vinkora
