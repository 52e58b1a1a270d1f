/*
 * Pins the two fonts to exact families, styles and pixel sizes, and the label font also to exact
 * character widths, so that a substituted font fails here.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "ui/fonts.h"

namespace vinkora::testing {
namespace {

TEST(Fonts, LabelFontIsLiberationSerifBoldWithTimesMetrics)
{
    const QFont font = labelFont();
    // QFontInfo tells which font was actually matched, while QFont would only repeat the request.
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), "Liberation Serif");
    EXPECT_TRUE(info.bold());
    EXPECT_FALSE(info.italic());
    EXPECT_EQ(info.pixelSize(), 36);

    const QFontMetrics metrics(font);
    // At 36 pixels a space is a quarter of the size and a digit half.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(' ')), 9);
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), 18) << digit;
    // Whole strings add up, with no rounding carried between characters.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("1234567890")), 180);
    // Two digits and eight spaces: 2 x 18 + 8 x 9 = 108.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("25        ")), 108);
}

TEST(Fonts, WindowFontIsLiberationSansAtElevenPixels)
{
    const QFontInfo info(windowFont());
    EXPECT_EQ(info.family(), "Liberation Sans");
    EXPECT_FALSE(info.bold());
    EXPECT_FALSE(info.italic());
    EXPECT_EQ(info.pixelSize(), 11);
}

}  // namespace
}  // namespace vinkora::testing
