// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game started at the zoom the player left: read from their
// configuration folder, limited by the screen, multiplied by a screen that Qt
// already scales; the zoom a run changes is the next run's.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "support/board_on_screen.h"
#include "support/game_on_screen.h"
#include "support/staged_pictures.h"
#include "support/temp_folder.h"
#include "support/work_folder.h"
#include "support/x_screen.h"
#include "support/x_server.h"

namespace vinkora::testing {
namespace {

constexpr QPoint kWindowPosition{185, 101};

class GameAtZoom {
public:
    explicit GameAtZoom(const QString& screen) : server_(screen), x_(server_.display()) {}

    // Starts the game with the kept settings ("" for none) and waits for the
    // board drawn in blocks of `scale`; "" when it shows so, with every cell.
    std::string start(const QByteArray& kept, int scale, const QString& qtScale = {})
    {
        if (std::string fault = launch(kept, qtScale); !fault.empty())
            return fault;
        return waitFor(scale);
    }

    // Starts the game without one of its files (a path in its folder), ""
    // once it runs.
    std::string launchWithout(const QString& file, const QByteArray& kept)
    {
        missing_ = file;
        return launch(kept, {});
    }

    // The box at start-up in its place on the screen: the one window titled
    // Vinkora that is not the main window at its place (which shows beside
    // a box raised after the first frame).
    std::optional<QRect> shownBox()
    {
        std::optional<QRect> found;
        GameOnScreen::waitFor(
            [&] {
                QProcess tool;
                tool.setProcessEnvironment(server_.environment());
                tool.start(QStringLiteral(VINKORA_XDOTOOL),
                           {"search", "--onlyvisible", "--name", "^Vinkora$", "getwindowgeometry", "--shell", "%@"});
                if (!tool.waitForFinished(5000))
                    tool.kill();
                std::map<QString, int> values;
                const auto take = [&] {
                    if (values.count("WIDTH") && values.count("X") &&
                        QPoint(values["X"], values["Y"]) != kWindowPosition * qtScale_)
                        found = QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
                    values.clear();
                };
                for (const QString& line : QString::fromLatin1(tool.readAllStandardOutput()).split('\n')) {
                    const QStringList pair = line.split('=');
                    if (pair.size() != 2)
                        continue;
                    if (pair[0] == "WINDOW")
                        take();
                    values[pair[0]] = pair[1].toInt();
                }
                take();
                return found.has_value();
            },
            std::chrono::seconds(20));
        return found;
    }

    QImage grab(const QRect& area) const { return x_.grab(area); }

private:
    std::string launch(const QByteArray& kept, const QString& qtScale)
    {
        if (server_.display().isEmpty())
            return "Xvfb did not start";
        QProcessEnvironment env = server_.environment();
        const QString folder = env.value("XDG_CONFIG_HOME") + "/vinkora";
        if (!kept.isEmpty()) {
            QDir().mkpath(folder);
            QFile file(folder + "/vinkora.conf");
            if (!file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size())
                return "the settings could not be written";
        }
        env.insert("SDL_AUDIODRIVER", "dummy");
        for (const char* name : {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR"})
            env.remove(name);
        if (!qtScale.isEmpty())
            env.insert("QT_SCALE_FACTOR", qtScale);
        qtScale_ = qtScale.isEmpty() ? 1 : qtScale.toInt();
        const QString game = QString::fromStdString(folder_.path("game"));
        if (!QFile::exists(game + "/vinkora") && !CopyFolder(QStringLiteral(VINKORA_STAGE_DIR), game))
            return "the staged game folder could not be copied";
        if (!missing_.isEmpty() && !QFile::remove(game + "/" + missing_))
            return "the file could not be taken away";
        game_.setWorkingDirectory(game);
        game_.setProcessEnvironment(env);
        game_.start(game + "/vinkora", {});
        if (!game_.waitForStarted(5000))
            return "the game did not start";
        return {};
    }

public:
    std::string waitFor(int scale)
    {
        // The zoom is the kept one times Qt's own scale: a block of `scale`.
        const int zoom = scale / qtScale_;
        std::optional<QPoint> client;
        GameOnScreen::waitFor([&] { return (client = findClient(x_, back_, qtScale_, zoom)).has_value(); },
                              std::chrono::seconds(20));
        if (!client)
            return "no board in blocks of " + std::to_string(scale);
        std::vector<std::string> faults;
        QImage screen;
        // The board may still be painting when cell 1 first shows.
        GameOnScreen::waitFor(
            [&] {
                screen = x_.grab();
                faults = boardFaults(screen, *client, back_, scale);
                return faults.empty();
            },
            std::chrono::seconds(5));
        if (!faults.empty())
            return faults.front();
        // In the screen's own pixels where Qt scales it.
        if (windowOnScreen(screen).topLeft() != kWindowPosition * qtScale_)
            return "the window is not at 185,101";
        return {};
    }

    // Off every window: a button under the pointer is drawn lit.
    void pointerAway()
    {
        QProcess tool;
        tool.setProcessEnvironment(server_.environment());
        tool.start(QStringLiteral(VINKORA_XDOTOOL), {"mousemove", "0", "0"});
        if (!tool.waitForFinished(5000))
            tool.kill();
    }

    void key(const QString& name)
    {
        for (const QStringList& arguments :
             {QStringList{"search", "--name", "^Vinkora$", "windowfocus", "--sync"}, QStringList{"key", name}}) {
            QProcess tool;
            tool.setProcessEnvironment(server_.environment());
            tool.start(QStringLiteral(VINKORA_XDOTOOL), arguments);
            if (!tool.waitForFinished(5000))
                tool.kill();
        }
    }

    void stop()
    {
        game_.kill();
        game_.waitForFinished(5000);
    }
    ~GameAtZoom() { stop(); }

    QByteArray kept() const
    {
        QFile file(server_.environment().value("XDG_CONFIG_HOME") + "/vinkora/vinkora.conf");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

private:
    XServer server_;
    XScreen x_;
    TempFolder folder_;
    QProcess game_;
    QImage back_ = stagedPicture("knopka.bmp");
    int qtScale_ = 1;
    QString missing_;
};

TEST(ZoomAtStart, AChangedZoomIsTheNextRunsAndCtrl0TakesItBack)
{
    GameAtZoom game(QStringLiteral("1280x1024x24"));
    ASSERT_EQ(game.start({}, 1), "") << "nothing kept: 1x";
    game.key("ctrl+plus");
    ASSERT_EQ(game.waitFor(2), "");
    game.stop();

    ASSERT_EQ(game.start({}, 2), "") << "kept: " << game.kept().toStdString();
    game.key("ctrl+0");
    ASSERT_EQ(game.waitFor(1), "");
    game.stop();
    ASSERT_EQ(game.start({}, 1), "");
}

// A box that start-up raises already shows at the kept zoom: its 1x picture
// with every pixel a 3 x 3 block. A missing picture is told while the window
// is made, before it shows; a missing best-five table just after the board
// appears.
class BoxAtStart : public ::testing::TestWithParam<const char*> {};

TEST_P(BoxAtStart, ShowsAtTheKeptZoom)
{
    QImage plain;
    for (const int zoom : {1, 3}) {
        SCOPED_TRACE("at " + std::to_string(zoom) + "x");
        GameAtZoom game(QStringLiteral("1280x1024x24"));
        ASSERT_EQ(
            game.launchWithout(QString::fromLatin1(GetParam()), "[window]\nzoom=" + QByteArray::number(zoom) + "\n"),
            "");
        const std::optional<QRect> box = game.shownBox();
        ASSERT_TRUE(box.has_value()) << "no box";
        game.pointerAway();
        QImage shown;
        // Painted once it stands still.
        GameOnScreen::waitFor(
            [&] {
                const QImage seen = game.grab(*box);
                const bool settled = seen == shown && qGray(seen.pixel(seen.width() / 2, seen.height() / 2)) > 0;
                shown = seen;
                return settled;
            },
            std::chrono::seconds(5));
        ASSERT_FALSE(shown.isNull()) << "the box was not seen";
        if (zoom == 1) {
            plain = shown;
            continue;
        }
        ASSERT_EQ(shown.size(), plain.size() * zoom);
        int faults = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                faults += shown.pixel(x, y) != plain.pixel(x / zoom, y / zoom);
        EXPECT_EQ(faults, 0) << "pixels that are not the 1x box enlarged";
    }
}

INSTANTIATE_TEST_SUITE_P(Missing, BoxAtStart, ::testing::Values("paveiksliukai/vinkora1.bmp", "vinkora.bst"),
                         [](const ::testing::TestParamInfo<const char*>& file) {
                             return std::string(file.param).find(".bst") != std::string::npos ? "BestFiveTable"
                                                                                              : "StartFace";
                         });

struct Kept {
    const char* name;
    const char* screen;
    QByteArray settings;
    int scale;
    const char* qtScale;
};

void PrintTo(const Kept& kept, std::ostream* out)
{
    *out << kept.name;
}

class KeptZoom : public ::testing::TestWithParam<Kept> {};

TEST_P(KeptZoom, StartsInBlocksOfTheScale)
{
    GameAtZoom game(QString::fromLatin1(GetParam().screen));
    EXPECT_EQ(game.start(GetParam().settings, GetParam().scale, QString::fromLatin1(GetParam().qtScale)), "");
}

// On 1280 x 1024 the about window fits 3 times its size, not 4.
INSTANTIATE_TEST_SUITE_P(
    Settings, KeptZoom,
    ::testing::Values(Kept{"Twice", "1280x1024x24", "[window]\nzoom=2\n", 2, ""},
                      Kept{"MoreThanTheScreenFitsGivesTheLargestThatFits", "1280x1024x24", "[window]\nzoom=5\n", 3, ""},
                      Kept{"NoWholeFactorGivesOne", "1280x1024x24", "[window]\nzoom=two\n", 1, ""},
                      Kept{"ZeroGivesOne", "1280x1024x24", "[window]\nzoom=0\n", 1, ""},
                      Kept{"TwiceOnAScreenQtScalesByTwo", "2560x1600x24", "[window]\nzoom=2\n", 4, "2"}),
    [](const auto& entry) { return std::string(entry.param.name); });

}  // namespace
}  // namespace vinkora::testing
