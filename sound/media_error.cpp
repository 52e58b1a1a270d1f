// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/media_error.h"

namespace vinkora {

namespace {

// Keeps an error from carrying a blank message when the text passed in is empty.
std::string orUnknown(const std::string& text)
{
    return text.empty() ? std::string("Unknown error code") : text;
}

}  // namespace

MediaError mediaError(const std::string& text)
{
    return MediaError(orUnknown(text));
}

MediaError machineError(const std::string& text)
{
    // Machine is named because the constructor defaults to File.
    return MediaError(orUnknown(text), MediaFault::Machine);
}

}  // namespace vinkora
