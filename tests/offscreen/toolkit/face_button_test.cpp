// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>

#include "errors/error.h"
#include "picture_files.h"
#include "support/pool_held.h"
#include "ui/toolkit/face_button.h"

namespace vinkora::testing {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kNearWhite = qRgb(254, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);
const QSize kButton(26, 26);

// A 12x10 glyph on a ground of one colour, with a 4x3 black block at (3, 2)
// and one near-white pixel at (9, 7).
QImage glyphOn(QRgb ground)
{
    QImage glyph = filledImage(12, 10, ground);
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 7; ++x)
            glyph.setPixel(x, y, kBlack);
    glyph.setPixel(9, 7, kNearWhite);
    return glyph;
}

QImage buttonWith(const QImage* glyph)
{
    FaceButton button;
    button.resize(kButton);
    if (glyph)
        button.setGlyph(*glyph);
    return rendered(button);
}

// Where the glyph sits on the button: found by the block's top-left corner,
// the first black pixel that the bare button lacks; (-1, -1) when missing.
QPoint glyphPlace(const QImage& shown, const QImage& bare)
{
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == kBlack && bare.pixel(x, y) != kBlack)
                return QPoint(x, y) - QPoint(3, 2);
    return {-1, -1};
}

// The bare button with every pixel of the glyph but its ground painted on.
QImage bareWithGlyph(const QImage& bare, const QImage& glyph, QRgb ground, QPoint at)
{
    QImage expected = bare;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixel(x, y) != ground)
                expected.setPixel(at + QPoint(x, y), glyph.pixel(x, y));
    return expected;
}

// The glyph on the button: where it sits, and whether the button looks as it
// should with it there.
::testing::AssertionResult showsGlyph(const QImage& glyph, QRgb ground, QPoint* at)
{
    const QImage bare = buttonWith(nullptr);
    const QImage shown = buttonWith(&glyph);
    *at = glyphPlace(shown, bare);
    if (at->x() < 0)
        return ::testing::AssertionFailure() << "no glyph shown";
    return sameImage(shown, bareWithGlyph(bare, glyph, ground, *at));
}

TEST(FaceButton, IsARaisedButtonWithoutCaptionOrFocus)
{
    FaceButton button;
    EXPECT_FALSE(button.isFlat());
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.text().isEmpty());
}

TEST(FaceButton, ShowsItsGlyphCentredUnscaledWithTheGroundTransparent)
{
    const QImage glyph = glyphOn(kWhite);
    QPoint at;
    // The white ground shows the button through; the near-white pixel stays.
    EXPECT_TRUE(showsGlyph(glyph, kWhite, &at));
    const QPoint centred((kButton.width() - 12) / 2, (kButton.height() - 10) / 2);
    EXPECT_LE((at - centred).manhattanLength(), 2) << at.x() << "," << at.y();

    FaceButton button;
    button.setGlyph(glyph);
    EXPECT_EQ(button.iconSize(), glyph.size());
    EXPECT_EQ(button.glyph(), glyph);
}

TEST(FaceButton, TakesEachGlyphsOwnBottomLeftColourAsTransparent)
{
    // White is no longer the ground: it shows; blue is.
    QImage glyph = glyphOn(kBlue);
    glyph.setPixel(0, 0, kWhite);
    QPoint at;
    EXPECT_TRUE(showsGlyph(glyph, kBlue, &at));

    // After a white-ground glyph, the same button takes blue as the ground.
    FaceButton button;
    button.resize(kButton);
    button.setGlyph(glyphOn(kWhite));
    button.setGlyph(glyph);
    EXPECT_TRUE(sameImage(rendered(button), buttonWith(&glyph)));
}

// A glyph larger than the button: the button keeps only the middle part it
// can show, and looks just as a plain button with the whole glyph does.
TEST(FaceButton, KeepsOnlyThePartOfALargerGlyphThatItShows)
{
    const QSize sizes[] = {{200, 120}, {201, 121}, {27, 10}, {12, 27}, {4080, 41}};
    for (const QSize size : sizes) {
        // Pattern in the middle, on a blue ground that its bottom-left pixel names.
        QImage glyph = filledImage(size.width(), size.height(), kBlue);
        const QImage pattern = patternImage(size.width() / 2, size.height() / 2);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                glyph.setPixel(x + size.width() / 4, y + size.height() / 4, pattern.pixel(x, y));
        glyph.setPixel(size.width() / 2, size.height() / 2, kBlue);

        QPushButton whole;
        whole.setFocusPolicy(Qt::NoFocus);
        whole.resize(kButton);
        QImage transparent = glyph.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < transparent.height(); ++y)
            for (int x = 0; x < transparent.width(); ++x)
                if (transparent.pixel(x, y) == kBlue)
                    transparent.setPixel(x, y, qRgba(0, 0, 0, 0));
        whole.setIcon(QIcon(QPixmap::fromImage(transparent)));
        whole.setIconSize(size);

        FaceButton button;
        button.resize(kButton);
        button.setGlyph(glyph);
        const QSize kept = size.boundedTo(kButton);
        EXPECT_EQ(button.glyph().size(), kept) << size.width() << "x" << size.height();
        EXPECT_EQ(button.iconSize(), kept);
        EXPECT_TRUE(sameImage(rendered(button), rendered(whole))) << size.width() << "x" << size.height();
    }
}

TEST(FaceButton, KeepsItsGlyphWhenALoadFails)
{
    WorkFolder folder;
    const QImage glyph = glyphOn(kWhite);
    folder.write("paveiksliukai/veidas.bmp", bmpBytes(glyph));
    FaceButton button;
    button.resize(kButton);
    button.loadGlyph("paveiksliukai\\veidas.bmp");
    EXPECT_EQ(button.glyph(), glyph);
    const QImage shown = rendered(button);

    EXPECT_THROW(button.loadGlyph("paveiksliukai\\nera.bmp"), Error);
    EXPECT_EQ(button.glyph(), glyph);
    EXPECT_TRUE(sameImage(rendered(button), shown));
}

// Every new game loads the start face afresh. Qt keeps the drawn pixmaps of
// each icon under that icon's key until its cache is full, so the same face
// must keep its icon, or the memory grows with every game.
TEST(FaceButton, AFaceLoadedAgainKeepsItsIcon)
{
    WorkFolder folder;
    QImage another = glyphOn(kWhite);
    another.setPixel(1, 1, kBlue);
    folder.write("paveiksliukai/veidas.bmp", bmpBytes(glyphOn(kWhite)));
    folder.write("paveiksliukai/kitas.bmp", bmpBytes(another));
    FaceButton button;
    button.resize(kButton);
    button.loadGlyph("paveiksliukai\\veidas.bmp");
    const qint64 face = button.icon().cacheKey();
    button.loadGlyph("paveiksliukai\\kitas.bmp");
    const qint64 other = button.icon().cacheKey();
    EXPECT_NE(other, face);
    for (int game = 0; game < 3; ++game) {
        button.loadGlyph("paveiksliukai\\veidas.bmp");
        EXPECT_EQ(button.icon().cacheKey(), face);
        button.loadGlyph("paveiksliukai\\kitas.bmp");
        EXPECT_EQ(button.icon().cacheKey(), other);
    }
    const QImage shown = rendered(button);
    button.setGlyph(glyphOn(kWhite));
    button.setGlyph(another);
    EXPECT_TRUE(sameImage(rendered(button), shown));
}

// Where Qt's thread pool can take no work (it could make no thread, in a
// small address space), a glyph is still shown at once: its icon is made on
// this thread alone.
TEST(FaceButton, ShowsItsGlyphWithoutQtsThreadPool)
{
    const auto took = TimeWithThePoolHeld([] {
        FaceButton button;
        button.resize(kButton);
        button.setGlyph(filledImage(26, 26, kBlue));
    });
    EXPECT_LT(took, std::chrono::seconds(2));
}

TEST(FaceButton, EmitsClickedOnAClick)
{
    FaceButton button;
    button.resize(kButton);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace vinkora::testing
