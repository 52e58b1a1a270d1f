// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vinkora {

inline constexpr int kCellCount = 48;
inline constexpr int kPairCount = kCellCount / 2;

// The card board's variables for the whole run. Zero, empty and false until
// start-up sets the card back and the first new game runs.
struct GameState {
    std::int32_t Score = 0;
    std::int32_t PairsFound = 0;
    std::int32_t ElapsedSeconds = 0;
    std::string FirstPick;         // picture of the card waiting for its partner
    std::string CurrentPick;       // picture of the card just revealed
    std::int32_t CurrentCell = 0;  // cell of the card just revealed
    std::int32_t FirstCell = 0;    // cell of the turn's first card
    std::int32_t FlipTicks = 0;    // flip-back ticks since a mismatch
    bool GameWon = false;
    bool GameLost = false;
    bool GameStarted = false;
    std::string CardBackFile;
    std::array<std::string, kCellCount> PicturePool;
    std::array<std::string, kCellCount + 1> Board;  // by cell number; [0] unused
    std::string TimePadding;
    // Beyond the classic game: the player's pause, and whether it holds a
    // flip-back that was under way when it began.
    bool Paused = false;
    bool FlipBackHeld = false;

    bool operator==(const GameState&) const = default;
};

}  // namespace vinkora
