// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's controls at a zoom: places kept in 1x pixels and
// mapped by the factor, pictures and bitmap text in whole-pixel blocks.

#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include "picture_files.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/cell_image.h"
#include "ui/toolkit/etched_frame.h"
#include "ui/toolkit/face_button.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/name_box.h"
#include "ui/toolkit/zoom.h"

namespace vinkora::testing {
namespace {

// The factor lives in one Zoom instance shared by the whole process, not in the fixture, so each
// test has to begin at 1 and leave it there. The added window is what limits how far the tests may
// zoom.
class ToolkitZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window the offscreen screen fits twice over, not three times.
        Zoom::instance().addWindow(QSize(300, 300));
        // The tests below count on 2 being accepted and 3 refused. A fatal failure in SetUp makes
        // gtest skip the test body, so a screen of another size stops here and not in some
        // puzzling geometry check.
        ASSERT_EQ(Zoom::instance().largest(), 2);
    }
    // Runs also after a failed ASSERT in the body, so a factor of 2 cannot leak into the next
    // test.
    void TearDown() override { Zoom::instance().setFactor(1); }
};

QImage enlarged(const QImage& image, int k)
{
    return image.scaled(image.size() * k);
}

// How many pixels of two pictures of one size differ, where the second is
// opaque (what shows through the first's corners is the window's).
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += qAlpha(b.pixel(x, y)) == 255 && (a.pixel(x, y) | 0xff000000) != b.pixel(x, y);
    return count;
}

TEST_F(ToolkitZoom, APlaceFollowsTheFactorAndOwnsTheControlsGeometry)
{
    QWidget parent;
    QWidget placed(&parent);
    QWidget other(&parent);
    Place(placed, {10, 20, 30, 40});
    other.setGeometry(4, 6, 8, 10);
    ASSERT_TRUE(Zoom::instance().setFactor(2));
    EXPECT_EQ(placed.geometry(), QRect(20, 40, 60, 80));
    EXPECT_EQ(PlaceOf(placed), QRect(10, 20, 30, 40));
    EXPECT_EQ(PlaceOf(other), QRect(2, 3, 4, 5)) << "never placed: its geometry at the zoom";

    MovePlace(placed, {5, 5});
    EXPECT_EQ(placed.geometry(), QRect(10, 10, 60, 80));
    ResizePlace(placed, {7, 9});
    EXPECT_EQ(placed.geometry(), QRect(10, 10, 14, 18));
    // Moved behind its place's back, at the next zoom it stands at its place.
    placed.setGeometry(1, 1, 3, 3);
    EXPECT_EQ(PlaceOf(placed), QRect(5, 5, 7, 9));
    ASSERT_TRUE(Zoom::instance().setFactor(1));
    EXPECT_EQ(placed.geometry(), QRect(5, 5, 7, 9));

    EXPECT_FALSE(Zoom::instance().setFactor(3)) << "the window would not fit";
    EXPECT_EQ(placed.geometry(), QRect(5, 5, 7, 9));
}

TEST_F(ToolkitZoom, FixedSizesAndLineWidthsFollowTheFactor)
{
    QWidget window;
    FixSize(window, {100, 50});
    EtchedFrame frame(&window);
    Place(frame, {8, 8, 40, 30});
    // Taken before the zoom, because this picture is the reference that the 2x drawing is compared
    // with.
    const QImage plain = frame.grab().toImage();
    ASSERT_TRUE(Zoom::instance().setFactor(2));
    EXPECT_EQ(window.minimumSize(), QSize(200, 100));
    EXPECT_EQ(window.maximumSize(), QSize(200, 100));
    EXPECT_EQ(frame.lineWidth(), 2);
    EXPECT_TRUE(sameImage(frame.grab().toImage(), enlarged(plain, 2)));
}

int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST_F(ToolkitZoom, BitmapTextIsItsOwnPixelsEnlargedAndBoldAPixelWiderALetter)
{
    int regularInk = 0;
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        ASSERT_TRUE(Zoom::instance().setFactor(1));
        AutoSizeLabel label;
        QFont font = windowFont();
        font.setBold(bold);
        label.setFont(font);
        ASSERT_TRUE(isBitmapFont(label.font())) << "MS Sans Serif is missing";
        Place(label, {3, 4, 0, 13});
        label.setColours(Qt::black, Qt::white);
        label.setCaption(QStringLiteral("Versija 1.0"));
        const int advance = QFontMetrics(font).horizontalAdvance(QStringLiteral("Versija 1.0"));
        EXPECT_EQ(label.width(), advance + (bold ? 11 : 0)) << "a pixel wider a letter";
        const QImage plain = label.grab().toImage();
        if (bold) {
            EXPECT_GT(darkPixels(plain), regularInk * 3 / 2);
        }
        regularInk = darkPixels(plain);

        ASSERT_TRUE(Zoom::instance().setFactor(2));
        EXPECT_EQ(label.geometry(), QRect(6, 8, label.textWidth() * 2, 26));
        EXPECT_TRUE(sameImage(label.grab().toImage(), enlarged(plain, 2)));
        // Qt's own controls take a scalable font at twice the size.
        QPushButton button;
        EXPECT_EQ(button.font().pixelSize(), 22);
        EXPECT_FALSE(isBitmapFont(button.font()));
    }
}

TEST_F(ToolkitZoom, CellsAndTheFaceKeepWhatTheir1xSizeShows)
{
    QWidget parent;
    CellImage cell(&parent);
    Place(cell, {0, 0, 16, 16});
    FaceButton face(&parent);
    Place(face, {20, 0, 20, 20});
    ASSERT_TRUE(Zoom::instance().setFactor(2));
    // Given at the zoom, a big picture is still cut to the 1x cell's size.
    const QImage picture = patternImage(40, 40);
    cell.setPicture(picture);
    EXPECT_EQ(cell.picture().size(), QSize(16, 16));
    EXPECT_TRUE(sameImage(cell.grab().toImage(), enlarged(picture.copy(0, 0, 16, 16), 2)));
    face.setGlyph(patternImage(32, 32));
    EXPECT_EQ(face.glyph().size(), QSize(20, 20));
    EXPECT_EQ(face.iconSize(), QSize(40, 40));
}

// The name box shows its 1x picture enlarged, and a click lands on the text
// as drawn: a typed name too long for the box keeps its caret in view.
// A name box of the best-five window's size, focused, holding a name.
struct NameBoxInAWindow {
    explicit NameBoxInAWindow(const QString& name)
    {
        FixSize(window, {100, 50});
        Place(box, {10, 10, 57, 21});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box.setFocus();
        box.setText(name);
    }
    QWidget window;
    NameBox box{&window};
};

TEST_F(ToolkitZoom, TheNameBoxIsItsPlainPictureAndTakesClicksWhereItsTextIsDrawn)
{
    NameBoxInAWindow rig(QStringLiteral("Žana"));
    NameBox& box = rig.box;
    const QImage plain = box.plainPicture();
    ASSERT_TRUE(Zoom::instance().setFactor(2));
    EXPECT_EQ(differingPixels(box.plainPicture(), plain), 0) << "the same picture at every zoom";
    EXPECT_EQ(differingPixels(box.grab().toImage(), enlarged(plain, 2)), 0);

    const QFontMetrics metrics(windowFont());
    const int textLeft = 4;  // the frame and the text's margin, at 1x
    for (const auto& [x, position] :
         {std::pair{0, 0}, std::pair{textLeft + metrics.horizontalAdvance("Ža") - 1, 2}, std::pair{56, 4}}) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(x * 2, 20));
        EXPECT_EQ(box.cursorPosition(), position) << "a click at " << x << " at 1x";
    }

    box.setText(QStringLiteral("MMMMMMMMMMMM"));
    box.end(false);
    const QImage scrolled = box.plainPicture();
    // The caret, a pixel wide, stands inside the box.
    bool caret = false;
    for (int x = textLeft; x < 57 - 2 && !caret; ++x)
        caret = scrolled.pixel(x, 10) == box.palette().color(QPalette::Text).rgba() &&
                scrolled.pixel(x + 1, 10) != scrolled.pixel(x, 10) &&
                scrolled.pixel(x - 1, 10) != scrolled.pixel(x, 10);
    EXPECT_TRUE(caret);
}

// Where the pointer stands, at the zoom, after `letters` letters of the box's text.
QPoint after(const NameBox& box, int letters)
{
    const int textLeft = 4;  // the frame and the text's margin, at 1x
    return QPoint(textLeft + QFontMetrics(windowFont()).horizontalAdvance(box.text().left(letters)), 10) *
           Zoom::instance().factor();
}

TEST_F(ToolkitZoom, TheNameBoxTakesAShiftClickAndADoubleClickWhereItsTextIsDrawn)
{
    NameBoxInAWindow rig(QStringLiteral("Ona Rita"));
    NameBox& box = rig.box;
    ASSERT_TRUE(Zoom::instance().setFactor(2));
    box.setCursorPosition(0);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::ShiftModifier, after(box, 2));
    EXPECT_EQ(box.selectedText(), "On") << "a shift-click stretches the selection to it";
    QTest::mouseDClick(&box, Qt::LeftButton, {}, (after(box, 1) + after(box, 2)) / 2);
    EXPECT_EQ(box.selectedText(), "Ona") << "a double click takes the word under it";
}

TEST_F(ToolkitZoom, TheNameBoxShowsSelectedTextInTheSelectionsOwnColour)
{
    NameBoxInAWindow rig(QStringLiteral("Žana"));
    NameBox& box = rig.box;
    box.selectAll();
    const QImage picture = box.plainPicture();
    const QRgb text = box.palette().color(QPalette::Text).rgba();
    const QRgb selected = box.palette().color(QPalette::HighlightedText).rgba();
    const QRgb highlight = box.palette().color(QPalette::Highlight).rgba();
    ASSERT_NE(selected, highlight);
    int letters = 0;
    int unreadable = 0;
    for (int y = 3; y < 18; ++y)
        for (int x = 3; x < 54; ++x) {
            letters += picture.pixel(x, y) == selected;
            unreadable += picture.pixel(x, y) == text;
        }
    EXPECT_GT(letters, 10) << "the letters in the highlighted text colour";
    EXPECT_EQ(unreadable, 0) << "no letter in the plain text colour on the highlight";
}

// Whether the picture, at a zoom of `k`, shows a caret at the 1x rectangle:
// a column of the text's colour as tall as a line, which no letter is.
bool showsCaretAt(const QImage& picture, const QRect& caret, int k, QRgb ink)
{
    const QRect drawn(caret.topLeft() * k, caret.size() * k);
    for (int y = drawn.top(); y <= drawn.bottom(); ++y)
        for (int x = drawn.left(); x <= drawn.right(); ++x)
            if (picture.pixel(x, y) != ink)
                return false;
    return true;
}

TEST_F(ToolkitZoom, TheNameBoxsCaretBlinksAndShowsAgainAsItMoves)
{
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(200);
    NameBoxInAWindow rig(QStringLiteral("Ona"));
    NameBox& box = rig.box;
    const QRgb ink = box.palette().color(QPalette::Text).rgba();
    for (const int k : {1, 2}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(Zoom::instance().setFactor(k));
        ASSERT_TRUE(showsCaretAt(box.grab().toImage(), box.plainCaret(), k, ink)) << "shown as the zoom changes";
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !showsCaretAt(box.grab().toImage(), box.plainCaret(), k, ink); }, 2000))
            << "it goes out";
        EXPECT_TRUE(QTest::qWaitFor([&] { return showsCaretAt(box.grab().toImage(), box.plainCaret(), k, ink); }, 2000))
            << "and comes back";
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !showsCaretAt(box.grab().toImage(), box.plainCaret(), k, ink); }, 2000));
        QTest::keyClick(&box, Qt::Key_Left);
        EXPECT_TRUE(showsCaretAt(box.grab().toImage(), box.plainCaret(), k, ink)) << "shown at once where it moved";
        EXPECT_EQ(differingPixels(box.grab().toImage(), enlarged(box.plainPicture(), k)), 0);
        box.end(false);
    }
    box.clearFocus();
    EXPECT_FALSE(showsCaretAt(box.grab().toImage(), box.plainCaret(), 2, ink)) << "no caret without the keys";
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

TEST_F(ToolkitZoom, ATripleClickOnTheNameBoxTakesTheWholeNameAndALetterReplacesIt)
{
    for (const int k : {1, 2}) {
        SCOPED_TRACE(k);
        NameBoxInAWindow rig(QStringLiteral("Ona Rita"));
        NameBox& box = rig.box;
        ASSERT_TRUE(Zoom::instance().setFactor(k));
        const QPoint onRita = (after(box, 5) + after(box, 6)) / 2;
        QTest::mouseDClick(&box, Qt::LeftButton, {}, onRita);
        ASSERT_EQ(box.selectedText(), "Rita");
        QTest::mouseClick(&box, Qt::LeftButton, {}, onRita);
        EXPECT_EQ(box.selectedText(), "Ona Rita") << "the third click";
        QTest::keyClick(&box, Qt::Key_K);
        EXPECT_EQ(box.text(), "k");

        // A third click long after the second is a click.
        box.setText(QStringLiteral("Ona Rita"));
        QTest::mouseDClick(&box, Qt::LeftButton, {}, onRita);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(&box, Qt::LeftButton, {}, after(box, 2));
        EXPECT_FALSE(box.hasSelectedText());
        EXPECT_EQ(box.cursorPosition(), 2);
    }
}

TEST_F(ToolkitZoom, TextDroppedOrPastedOnTheNameBoxLandsWhereItsTextIsDrawn)
{
    NameBoxInAWindow rig(QStringLiteral("Ona Rita"));
    NameBox& box = rig.box;
    ASSERT_TRUE(Zoom::instance().setFactor(2));
    QMimeData dropped;
    dropped.setText(QStringLiteral("Ž"));
    const QPoint there = after(box, 3);
    QDragEnterEvent enter(there, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(there, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &move);
    EXPECT_EQ(box.cursorPosition(), 3) << "the caret shows where it would land";
    QDropEvent drop(there, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &drop);
    EXPECT_EQ(box.text(), "OnaŽ Rita");
    EXPECT_EQ(box.selectedText(), "Ž");

    // A middle click sets the caret where the screen's selection is pasted.
    QTest::mousePress(&box, Qt::MiddleButton, {}, after(box, 1));
    EXPECT_EQ(box.cursorPosition(), 1);
    QTest::mouseRelease(&box, Qt::MiddleButton, {}, after(box, 1));
}

// What an input method composes shows at the caret, underlined, before it
// joins the name; the caret it asks for is where the caret is drawn.
TEST_F(ToolkitZoom, TheNameBoxShowsComposedTextAndTellsTheInputMethodWhereItsCaretIs)
{
    for (const int k : {1, 2}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(Zoom::instance().setFactor(k));
        NameBoxInAWindow rig(QStringLiteral("Žana"));
        NameBox& box = rig.box;
        const QRgb ink = box.palette().color(QPalette::Text).rgba();
        const QFontMetrics metrics(windowFont());
        // The caret the input method is told of is where it is drawn.
        const auto caretAsDrawn = [&] {
            QInputMethodQueryEvent query(Qt::ImCursorRectangle);
            QApplication::sendEvent(&box, &query);
            const QRect asked = query.value(Qt::ImCursorRectangle).toRect();
            EXPECT_EQ(asked.size(), QSize(1, metrics.height()) * k);
            EXPECT_TRUE(showsCaretAt(box.grab().toImage(), QRect(asked.topLeft() / k, asked.size() / k), k, ink));
            return asked;
        };
        box.setCursorPosition(2);
        QInputMethodEvent compose(QStringLiteral("ab"), {{QInputMethodEvent::Cursor, 1, 1, {}}});
        QApplication::sendEvent(&box, &compose);
        EXPECT_EQ(box.text(), "Žana") << "not yet in the name";
        const QImage shown = box.plainPicture();
        EXPECT_EQ(differingPixels(box.grab().toImage(), enlarged(shown, k)), 0);
        const QRect composingCaret = caretAsDrawn();

        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("ab"));
        QApplication::sendEvent(&box, &commit);
        EXPECT_EQ(box.text(), "Žaabna");
        EXPECT_NE(caretAsDrawn(), composingCaret) << "after the whole of it";
        box.setCursorPosition(3);
        EXPECT_EQ(caretAsDrawn(), composingCaret);
        // What was composed showed as the name shows it now, underlined.
        const QImage typed = box.plainPicture();
        const int underline = box.plainCaret().top() + metrics.ascent() + 1;
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != typed.pixel(x, y)) {
                    ++differing;
                    EXPECT_EQ(y, underline) << "only the underline is more, at " << x;
                }
        EXPECT_EQ(differing, metrics.horizontalAdvance(QStringLiteral("ab")) - 1) << "the caret crosses it";
    }
}

}  // namespace
}  // namespace vinkora::testing
