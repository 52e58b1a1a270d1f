#pragma once

#include <gtest/gtest.h>

#include "game_on_screen.h"

namespace vinkora::testing {

// Each test plays one run of the game; one that went as it should ends
// the game by its menu, and the game must then exit cleanly (under the
// sanitizers that includes their leak check).
class EndToEnd : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (game.running() && !HasFailure()) {
            EXPECT_EQ(game.quitByMenu(), "");
        }
    }

    GameOnScreen game;
};

// The face button's area in the main window's client area.
inline QRect faceButtonArea(const GameOnScreen& game)
{
    return {game.client() + QPoint(55, 1), QSize(89, 39)};  // the bar covers its bottom row
}

}  // namespace vinkora::testing
