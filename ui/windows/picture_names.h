// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string_view>

namespace vinkora {

// The short Lithuanian name of a card face, by its picture file: what a screen
// reader says of a card turned face up. Empty for a file that is no card face
// (the card back, for one).
QString PictureName(std::string_view file);

}  // namespace vinkora
