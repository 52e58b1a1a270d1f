// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "errors/error.h"
#include "picture_files.h"
#include "ui/toolkit/cell_image.h"

namespace vinkora::testing {
namespace {

// Checks a picture cell by what it paints, what part of a picture it keeps, which mouse actions
// make it emit clicked, and what a failed load leaves behind. The painting tests put the cell on a
// green window and render the whole window, so paint outside the cell shows up as well as paint
// missing inside it. The tests of keeping, clicking and loading use a cell with no parent. Each
// test builds its own widgets, so none relies on another having run.
const QRgb kGreen = qRgb(0, 128, 0);
// Covers x 5 to 20 and y 4 to 19 of the 40x40 window, which leaves green on every side. The
// unequal offsets let a swap of x and y show.
const QRect kCell(5, 4, 16, 16);

// A cell on a green window, as in the game.
struct CellOnGreen {
    QWidget window;
    // Owned by the window, its Qt parent. The window is declared first because the constructor
    // hands its address to the new cell.
    CellImage* cell;

    CellOnGreen() : cell(new CellImage(&window))
    {
        window.resize(40, 40);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(kGreen));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        cell->setGeometry(kCell);
    }
};

// The window should show the picture's pixel at cell-relative (x, y) where
// the picture reaches, and green everywhere else.
void expectPictureOnGreen(const QImage& shown, const QImage& picture)
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Window pixel (7, 9) is cell pixel (2, 5), in the last row of a 9x6 picture; (7, 10)
            // gives row 6 and must be green.
            const QPoint inCell = QPoint(x, y) - kCell.topLeft();
            // The first condition clips a picture larger than the cell. The second leaves green
            // beyond a smaller one and keeps pixel() within the picture.
            const bool covered = kCell.contains(x, y) && picture.rect().contains(inCell);
            const QRgb expected = covered ? picture.pixel(inCell) : kGreen;
            // A fatal check, so the comparison ends at the first wrong pixel instead of reporting
            // hundreds.
            ASSERT_EQ(shown.pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

TEST(CellImage, DrawsThePictureAtItsOwnSizeFromTheTopLeft)
{
    CellOnGreen rig;
    const QImage picture = patternImage(9, 6);
    rig.cell->setPicture(picture);
    expectPictureOnGreen(rendered(rig.window), picture);
}

TEST(CellImage, ClipsALargerPictureToTheCell)
{
    CellOnGreen rig;
    // Unclipped, this picture would reach window pixel (34, 33), still inside the window, so any
    // overflow would be rendered and caught.
    const QImage picture = patternImage(30, 30);
    rig.cell->setPicture(picture);
    expectPictureOnGreen(rendered(rig.window), picture);
}

// A cell keeps only the top-left part of a picture that it shows; a picture
// that fits is kept whole, its pixels shared.
TEST(CellImage, KeepsOnlyThePartItShows)
{
    struct Case {
        QSize cell;
        QSize picture;
    };
    // An exact fit, a cell wider than its picture, a small picture, and pictures too large both
    // ways or in one: the 10x300 one must be cut to 10x16.
    const Case cases[] = {{{16, 16}, {16, 16}}, {{17, 16}, {16, 16}},   {{16, 16}, {9, 6}},
                          {{16, 16}, {30, 30}}, {{17, 16}, {4080, 20}}, {{16, 16}, {10, 300}}};
    for (const auto& c : cases) {
        CellImage cell;
        cell.resize(c.cell);
        const QImage picture = patternImage(c.picture.width(), c.picture.height());
        cell.setPicture(picture);
        const QRect kept = picture.rect() & QRect(QPoint(0, 0), c.cell);
        EXPECT_TRUE(sameImage(cell.picture(), picture.copy(kept)))
            << c.picture.width() << "x" << c.picture.height() << " in " << c.cell.width();
        if (kept == picture.rect()) {
            // Equal addresses prove that no copy was made. constBits() is used because bits()
            // would detach a shared image and give it a new buffer.
            EXPECT_EQ(cell.picture().constBits(), picture.constBits());
        }
    }
}

TEST(CellImage, LooksTheSameDisabled)
{
    CellOnGreen rig;
    rig.cell->setPicture(patternImage(16, 16));
    const QImage enabled = rendered(rig.window);
    rig.cell->setEnabled(false);
    EXPECT_TRUE(sameImage(rendered(rig.window), enabled));
}

TEST(CellImage, ClicksOnALeftPressAndReleaseInside)
{
    CellImage cell;
    cell.resize(16, 16);
    QSignalSpy clicks(&cell, &CellImage::clicked);

    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(&cell, Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(&cell, Qt::MiddleButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1) << "only the left button clicks";

    QTest::mousePress(&cell, Qt::LeftButton, {}, QPoint(3, 3));
    // Column 20 is past the cell's last column, 15, yet the event still goes to the cell, which
    // must check the position itself.
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(20, 3));
    EXPECT_EQ(clicks.count(), 1) << "released outside";

    // The release outside must also have ended the earlier press; if it were still remembered,
    // this release would count as a click.
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1) << "a release with no press before it";

    QTest::mousePress(&cell, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicks.count(), 2) << "pressed and released at opposite corners";
}

TEST(CellImage, TakesNoClickDisabled)
{
    CellImage cell;
    cell.resize(16, 16);
    QSignalSpy clicks(&cell, &CellImage::clicked);
    cell.setEnabled(false);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 0);

    // Pressed while enabled, released after a spell disabled: not a click.
    cell.setEnabled(true);
    QTest::mousePress(&cell, Qt::LeftButton, {}, QPoint(3, 3));
    cell.setEnabled(false);
    // Enabled again before the release, so looking at the state only when the button comes up
    // would miss the disabled spell.
    cell.setEnabled(true);
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 0);
}

TEST(CellImage, LoadsAPictureAndKeepsItWhenALoadFails)
{
    WorkFolder folder;
    const QImage picture = patternImage(16, 16);
    folder.write("paveiksliukai/a.bmp", bmpBytes(picture));
    // One byte short: the file exists but is incomplete, a different failure from a missing one.
    folder.write("paveiksliukai/broken.bmp", bmpBytes(picture).chopped(1));
    CellImage cell;
    cell.loadPicture("paveiksliukai\\a.bmp");
    EXPECT_TRUE(sameImage(cell.picture(), picture));

    EXPECT_THROW(cell.loadPicture("paveiksliukai\\missing.bmp"), Error);
    EXPECT_THROW(cell.loadPicture("paveiksliukai\\broken.bmp"), Error);
    EXPECT_THROW(cell.loadPicture("paveiksliukai\\a.png"), Error);
    // A load may replace the picture only once it has succeeded; clearing it first would lose it
    // here.
    EXPECT_TRUE(sameImage(cell.picture(), picture));
}

}  // namespace
}  // namespace vinkora::testing
