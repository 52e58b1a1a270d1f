// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game under a limit of its address space (ulimit -v), from
// 100 MB to 500 MB: it plays, or shows what it could not have in a box and
// plays on, or, with too little to show its board, says so and ends. It
// never crashes. Sound goes to SDL's dummy driver. And without the sound
// module at all.

#include <algorithm>

#include "end_to_end.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

// Closes the box that stands beside the board by its key. With no window
// manager nothing gives the box the keyboard if the rig gave it to the main
// window after the box had taken it: the key is sent to the box itself, the
// newest of the game's windows, whose id X gives after the main window's.
bool closeTheBox(GameOnScreen& game)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QStringList windows = game.windowsTitled("^Vinkora$");
        if (windows.size() == 1)
            return true;
        const auto newest = std::max_element(windows.begin(), windows.end(), [](const QString& a, const QString& b) {
            return a.toULongLong() < b.toULongLong();
        });
        game.windowKeys(*newest, {"Return"});
        if (GameOnScreen::waitFor([&] { return game.windowsTitled("^Vinkora$").size() == 1; }, 1s))
            return true;
    }
    return false;
}

class LowMemory : public ::testing::TestWithParam<int> {
protected:
    GameOnScreen game;
};

TEST_P(LowMemory, PlaysOrShowsItsBoxesAndNeverCrashes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps terabytes of shadow memory: no address-space limit can apply";
#else
    const int megabytes = GetParam();
    game.limitAddressSpace(quint64(megabytes) << 20);
    const std::string started = game.start();
    // A box that the sound shows just after the first frame may already
    // stand beside the board.
    if (!started.empty() && started.rfind("not one window titled Vinkora", 0) != 0) {
        ASSERT_TRUE(game.endsWithin(5s)) << "no board, and the game still runs: " << started;
        EXPECT_EQ(game.exitCode(), 1) << "it crashed: " << started;
        EXPECT_LT(megabytes, 125) << "the board shows from 125 MB on";
        return;
    }

    // The music starts after the first frame, and with it what may fail:
    // the sound module, the device, the soundfont; the first effect may
    // fail too. Each box is closed by its key; once none has come for a
    // while, the sound has settled. On a loaded machine the music's box may
    // come only after the cards are turned, so both moments are waited out.
    int boxes = 0;
    const auto closeBoxesUntilQuiet = [&] {
        auto quiet = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - quiet < 2500ms) {
            ASSERT_EQ(game.exitCode(), -1) << "the game ended after " << boxes << " boxes";
            if (game.windowsTitled("^Vinkora$").size() > 1) {
                ASSERT_LT(++boxes, 4) << "a box that comes again and again";
                ASSERT_TRUE(closeTheBox(game)) << "the box did not close";
                quiet = std::chrono::steady_clock::now();
            }
            std::this_thread::sleep_for(50ms);
        }
    };
    ASSERT_NO_FATAL_FAILURE(closeBoxesUntilQuiet());

    // Two cards turned, and the window closed by its close box.
    game.clickCell(1);
    game.clickCell(3);
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.faceOf(1).has_value(); }, 5s)) << "no card turned";
    ASSERT_NO_FATAL_FAILURE(closeBoxesUntilQuiet());
    RecordProperty("boxes", boxes);
    ASSERT_TRUE(game.closeByCloseBox("^Vinkora$"));
    ASSERT_TRUE(game.endsWithin(10s)) << "the game did not end";
    EXPECT_EQ(game.exitCode(), 0) << "it crashed or failed at the end";
#endif
}

// The same without the sound module beside the program: one box says why,
// and the game plays on in silence; no effect tells it again.
TEST_F(EndToEnd, WithoutItsSoundModuleTheGameTellsItOnceAndPlays)
{
    GameFiles files;
    files.soundModule = false;
    const std::string started = game.start(files);
    ASSERT_TRUE(started.empty() || started.rfind("not one window titled Vinkora", 0) == 0) << started;
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.windowsTitled("^Vinkora$").size() == 2; }, 10s)) << "no box";
    ASSERT_TRUE(closeTheBox(game)) << "the box did not close";
    // The deal puts a pair in cells 1 and 2 or not; either way an effect
    // follows, which the machine's failure keeps silent.
    game.clickCell(1);
    game.clickCell(2);
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.faceOf(1).has_value(); }, 5s)) << "no card turned";
    EXPECT_FALSE(GameOnScreen::waitFor([&] { return game.windowsTitled("^Vinkora$").size() > 1; }, 1500ms))
        << "told again";
    ASSERT_TRUE(game.closeByCloseBox("^Vinkora$"));
    ASSERT_TRUE(game.endsWithin(10s));
    EXPECT_EQ(game.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Megabytes, LowMemory, ::testing::Range(100, 501, 25),
                         [](const ::testing::TestParamInfo<int>& row) { return std::to_string(row.param) + "MB"; });

}  // namespace
}  // namespace vinkora::testing
