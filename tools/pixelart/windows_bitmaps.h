// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows picture files the game reads, byte for byte.

#include <string>

#include "picture.h"

namespace pixelart {

// A 24-bit uncompressed BMP; a transparent pixel is an InputError.
std::string bmp(const Picture& picture);
// An icon of one 32 x 32, 16-colour image with its transparency (AND) mask.
std::string ico(const Picture& picture);

}  // namespace pixelart
