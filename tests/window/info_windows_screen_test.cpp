// The staged game in a real X server: the help and about windows opened by
// their keys, as the player sees them, pixel for pixel against their
// definitions; a second F1 opens nothing; Enter and Space close them.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "info_window_pixels.h"
#include "support/work_folder.h"
#include "support/x_server.h"

namespace vinkora::testing {
namespace {

constexpr QSize kScreen{640, 480};

// The staged game's files in a folder of the test's own, with result files
// that the start-up reads without complaint: no result waiting, a reset table.
bool copyGameFolder(const QString& to)
{
    if (!CopyFolder(QStringLiteral(VINKORA_STAGE_DIR), to))
        return false;
    QFile results(to + "/vinkora.dat");
    results.open(QIODevice::WriteOnly);
    QFile table(to + "/vinkora.bst");
    table.open(QIODevice::WriteOnly);
    for (int row = 0; row < 5; ++row)
        table.write("ne\xFEinomas\r\n0\r\n0\r\n");
    return true;
}

class RealGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.display().isEmpty()) << "Xvfb did not start";
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(copyGameFolder(folder_.path())) << "the staged game not copied";
        QProcessEnvironment environment = server_.environment();
        environment.insert("SDL_AUDIODRIVER", "dummy");
        game_.setWorkingDirectory(folder_.path());
        game_.setProcessEnvironment(environment);
        game_.start(QStringLiteral(VINKORA_STAGE_DIR "/vinkora"), {});
        ASSERT_TRUE(game_.waitForStarted(5000));
        QStringList titled;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(titled = windows("^Vinkora$")).isEmpty(); }, 10000));
        QTest::qWait(200);
        // Just the main window: no error box over it.
        ASSERT_EQ(windows("^Vinkora$").size(), 1) << "a message box at start-up";
        // No window manager: give the main window the keyboard ourselves.
        xdotool({"windowfocus", "--sync", titled.front()});
    }

    void TearDown() override
    {
        game_.kill();
        game_.waitForFinished(5000);
    }

    QString xdotool(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(server_.environment());
        tool.start(QStringLiteral(VINKORA_XDOTOOL), arguments);
        if (!tool.waitForFinished(5000))
            tool.kill();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The ids of the shown windows whose title matches.
    QStringList windows(const QString& title)
    {
        return xdotool({"search", "--onlyvisible", "--name", title}).split('\n', Qt::SkipEmptyParts);
    }

    // The window's client area, centred on the screen as no window manager
    // moves it, once it shows its definition; the last fault if it never does.
    std::string faultOnScreen(const ExpectedWindow& window)
    {
        const QRect client(QPoint((kScreen.width() - window.client.width()) / 2,
                                  (kScreen.height() - window.client.height()) / 2),
                           window.client);
        std::string fault = "no screenshot";
        QTemporaryDir dir;
        for (int attempt = 0; attempt < 25 && !fault.empty(); ++attempt) {
            QTest::qWait(100);
            const QImage screen = grabScreen(server_, dir.filePath("screen.png"));
            if (screen.isNull())
                continue;
            fault = clientAreaFault(screen.copy(client), window);
            // Only the root window's black around it: exactly there.
            const QRgb root = qRgb(0, 0, 0);
            if (fault.empty() && (screen.pixel(client.left() - 1, client.top() + 5) != root ||
                                  screen.pixel(client.right() + 1, client.bottom() - 5) != root))
                fault = "the window is not centred on the screen";
        }
        return fault;
    }

    bool gone(const QString& title)
    {
        return QTest::qWaitFor([&] { return windows(title).isEmpty(); }, 3000);
    }

    XServer server_;
    QTemporaryDir folder_;
    QProcess game_;
};

TEST_F(RealGame, F1ShowsTheHelpWindowOnceAndAfterEnterClosedItTheBoardHasTheKeysAgain)
{
    xdotool({"key", "F1"});
    EXPECT_EQ(faultOnScreen(helpWindowDefinition()), "");
    xdotool({"key", "F1"});
    QTest::qWait(300);
    EXPECT_EQ(windows("^Kaip").size(), 1) << "one help window";
    xdotool({"key", "Return"});
    EXPECT_TRUE(gone("^Kaip"));
    // The board has the keyboard again.
    xdotool({"key", "F1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows("^Kaip").size() == 1; }, 3000));
}

TEST_F(RealGame, TheMenuShowsTheAboutWindowAndSpaceClosesIt)
{
    // "&Parinktys" and "&Pagalba" share their access key: Alt+P opens the
    // first, the arrow key goes on to the second.
    xdotool({"key", "alt+p"});
    QTest::qWait(200);
    xdotool({"key", "Right"});
    QTest::qWait(200);
    xdotool({"key", "a"});
    EXPECT_EQ(faultOnScreen(aboutWindowDefinition()), "");
    xdotool({"key", "space"});
    EXPECT_TRUE(gone("^Apie"));
}

}  // namespace
}  // namespace vinkora::testing
