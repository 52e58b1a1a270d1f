// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Input format (a line at a time):
//   # text          a comment (only before the rows)
//   size W H        the picture's width and height, 1..1024 pixels
//   colour C R G B  palette character C stands for the colour R G B (0..255)
//   clear C         palette character C stands for "transparent" (icons only)
//   rows            the picture follows: exactly H lines of exactly W palette
//                   characters each, the top row first; after them only
//                   blank lines may follow
// Palette characters are any printable non-space ASCII character; each one may
// be given once. Blank lines are allowed before "rows".

#include <istream>

#include "picture.h"

namespace pixelart {

// Reads the text; throws InputError at the first mistake.
Picture parse(std::istream& in);

}  // namespace pixelart
