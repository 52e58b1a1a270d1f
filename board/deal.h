// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "game_state.h"
#include "ports.h"

namespace vinkora {

// The 24 card faces; picture k fills pool slots 2k-2 and 2k-1 at every deal.
// A card's identity is this exact string, compared case-sensitively.
extern const std::array<std::string_view, kPairCount> PictureFiles;

inline constexpr std::string_view kStartFaceFile = "paveiksliukai\\vinkora1.bmp";
inline constexpr std::string_view kWinFaceFile = "paveiksliukai\\vinkora.bmp";
inline constexpr std::string_view kLossFaceFile = "paveiksliukai\\vinkora2.bmp";
inline constexpr std::string_view kCardBackFile = "paveiksliukai\\knopka.bmp";

void FillPicturePool(GameState& state);

// Draws the 48 pool entries without replacement onto cells 1 to 48.
void Deal(GameState& state, RandomDraw& random);

// The other cell that the deal gave the same picture as this one; 0 before
// the first deal or for a cell out of the range.
int PartnerCell(const GameState& state, int cell);

}  // namespace vinkora
