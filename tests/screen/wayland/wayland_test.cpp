// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game as a native Wayland client on a headless sway: the main
// window at its size and as Xvfb shows it, fixed; cards turned by the
// pointer and by keys; the board covered by the pause; every menu opened by
// Alt and its access key; a name typed into the best-five window, and its
// caret blinking.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <chrono>
#include <functional>
#include <thread>

#include "support/board_on_screen.h"
#include "support/game_on_screen.h"
#include "support/game_on_wayland.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

constexpr QRgb kHighlight = qRgb(48, 140, 198);  // the style's, on an open menu's title and item
constexpr QRgb kXRoot = qRgb(0, 0, 0);

// Skips, with sway's own words, where sway cannot run at all.
#define START_OR_SKIP(game, ...)                                                \
    do {                                                                        \
        if (!(game).compositorFailure().empty())                                \
            GTEST_SKIP() << (game).compositorFailure();                         \
        ASSERT_EQ((game).start(__VA_ARGS__), "") << (game).log().toStdString(); \
    } while (false)

// Whether an open menu shows: its title and its first item highlighted, the
// one on the menu bar above the client area, the other below it.
bool menuShows(const QImage& screen, QPoint client, int menuBarHeight)
{
    bool onBar = false;
    bool below = false;
    for (int y = client.y() - menuBarHeight; y < screen.height() && !(onBar && below); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == kHighlight)
                (y < client.y() ? onBar : below) = true;
    return onBar && below;
}

// The same game on Xvfb, with the same files and keys, once `ready` holds.
struct OnX {
    QImage screen;
    QPoint client;
};

OnX showOnX(int zoom, const QStringList& keys, const std::function<bool(const QImage&, QPoint)>& ready)
{
    GameOnScreen x(1, zoom);
    const std::string started = x.start();
    EXPECT_EQ(started, "") << "on Xvfb";
    if (!started.empty())
        return {};
    if (!keys.isEmpty())
        x.mainWindowKeys(keys);
    OnX shown{{}, x.client()};
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return ready(shown.screen = x.screen(), shown.client); }, 20s))
        << "on Xvfb";
    return shown;
}

// The pixels of the X picture that are not its bare root, against the
// Wayland picture, both placed from the client area's corner. Empty when all
// agree, else where the first differs.
std::string differences(const OnX& x, const QImage& wayland, QPoint waylandClient)
{
    const QPoint offset = waylandClient - x.client;
    const QRect shown = windowOnScreen(x.screen);
    int count = 0;
    QPoint first;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int ix = shown.left(); ix <= shown.right(); ++ix) {
            const QRgb pixel = x.screen.pixel(ix, y);
            const QPoint there = QPoint(ix, y) + offset;
            if (pixel == kXRoot && !wayland.rect().contains(there))
                continue;
            if (pixel == kXRoot && wayland.pixel(there) == wayland.pixel(0, 0))
                continue;  // outside the windows on both; no window covers the corner (0,0)
            if (!wayland.rect().contains(there) || wayland.pixel(there) != pixel) {
                if (count++ == 0)
                    first = QPoint(ix, y) - x.client;
            }
        }
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first.x()) + "," +
           std::to_string(first.y()) + " from the client area's corner";
}

// The last size that the main window's toplevel asked for, from the
// client's protocol log: "set_min_size" or "set_max_size".
std::optional<QSize> lastAsked(const QString& log, const char* request)
{
    const QRegularExpression pattern(QString(R"(xdg_toplevel@\d+\.%1\((\d+), (\d+)\))").arg(request));
    std::optional<QSize> last;
    for (auto it = pattern.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        last = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return last;
}

// The main window at its size, as Xvfb shows it, and of a fixed size: at 1x
// and at twice the size, kept from the last run.
class WaylandWindow : public ::testing::TestWithParam<int> {};

TEST_P(WaylandWindow, HasItsSizeLooksAsOnXAndCannotBeResized)
{
    const int zoom = GetParam();
    GameOnWayland game(zoom);
    QProcessEnvironment protocolLog;
    protocolLog.insert("WAYLAND_DEBUG", "client");
    START_OR_SKIP(game, {}, protocolLog);

    const std::optional<SwayServer::Window> main = game.window("Vinkora");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->rect.width(), 201 * zoom);
    const int menuBar = main->rect.height() - 171 * zoom;
    EXPECT_GT(menuBar, 0);
    // sway floats a toplevel that asks for one size as its least and most.
    EXPECT_TRUE(main->floating);
    EXPECT_EQ(lastAsked(game.log(), "set_min_size"), main->rect.size());
    EXPECT_EQ(lastAsked(game.log(), "set_max_size"), main->rect.size());

    const QImage wayland = game.screen();
    EXPECT_EQ(boardFaults(wayland, game.client(), game.pictures().back(), zoom), std::vector<std::string>{});
    const OnX x = showOnX(zoom, {}, [](const QImage&, QPoint) { return true; });
    EXPECT_EQ(windowOnScreen(x.screen).size(), main->rect.size());
    EXPECT_EQ(differences(x, wayland, game.client()), "");
}

INSTANTIATE_TEST_SUITE_P(Zoom, WaylandWindow, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& zoom) { return std::to_string(zoom.param) + "x"; });

class Wayland : public ::testing::Test {
protected:
    GameOnWayland game;
};

TEST_F(Wayland, AClickTurnsTheCard)
{
    START_OR_SKIP(game);
    game.clickCell(19);
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.faceOf(19).has_value(); }, 10s)) << "cell 19 shows no face";
    EXPECT_TRUE(game.showsBack(22));
}

TEST_F(Wayland, TheKeysTurnTheCardUnderTheFrame)
{
    START_OR_SKIP(game);
    // The first arrow shows the frame on row 1, column 1; then one right.
    game.keys({"-k", "Down", "-k", "Right", "-k", "space"});
    // The frame covers the card's edge; a click on the green hides it.
    game.click(game.client() + QPoint(10, 100));
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.faceOf(2).has_value(); }, 10s)) << "cell 2 shows no face";
    EXPECT_TRUE(game.showsBack(1));
}

// P covers the board on Wayland too, the clock stands under the cover, and
// a click on the cover goes on and turns no card.
TEST_F(Wayland, PCoversTheBoardAndAClickOnTheCoverGoesOn)
{
    START_OR_SKIP(game);
    game.clickCell(1);
    std::optional<QString> firstFace;
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return (firstFace = game.faceOf(1)).has_value(); }, 10s));
    const QRect clock(game.client(), QSize(54, 40));
    const QImage clockAtStart = game.screen().copy(clock);
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.screen().copy(clock) != clockAtStart; }, 10s))
        << "the clock never ran";
    game.keys({"-k", "p"});
    std::vector<std::string> faults;
    ASSERT_TRUE(GameOnScreen::waitFor(
        [&] { return (faults = pausedBoardFaults(game.screen(), game.client(), game.pictures())).empty(); }, 10s))
        << faults.front();
    const QImage clockPaused = game.screen().copy(clock);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(game.screen().copy(clock), clockPaused) << "the clock ran on under the cover";

    game.clickCell(2);  // on the cover, over a face-down card
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.faceOf(1) == firstFace; }, 10s))
        << "the board did not come back";
    game.click(game.client() + QPoint(10, 100));  // the pointer off the card, onto the green
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.showsBack(2); }, 10s))
        << "the click on the cover turned a card";
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.screen().copy(clock) != clockPaused; }, 5s))
        << "the clock did not go on";
}

struct MenuCase {
    const char* name;
    QStringList wayland;  // wtype's arguments
    QStringList x;        // xdotool's keys for the same
};

const QStringList kAltZcaron = {"-M", "alt", "-k", "zcaron", "-m", "alt"};
const QStringList kAltP = {"-M", "alt", "-k", "p", "-m", "alt"};

// "&Parinktys" and "&Pagalba" share their access key: Alt+P opens the first.
const MenuCase kMenuCases[] = {
    {"Zaidimas", kAltZcaron, {"alt+zcaron"}},
    {"Parinktys", kAltP, {"alt+p"}},
    {"Pagalba", kAltP + QStringList{"-k", "Right"}, {"alt+p", "Right"}},
};

void PrintTo(const MenuCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaylandMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(WaylandMenu, OpensByAltAndItsLetterAsOnX)
{
    const MenuCase& c = GetParam();
    GameOnWayland game;
    START_OR_SKIP(game);
    const int menuBar = game.mainWindow().height() - 171;
    game.keys(c.wayland);
    QImage wayland;
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return menuShows(wayland = game.screen(), game.client(), menuBar); }, 10s))
        << "no menu opened";
    const OnX x =
        showOnX(1, c.x, [&](const QImage& screen, QPoint client) { return menuShows(screen, client, menuBar); });
    EXPECT_EQ(differences(x, wayland, game.client()), "");
    // It stays open until a key or click closes it, as on X.
    EXPECT_TRUE(menuShows(game.screen(), game.client(), menuBar));
}

INSTANTIATE_TEST_SUITE_P(Menus, WaylandMenu, ::testing::ValuesIn(kMenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& menu) { return menu.param.name; });

TEST_F(Wayland, AMenuItemByItsLetterRunsItsCommand)
{
    START_OR_SKIP(game);
    game.keys(kAltP + QStringList{"-k", "Right"});  // "Parinktys", then "Pagalba"
    game.keys({"-k", "a"});                         // "Apie..", from the open menu
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.window("Apie žaidimą").has_value(); }, 10s))
        << "no about window";
    game.keys({"-k", "Return"});  // its "Gerai"
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return !game.window("Apie žaidimą").has_value(); }, 10s));
    game.keys(kAltZcaron + QStringList{"-k", "b"});  // "Žaidimas", "Baik"
    EXPECT_TRUE(game.endsNormally()) << game.log().toStdString();
}

TEST_F(Wayland, TheBestFiveWindowTakesATypedName)
{
    START_OR_SKIP(game, {QByteArray("90 100\r\n")});
    game.keys(kAltP + QStringList{"-k", "Right", "-k", "g"});  // "Parinktys", "Pagalba", "Geriausi"
    std::optional<SwayServer::Window> bestFive;
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return (bestFive = game.window("Geriausi")).has_value(); }, 10s))
        << "no best-five window";
    EXPECT_EQ(bestFive->rect.size(), QSize(322, 272));
    // The name box has the keyboard; ž and ė are DE and EB in Windows-1257.
    game.keys({"Žygimantė"});
    game.click(bestFive->rect.topLeft() + QPoint(104 + 113 / 2, 232 + 25 / 2));  // "Gerai"
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return !game.window("Geriausi").has_value(); }, 10s));
    EXPECT_TRUE(game.fileBytes("vinkora.bst").startsWith("\xDEygimant\xEB\r\n90\r\n100\r\n"))
        << game.fileBytes("vinkora.bst").toStdString();
    EXPECT_EQ(game.fileBytes("vinkora.dat"), QByteArray());
}

// The name box at 1x and at 3x: its caret blinks, and a triple click then a
// typed letter replaces the name.
class WaylandNameBox : public ::testing::TestWithParam<int> {};

TEST_P(WaylandNameBox, ItsCaretBlinksAndATripleClickThenALetterReplacesTheName)
{
    const int zoom = GetParam();
    GameOnWayland game(zoom);
    START_OR_SKIP(game, {QByteArray("90 100\r\n")});
    game.keys(kAltP + QStringList{"-k", "Right", "-k", "g"});  // "Parinktys", "Pagalba", "Geriausi"
    std::optional<SwayServer::Window> bestFive;
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return (bestFive = game.window("Geriausi")).has_value(); }, 10s))
        << "no best-five window";
    // 90 points enter the reset table first: the box on row 1.
    const QRect box(bestFive->rect.topLeft() + QPoint(104, 96) * zoom, QSize(57, 21) * zoom);
    const QRect text = box.adjusted(3 * zoom, 2 * zoom, -3 * zoom, -2 * zoom);
    game.keys({"Ona"});

    // Out and back, twice over, in the three seconds of three blinks.
    EXPECT_TRUE(GameOnScreen::caretBlinks([&] { return game.screen(); }, text, zoom, 3s)) << "the caret does not blink";

    for (int click = 0; click < 3; ++click)
        game.click(box.topLeft() + QPoint(8, 10) * zoom);
    game.keys({"K"});
    game.click(bestFive->rect.topLeft() + QPoint(104 + 113 / 2, 232 + 25 / 2) * zoom);  // "Gerai"
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return !game.window("Geriausi").has_value(); }, 10s));
    EXPECT_TRUE(game.fileBytes("vinkora.bst").startsWith("K\r\n90\r\n100\r\n"))
        << game.fileBytes("vinkora.bst").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zoom, WaylandNameBox, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& zoom) { return std::to_string(zoom.param) + "x"; });

}  // namespace
}  // namespace vinkora::testing
