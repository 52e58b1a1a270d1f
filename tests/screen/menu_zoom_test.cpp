// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game's menus on a real X server at 1x, 2x, 3x and 6x (the
// largest a 3840 x 2160 screen fits): each popup is its 1x picture with each
// pixel a block, so every item stands whole, check marks and F1 included.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/board_on_screen.h"
#include "support/game_on_screen.h"
#include "support/test_tools.h"

namespace vinkora::testing {
namespace {

constexpr int kMenus = 3;  // "Žaidimas", "Parinktys", "Pagalba"

// The part of `after` below the menu bar that differs from `before`: the
// open popup.
QImage popupOf(const QImage& before, const QImage& after, int top)
{
    QRect changed;
    for (int y = top; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed.isEmpty() ? QImage() : after.copy(changed);
}

// Opens each menu in turn, the first by a click on the bar and the others by
// the right arrow, and returns their popups as the screen shows them; the
// game started with the extra environment, through the command if one is given.
std::vector<QImage> menusAt(int zoom, std::string& fault, const QProcessEnvironment& extra = {},
                            const QStringList& through = {})
{
    GameOnScreen game(1, zoom);
    game.startThrough(through);
    fault = game.start({}, extra);
    if (!fault.empty())
        return {};
    const QImage before = game.screen();
    const int top = game.client().y();
    game.click(game.client() + QPoint(12, -8) * zoom);
    std::vector<QImage> popups;
    for (int menu = 0; menu < kMenus; ++menu) {
        if (menu > 0)
            game.keys({"Right"});
        QImage popup;
        // Painted once it stands still.
        GameOnScreen::waitFor(
            [&] {
                const QImage seen = popupOf(before, game.screen(), top);
                const bool settled = !seen.isNull() && seen == popup;
                popup = seen;
                return settled;
            },
            std::chrono::seconds(5));
        popups.push_back(popup);
    }
    game.keys({"Escape"});
    return popups;
}

std::string blockFault(const QImage& plain, const QImage& zoomed, int k)
{
    if (zoomed.size() != plain.size() * k)
        return "popup " + std::to_string(zoomed.width()) + " x " + std::to_string(zoomed.height()) + ", at 1x " +
               std::to_string(plain.width()) + " x " + std::to_string(plain.height());
    for (int y = 0; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x)
            if (zoomed.pixel(x, y) != plain.pixel(x / k, y / k))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is not the 1x one enlarged";
    return "";
}

TEST(MenusAtAZoom, EachPopupIsItsPlainPictureEnlarged)
{
    std::string fault;
    const std::vector<QImage> plain = menusAt(1, fault);
    ASSERT_EQ(fault, "");
    ASSERT_EQ(plain.size(), std::size_t(kMenus));
    for (const QImage& popup : plain)
        ASSERT_GE(popup.width(), 60) << "no popup at 1x";
    for (const int zoom : {2, 3, 6}) {
        SCOPED_TRACE("at " + std::to_string(zoom) + "x");
        const std::vector<QImage> popups = menusAt(zoom, fault);
        ASSERT_EQ(fault, "");
        ASSERT_EQ(popups.size(), std::size_t(kMenus));
        for (int menu = 0; menu < kMenus; ++menu)
            EXPECT_EQ(blockFault(plain[std::size_t(menu)], popups[std::size_t(menu)], zoom), "") << "menu " << menu + 1;
    }
}

const QString kFontsWineFile = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");

// A command that runs the program after it with the file hidden from it, a
// /dev/null bound over it in a mount namespace of its own (as root; else in
// a user namespace too).
QStringList hiding(const QString& file)
{
    return {QStringLiteral(VINKORA_UNSHARE),
            ::geteuid() == 0 ? "-m" : "-rm",
            "--propagation",
            "private",
            "sh",
            "-c",
            "mount --bind /dev/null \"$1\" && shift && exec \"$@\"",
            "sh",
            file};
}

// MS Sans Serif where fontconfig finds a player's own fonts, and not where
// Debian's fonts-wine keeps it (that file hidden from the game by a private
// mount namespace): the menus are drawn as with the system's font, pixel
// for pixel. With neither, they are not, which shows the hiding works.
TEST(MenusWithTheFontOfThePlayer, AreDrawnAsWithTheSystemsFont)
{
    const QString& system = kFontsWineFile;
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_UNSHARE, "unshare");
    if (!QFileInfo(system).isFile())
        GTEST_SKIP() << system.toStdString() << " is not installed (fonts-wine)";
    const QStringList hidden = hiding(system);
    std::string fault;
    const std::vector<QImage> withTheSystemsFont = menusAt(1, fault);
    ASSERT_EQ(fault, "");
    ASSERT_EQ(withTheSystemsFont.size(), std::size_t(kMenus));

    QTemporaryDir player;
    ASSERT_TRUE(QDir().mkpath(player.filePath("data/fonts")));
    ASSERT_TRUE(QFile::copy(system, player.filePath("data/fonts/ms_sans_serif.ttf")));
    QProcessEnvironment fontOfThePlayer;
    fontOfThePlayer.insert("XDG_DATA_HOME", player.filePath("data"));
    fontOfThePlayer.insert("XDG_CACHE_HOME", player.filePath("cache"));  // fontconfig's, not the machine's
    const std::vector<QImage> withThePlayersFont = menusAt(1, fault, fontOfThePlayer, hidden);
    ASSERT_EQ(fault, "");
    ASSERT_EQ(withThePlayersFont.size(), std::size_t(kMenus));
    for (int menu = 0; menu < kMenus; ++menu)
        EXPECT_EQ(withThePlayersFont[std::size_t(menu)], withTheSystemsFont[std::size_t(menu)]) << "menu " << menu + 1;

    QProcessEnvironment noFont;
    noFont.insert("XDG_DATA_HOME", player.filePath("nothing"));
    noFont.insert("XDG_CACHE_HOME", player.filePath("cache"));
    const std::vector<QImage> withoutIt = menusAt(1, fault, noFont, hidden);
    ASSERT_EQ(fault, "");
    ASSERT_EQ(withoutIt.size(), std::size_t(kMenus));
    EXPECT_NE(withoutIt[0], withTheSystemsFont[0]) << "the font was not hidden";
}

// Without MS Sans Serif anywhere, the game says so in one line on standard
// error that names the package to install, and shows its board: no box.
TEST(WithoutTheWindowFont, OneLineOnStandardErrorNamesItsPackageAndNoBoxShows)
{
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_UNSHARE, "unshare");
    if (!QFileInfo(kFontsWineFile).isFile())
        GTEST_SKIP() << kFontsWineFile.toStdString() << " is not installed (fonts-wine)";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir folder;
    ASSERT_EQ(StageGame(folder.filePath("game"), {}), "");
    QProcessEnvironment environment = server.environment();
    ASSERT_EQ(MakeGameEnvironment(environment, 1), "");
    environment.insert("XDG_DATA_HOME", folder.filePath("nothing"));
    environment.insert("XDG_CACHE_HOME", folder.filePath("cache"));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(folder.filePath("game"));
    const QStringList command = hiding(kFontsWineFile) << folder.filePath("game/vinkora");
    game.start(command.front(), command.mid(1));
    ASSERT_TRUE(game.waitForStarted(5000));
    const XScreen x(server.display());
    const QImage back = stagedPicture("knopka.bmp");
    const bool shown = GameOnScreen::waitFor([&] { return findClient(x, back).has_value(); }, std::chrono::seconds(10));
    const QStringList titles = x.titles();
    game.kill();
    game.waitForFinished(5000);
    EXPECT_TRUE(shown) << "no board";
    EXPECT_EQ(titles, QStringList{"Vinkora"}) << "a box besides the main window";
    const QStringList lines = QString::fromLocal8Bit(game.readAllStandardError()).split('\n');
    EXPECT_EQ(lines.filter("MS Sans Serif"),
              QStringList{"vinkora: the font MS Sans Serif is not installed, the windows use Liberation Sans: "
                          "install the package fonts-wine"});
}

}  // namespace
}  // namespace vinkora::testing
