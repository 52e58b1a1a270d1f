#pragma once

#include <stdexcept>
#include <string>

namespace vinkora {

// A failing step of the game. The message is the player's text, shown as it
// stands by the default error handler; nothing catches it on the way.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vinkora
