// SPDX-License-Identifier: GPL-3.0-or-later
// The game ends when it is told to: by the desktop session ending it with
// SIGTERM, by Ctrl+C in the terminal it was started from, or by Ctrl+Q in
// its window. (Closing by the menu is how every other test ends.)

#include <csignal>

#include "end_to_end.h"

namespace vinkora::testing {
namespace {

class Shutdown : public EndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(Shutdown, TheGameEndsOnTheSignal)
{
    ASSERT_EQ(game.start(), "");
    // SDL's audio turns both signals into quit events that no one reads,
    // unless it is told to leave the signals alone.
    EXPECT_TRUE(game.endsOn(GetParam())) << "still running after " << strsignal(GetParam());
}

TEST_F(EndToEnd, CtrlQEndsTheGameAsBaikDoes)
{
    ASSERT_EQ(game.start(), "");
    EXPECT_EQ(game.quitByKeys({"ctrl+q"}), "");
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Shutdown, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

}  // namespace
}  // namespace vinkora::testing
