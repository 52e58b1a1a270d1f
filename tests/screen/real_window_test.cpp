// The staged game in a real X server: its window as the player sees it.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "support/x_server.h"
#include "ui/cell_table.h"

namespace vinkora::testing {
namespace {

constexpr QPoint kWindowPosition{185, 101};
const QRgb kGreen = qRgb(0, 128, 0);

bool sameBlock(const QImage& screen, QPoint at, const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (screen.pixel(at + QPoint(x, y)) != picture.pixel(x, y))
                return false;
    return true;
}

// The client area starts under the menu bar, whose height is the toolkit's;
// find it by the card back that cell 1 shows.
int clientTop(const QImage& screen, const QImage& back)
{
    for (int top = kWindowPosition.y(); top < kWindowPosition.y() + 80; ++top)
        if (sameBlock(screen, QPoint(kWindowPosition.x() + 35, top + 64), back))
            return top;
    return -1;
}

TEST(RealWindow, ShowsTheCardBackInEveryCellOnGreen)
{
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";

    QProcess game;
    game.setWorkingDirectory(QStringLiteral(VINKORA_STAGE_DIR));
    QProcessEnvironment environment = server.environment();
    environment.insert("SDL_AUDIODRIVER", "dummy");  // no sound card here: no box over the board
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(VINKORA_STAGE_DIR "/vinkora"), {});
    ASSERT_TRUE(game.waitForStarted(5000));

    const QImage back = QImage(QStringLiteral(VINKORA_STAGE_DIR "/paveiksliukai/knopka.bmp"))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), QSize(16, 16));

    QTemporaryDir dir;
    QImage screen;
    int top = -1;
    for (int attempt = 0; attempt < 50 && top < 0; ++attempt) {
        QTest::qWait(200);
        screen = grabScreen(server, dir.filePath("screen.png"));
        if (!screen.isNull())
            top = clientTop(screen, back);
    }
    game.kill();
    game.waitForFinished(5000);
    ASSERT_GE(top, kWindowPosition.y()) << "no card back where cell 1 should be";
    const QPoint client(kWindowPosition.x(), top);

    // No window manager here: the window's corner is exactly where it asked.
    const QRgb root = qRgb(0, 0, 0);
    EXPECT_EQ(screen.pixel(kWindowPosition + QPoint(-1, 5)), root);
    EXPECT_EQ(screen.pixel(kWindowPosition + QPoint(5, -1)), root);
    EXPECT_NE(screen.pixel(kWindowPosition + QPoint(5, 5)), root);  // the menu bar
    EXPECT_EQ(screen.pixel(client + QPoint(201, 100)), root);       // 201 wide
    EXPECT_EQ(screen.pixel(client + QPoint(100, 171)), root);       // 171 high

    for (const CellEntry& cell : CellTable) {
        const QPoint at = client + QPoint(cell.left, cell.top);
        EXPECT_TRUE(sameBlock(screen, at, back)) << "cell " << cell.number;
        for (int y = 0; y < cell.height; ++y)
            for (int x = back.width(); x < cell.width; ++x)  // cells 19 and 39: the 17th column
                EXPECT_EQ(screen.pixel(at + QPoint(x, y)), kGreen) << "cell " << cell.number;
    }
    // The gaps: the column between cells 1 and 2, the row under row 1, the margins.
    for (int y = 64; y < 64 + 16; ++y)
        EXPECT_EQ(screen.pixel(client + QPoint(51, y)), kGreen) << y;
    for (int x = 35; x < 170; ++x)
        EXPECT_EQ(screen.pixel(client + QPoint(x, 80)), kGreen) << x;
    for (int y = 57; y < 171; ++y) {
        EXPECT_EQ(screen.pixel(client + QPoint(0, y)), kGreen) << y;
        EXPECT_EQ(screen.pixel(client + QPoint(200, y)), kGreen) << y;
    }
    for (int x = 0; x < 201; ++x)
        EXPECT_EQ(screen.pixel(client + QPoint(x, 170)), kGreen) << x;
}

}  // namespace
}  // namespace vinkora::testing
