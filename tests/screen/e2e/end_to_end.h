// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <gtest/gtest.h>
#include <iostream>

#include "support/game_on_screen.h"

namespace vinkora::testing {

// Each test plays one run of the game; one that went as it should ends
// the game by its menu, and the game must then exit cleanly (under the
// sanitizers that includes their leak check).
class EndToEnd : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (HasFailure()) {
            // What the screen showed, for finding out why.
            const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString testName = QString("%1.%2").arg(test->test_suite_name(), test->name()).replace('/', '_');
            const QString name = QDir::tempPath() + "/vinkora-e2e-" + testName + ".png";
            if (game.screen().save(name))
                std::cerr << "the screen at the end: " << name.toStdString() << "\n";
        } else if (game.running()) {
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
