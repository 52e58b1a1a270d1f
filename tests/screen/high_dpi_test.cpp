// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game on a screen of twice the pixel density (QT_SCALE_FACTOR=2):
// the window twice as large every way, its pixel art in whole pixels and its
// text drawn at the screen's own resolution.

#include <gtest/gtest.h>
#include <memory>

#include "support/board_on_screen.h"
#include "support/game_on_screen.h"
#include "support/pixels.h"

namespace vinkora::testing {
namespace {

constexpr QRect kStatusRow{0, 0, 201, 40};  // the two labels and the face button
constexpr QRect kFaceButton{55, 1, 89, 40};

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

// The game's screen once its board shows, at one scale.
struct Shown {
    std::string fault;  // empty when the board showed
    QImage screen;
    QPoint client;
    QRect window;
    QImage back;
};

Shown showAtScale(int scale)
{
    GameOnScreen game(scale);
    Shown shown;
    shown.fault = game.start();
    shown.screen = game.screen();
    shown.client = game.client();
    shown.window = windowOnScreen(shown.screen);
    if (shown.fault.empty())
        shown.back = game.pictures().back();
    return shown;
}

class HighDpi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        single = std::make_unique<Shown>(showAtScale(1));
        twice = std::make_unique<Shown>(showAtScale(2));
    }
    static void TearDownTestSuite()
    {
        single.reset();
        twice.reset();
    }
    void SetUp() override
    {
        ASSERT_EQ(single->fault, "") << "at scale 1";
        ASSERT_EQ(twice->fault, "") << "no board in whole 2 x 2 pixels at scale 2";
    }
    // An area of the client, in the window's own units, on the screen.
    static QRect onScreen(const Shown& shown, const QRect& area, int scale)
    {
        return {shown.client + area.topLeft() * scale, area.size() * scale};
    }

    static inline std::unique_ptr<Shown> single;
    static inline std::unique_ptr<Shown> twice;
};

TEST_F(HighDpi, TheWindowIsTwiceAsLargeInEveryDirection)
{
    EXPECT_EQ(twice->window.size(), single->window.size() * 2)
        << "at scale 1: " << single->window.width() << " x " << single->window.height();
    EXPECT_EQ(twice->window.bottomRight() - twice->client + QPoint(1, 1), QPoint(201, 171) * 2);
}

TEST_F(HighDpi, EveryCardIsTheCardBackInWhole2By2Pixels)
{
    for (const std::string& fault : boardFaults(twice->screen, twice->client, twice->back, 2))
        ADD_FAILURE() << fault;
}

TEST_F(HighDpi, TheFaceIsItsGlyphInWhole2By2Pixels)
{
    const QImage glyph = stagedPicture("vinkora1.bmp");
    ASSERT_EQ(glyph.size(), QSize(32, 32));
    EXPECT_TRUE(showsGlyph(twice->screen, onScreen(*twice, kFaceButton, 2), glyph, 2))
        << "the start face is not on the button in whole 2 x 2 pixels";
}

// Text drawn at the screen's resolution, not enlarged: its edges are as thin
// as at scale 1, so they take a smaller share of the larger glyphs; doubled
// pixels would keep the share and a smooth enlargement would raise it.
TEST_F(HighDpi, TextIsDrawnAtTheScreensResolution)
{
    const QRect status = onScreen(*twice, kStatusRow, 2);
    const Ink atOne = redInk(single->screen, onScreen(*single, kStatusRow, 1));
    const Ink atTwo = redInk(twice->screen, status);
    ASSERT_GT(atOne.full, 50) << "no red text in the status row";
    EXPECT_FALSE(onlyDoubledPixels(twice->screen, status));
    EXPECT_GT(atTwo.full, 3 * atOne.full);
    EXPECT_LT(atTwo.edgeShare(), 0.8 * atOne.edgeShare())
        << "edge pixels " << atOne.edge << " of " << atOne.full + atOne.edge << " at scale 1, " << atTwo.edge << " of "
        << atTwo.full + atTwo.edge << " at scale 2";
}

}  // namespace
}  // namespace vinkora::testing
