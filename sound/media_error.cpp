#include "sound/media_error.h"

namespace vinkora {

MediaError mediaError(const std::string& text)
{
    return MediaError(text.empty() ? std::string("Unknown error code") : text);
}

}  // namespace vinkora
