// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "board/game_state.h"
#include "board/ports.h"

class QDialog;

namespace vinkora {

// The rule for the windows the menu opens. The game clock stops; the window
// that `create` makes afresh is shown modally and destroyed when it closes,
// also when showing it fails. Then the clock runs on, from a fresh second,
// only if a game is under way: started, and neither won nor lost, which the
// window may have changed while it was open (a flip-back can end the game),
// and not paused by the player, whose pause outlasts the window.
// A failure in making or showing the window goes to the caller, and the
// clock stays stopped until the next card turned starts it again.
void ShowWithClockPaused(Switchable& clock, const GameState& state, const std::function<QDialog*()>& create);

}  // namespace vinkora
