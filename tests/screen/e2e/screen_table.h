// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "memory_player.h"
#include "support/game_on_screen.h"

namespace vinkora::testing {

// The game on the screen as the memory player's table: a click, then what
// the screen shows.
class ScreenTable final : public CardTable {
public:
    explicit ScreenTable(GameOnScreen& game) : game_(game) {}

    std::optional<QString> reveal(int cell) override;
    void revealLast(int cell) override;
    bool turnedBack(int first, int second) override;

private:
    GameOnScreen& game_;
};

}  // namespace vinkora::testing
