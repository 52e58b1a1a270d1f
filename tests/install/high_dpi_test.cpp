// The staged game on a screen of twice the pixel density (QT_SCALE_FACTOR=2):
// the window twice as large every way, its pixel art in whole pixels and its
// text drawn at the screen's own resolution.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "install/board_on_screen.h"
#include "support/x_server.h"

namespace vinkora::testing {
namespace {

const QRgb kRoot = qRgb(0, 0, 0);
constexpr QRect kStatusRow{0, 0, 201, 40};     // the two labels and the face button
constexpr QRect kFaceButton{55, 1, 89, 40};

// A game folder of the test's own: the staged pictures and sounds linked,
// both result files empty, so that start-up has nothing to report.
class GameFolder {
public:
    GameFolder()
    {
        const QDir stage(QStringLiteral(VINKORA_STAGE_DIR));
        for (const QString& name : stage.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            // The result files are the test's own, never the stage's through a link.
            if (name == "vinkora" || name == "vinkora.dat" || name == "vinkora.bst")
                continue;
            EXPECT_TRUE(QFile::link(stage.filePath(name), dir_.filePath(name))) << name.toStdString();
        }
        for (const char* name : {"vinkora.dat", "vinkora.bst"}) {
            QFile file(dir_.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        }
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Everything on the screen that is not the black root: the one window, as
// there is no window manager.
QRect windowOnScreen(const QImage& screen)
{
    QRect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) != kRoot)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The labels' red text on black: fully inked pixels and the part-inked ones
// of the glyphs' edges.
struct Ink {
    int full = 0;
    int edge = 0;
    double edgeShare() const { return full + edge > 0 ? double(edge) / (full + edge) : 1.0; }
};

Ink redInk(const QImage& screen, const QRect& area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            if (qGreen(p) != 0 || qBlue(p) != 0 || qRed(p) == 0)
                continue;
            ++(qRed(p) == 255 ? ink.full : ink.edge);
        }
    }
    return ink;
}

// Whether every 2 x 2 block of the area is one colour: drawn at half the
// resolution and doubled.
bool onlyDoubledPixels(const QImage& screen, const QRect& area)
{
    for (int y = area.top(); y < area.bottom(); y += 2) {
        for (int x = area.left(); x < area.right(); x += 2) {
            const QRgb p = screen.pixel(x, y);
            if (screen.pixel(x + 1, y) != p || screen.pixel(x, y + 1) != p || screen.pixel(x + 1, y + 1) != p)
                return false;
        }
    }
    return true;
}

struct Shown {
    BoardOnScreen board;
    QRect window;
};

Shown showAtScale(int scale)
{
    XServer server(QStringLiteral("1280x1024x24"));
    EXPECT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    GameFolder folder;
    QProcessEnvironment env = server.environment();
    for (const char* name : {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        env.remove(name);
    env.insert("QT_SCALE_FACTOR", QString::number(scale));
    env.insert("SDL_AUDIODRIVER", "dummy");

    QProcess game;
    game.setWorkingDirectory(folder.path());
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(VINKORA_STAGE_DIR "/vinkora"), {});
    EXPECT_TRUE(game.waitForStarted(5000));
    QTemporaryDir dir;
    Shown shown{waitForBoard(server, scale, dir.filePath("screen.png")), {}};
    shown.window = windowOnScreen(shown.board.screen);
    game.kill();
    game.waitForFinished(5000);
    return shown;
}

class HighDpi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        single = new Shown(showAtScale(1));
        twice = new Shown(showAtScale(2));
    }
    static void TearDownTestSuite()
    {
        delete single;
        delete twice;
    }
    void SetUp() override
    {
        ASSERT_TRUE(single->board.client) << "no board at scale 1";
        ASSERT_TRUE(twice->board.client) << "no board in whole 2 x 2 pixels at scale 2";
    }
    // An area of the client, in the window's own units, on the screen.
    static QRect onScreen(const Shown& shown, const QRect& area, int scale)
    {
        return {*shown.board.client + area.topLeft() * scale, area.size() * scale};
    }

    static inline Shown* single = nullptr;
    static inline Shown* twice = nullptr;
};

TEST_F(HighDpi, TheWindowIsTwiceAsLargeInEveryDirection)
{
    EXPECT_EQ(twice->window.size(), single->window.size() * 2)
        << "at scale 1: " << single->window.width() << " x " << single->window.height();
    EXPECT_EQ(twice->window.bottomRight() - *twice->board.client + QPoint(1, 1), QPoint(201, 171) * 2);
}

TEST_F(HighDpi, EveryCardIsTheCardBackInWhole2By2Pixels)
{
    for (const std::string& fault : boardFaults(twice->board, 2))
        ADD_FAILURE() << fault;
}

TEST_F(HighDpi, TheFaceIsItsGlyphInWhole2By2Pixels)
{
    const QImage glyph = stagedPicture("vinkora1.bmp");
    ASSERT_EQ(glyph.size(), QSize(32, 32));
    const QRgb ground = glyph.pixel(0, glyph.height() - 1);  // the button shows through there
    const QRect button = onScreen(*twice, kFaceButton, 2);
    bool found = false;
    for (int y = button.top(); y < button.bottom() && !found; ++y)
        for (int x = button.left(); x < button.right() && !found; ++x)
            found = showsEnlarged(twice->board.screen, {x, y}, glyph, 2, ground);
    EXPECT_TRUE(found) << "the start face is not on the button in whole 2 x 2 pixels";
}

// Text drawn at the screen's resolution, not enlarged: its edges are as thin
// as at scale 1, so they take a smaller share of the larger glyphs; doubled
// pixels would keep the share and a smooth enlargement would raise it.
TEST_F(HighDpi, TextIsDrawnAtTheScreensResolution)
{
    const QRect status = onScreen(*twice, kStatusRow, 2);
    const Ink atOne = redInk(single->board.screen, onScreen(*single, kStatusRow, 1));
    const Ink atTwo = redInk(twice->board.screen, status);
    ASSERT_GT(atOne.full, 50) << "no red text in the status row";
    EXPECT_FALSE(onlyDoubledPixels(twice->board.screen, status));
    EXPECT_GT(atTwo.full, 3 * atOne.full);
    EXPECT_LT(atTwo.edgeShare(), 0.8 * atOne.edgeShare())
        << "edge pixels " << atOne.edge << " of " << atOne.full + atOne.edge << " at scale 1, " << atTwo.edge
        << " of " << atTwo.full + atTwo.edge << " at scale 2";
}

}  // namespace
}  // namespace vinkora::testing
