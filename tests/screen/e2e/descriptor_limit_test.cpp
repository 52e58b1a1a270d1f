// SPDX-License-Identifier: GPL-3.0-or-later
// "Gerai" with every descriptor in use: the error box that says so must be
// painted and close, and the result still wait for a "Gerai" that works.

#include <filesystem>
#include <sys/resource.h>

#include "end_to_end.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

const QRect kBestFive = GameOnScreen::centred({322, 272});
const QPoint kGerai = kBestFive.topLeft() + QPoint(104 + 113 / 2, 232 + 25 / 2);  // with a result waiting
const QPoint kDialogOnly = kBestFive.topLeft() + QPoint(4, 250);                  // outside the main window
// Under the red title, where the error box stands over the table.
const QRect kUnderTitle(kBestFive.topLeft() + QPoint(0, 56), QSize(322, 150));

// The error icon's red; nothing else under the title is red.
int redPixels(const QImage& screen)
{
    int count = 0;
    for (int y = kUnderTitle.top(); y <= kUnderTitle.bottom(); ++y)
        for (int x = kUnderTitle.left(); x <= kUnderTitle.right(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            count += qRed(pixel) >= 180 && qGreen(pixel) <= 80 && qBlue(pixel) <= 80 ? 1 : 0;
        }
    return count;
}

// Lowers the game's limit to its lowest free descriptor, so that nothing
// more can be opened; the limit comes back at the end.
class DescriptorsUsedUp {
public:
    explicit DescriptorsUsedUp(qint64 pid) : pid_(static_cast<pid_t>(pid))
    {
        EXPECT_EQ(::prlimit(pid_, RLIMIT_NOFILE, nullptr, &old_), 0);
        rlim_t free = 0;
        while (std::filesystem::exists("/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(free)))
            ++free;
        const struct rlimit full = {free, old_.rlim_max};
        EXPECT_EQ(::prlimit(pid_, RLIMIT_NOFILE, &full, nullptr), 0);
    }
    ~DescriptorsUsedUp() { ::prlimit(pid_, RLIMIT_NOFILE, &old_, nullptr); }
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

private:
    pid_t pid_;
    struct rlimit old_ {};
};

class DescriptorLimit : public EndToEnd {
protected:
    bool bestFiveShows() const { return game.screen().pixel(kDialogOnly) != qRgb(0, 0, 0); }
    void openBestFive()
    {
        game.mainWindowKeys({"alt+zcaron", "Right", "Right", "g"});  // "Pagalba", "Geriausi"
        ASSERT_TRUE(GameOnScreen::waitFor([&] { return bestFiveShows(); }, 10s)) << "no best-five window";
    }
};

TEST_F(DescriptorLimit, AtGeraiTheErrorBoxIsPaintedAndCloses)
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' check of a virtual call reads the vtable through a pipe
    // of their own, which a full table cannot give them; they then take every
    // object for a bad one and end the game.
    GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
    ASSERT_EQ(game.start({QByteArray("90 100\r\n")}), "");
    ASSERT_NO_FATAL_FAILURE(openBestFive());
    ASSERT_EQ(redPixels(game.screen()), 0);
    {
        const DescriptorsUsedUp full(game.processId());
        game.click(kGerai);
        ASSERT_TRUE(GameOnScreen::waitFor([&] { return redPixels(game.screen()) > 100; }, 10s))
            << "no error box painted";
        game.keys({"Return"});
        // The box, then the window, whose "Gerai" closes it also after a failure.
        ASSERT_TRUE(GameOnScreen::waitFor([&] { return redPixels(game.screen()) == 0 && !bestFiveShows(); }, 5s))
            << "the error box did not close";
    }
    EXPECT_EQ(game.fileBytes("vinkora.dat"), QByteArray("90 100\r\n")) << "the result waits";

    ASSERT_NO_FATAL_FAILURE(openBestFive());
    game.click(kGerai);
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return !bestFiveShows(); }, 5s)) << "the best-five window did not close";
    EXPECT_EQ(game.fileBytes("vinkora.dat"), QByteArray());
    EXPECT_TRUE(game.fileBytes("vinkora.bst").contains("\r\n90\r\n100\r\n"));
}

}  // namespace
}  // namespace vinkora::testing
