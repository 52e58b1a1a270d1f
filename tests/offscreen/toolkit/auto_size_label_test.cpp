// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "picture_files.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"

namespace vinkora::testing {
namespace {

// The width of 40 is none of the widths expected below, so a label that kept its first size would
// fail.
const QRect kPlace(96, 24, 40, 41);

struct LabelWidth {
    const char* caption;
    int width;
};

void PrintTo(const LabelWidth& row, std::ostream* out)
{
    *out << '"' << row.caption << '"';
}

class LabelWidthTest : public ::testing::TestWithParam<LabelWidth> {};

TEST_P(LabelWidthTest, FollowsTheTextKeepingLeftEdgeAndHeight)
{
    AutoSizeLabel label;
    label.setFont(labelFont());
    Place(label, kPlace);
    label.setCaption(QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(label.caption(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(label.geometry(), QRect(kPlace.topLeft(), QSize(GetParam().width, kPlace.height())));
}

INSTANTIATE_TEST_SUITE_P(InLabelFont, LabelWidthTest,
                         ::testing::Values(LabelWidth{"25        ", 108},  // the score at start
                                           LabelWidth{"0    ", 54},        // the clock at start
                                           LabelWidth{"999", 54}, LabelWidth{"", 9}, LabelWidth{" ", 9}));

TEST(AutoSizeLabel, MeasuresAgainWhenTheFontChanges)
{
    AutoSizeLabel label;
    Place(label, kPlace);
    label.setFont(windowFont());
    label.setCaption(QStringLiteral("25"));
    EXPECT_EQ(label.width(), QFontMetrics(windowFont()).horizontalAdvance(QStringLiteral("25")));
    label.setFont(labelFont());
    EXPECT_EQ(label.width(), 36);
    EXPECT_EQ(label.x(), kPlace.x());
}

// The score label: red on black, the text's left edge at the label's and its
// ascent at the top.
TEST(AutoSizeLabel, PaintsTheBackgroundWholeAndTheTextFromTheTopLeft)
{
    AutoSizeLabel label;
    label.setFont(labelFont());
    Place(label, kPlace);
    label.setColours(Qt::red, Qt::black);
    label.setCaption(QStringLiteral("25 "));

    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setFont(labelFont());
        painter.setPen(Qt::red);
        painter.drawText(QPoint(0, QFontMetrics(labelFont()).ascent()), QStringLiteral("25 "));
    }
    const QImage shown = rendered(label);
    EXPECT_TRUE(sameImage(shown, expected));

    // And the picture is what it claims: ink only in red's shades, some of it
    // full red, the trailing space's column all black.
    bool fullRed = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            ASSERT_EQ(qGreen(pixel) | qBlue(pixel), 0) << x << "," << y;
            fullRed = fullRed || pixel == qRgb(255, 0, 0);
            if (x >= 36 + 2) {
                ASSERT_EQ(pixel, qRgb(0, 0, 0)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(fullRed);
}

TEST(AutoSizeLabel, PaintsAnEmptyCaptionAsASpaceOfBackground)
{
    AutoSizeLabel label;
    label.setFont(labelFont());
    Place(label, kPlace);
    label.setColours(Qt::red, Qt::black);
    label.setCaption({});
    const QImage shown = rendered(label);
    ASSERT_EQ(shown.size(), QSize(9, kPlace.height()));
    EXPECT_TRUE(sameImage(shown, filledImage(9, kPlace.height(), qRgb(0, 0, 0))));
}

// Given a room, a label shows the letters that fit it whole, is as wide as
// they are and draws them as a label of just those letters does, in the
// regular face and in the bold one made from the bitmap strike, whose
// letters are a pixel wider each.
TEST(AutoSizeLabel, ShowsOnlyTheWholeLettersThatFitItsRoom)
{
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        QFont font = windowFont();
        font.setBold(bold);
        const int widened = bold ? 1 : 0;
        const int three = QFontMetrics(font).horizontalAdvance(QStringLiteral("ŽMW")) + 3 * widened;
        for (const int room : {three, three + 1, three + 5}) {
            AutoSizeLabel label;
            label.setFont(font);
            Place(label, kPlace);
            label.setCaption(QStringLiteral("ŽMWMW"));
            label.setRoom(room);
            EXPECT_EQ(label.caption(), QStringLiteral("ŽMWMW")) << room;
            EXPECT_EQ(label.width(), three) << room;
            AutoSizeLabel head;
            head.setFont(font);
            Place(head, kPlace);
            head.setCaption(QStringLiteral("ŽMW"));
            EXPECT_TRUE(sameImage(rendered(label), rendered(head))) << room;
        }
    }
}

}  // namespace
}  // namespace vinkora::testing
