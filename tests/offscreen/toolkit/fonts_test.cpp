// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <utility>

#include "ui/toolkit/fonts.h"

namespace vinkora::testing {
namespace {

// Checks the widths, heights and families of the toolkit's fonts, since window layouts depend on
// exact pixel sums. The two plain tests pin the label font and the window font at their default
// sizes, using QFontInfo for the font Qt really found and QFontMetrics for what text will measure.
// The parameterised test then covers other sizes and scales, and checks that isBitmapFont agrees
// with the family found.
TEST(Fonts, LabelFontIsLiberationSerifBoldWithTimesMetrics)
{
    const QFont font = labelFont();
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), "Liberation Serif");
    EXPECT_TRUE(info.bold());
    EXPECT_FALSE(info.italic());
    EXPECT_EQ(info.pixelSize(), 36);

    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(' ')), 9);
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), 18) << digit;
    // Whole strings add up, with no rounding carried between characters.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("1234567890")), 180);
    // Two digits and eight spaces: 2 × 18 + 8 × 9 = 108, so padding with spaces moves text by a
    // fixed amount.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("25        ")), 108);
}

// MS Sans Serif's 13-pixel strike, crisp, with the widths the windows'
// layout tables give their labels.
TEST(Fonts, WindowFontIsTheBitmapMsSansSerifWithTheClassicWidths)
{
    const QFont font = windowFont();
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), "MS Sans Serif");
    EXPECT_FALSE(info.bold());
    EXPECT_FALSE(info.italic());
    // The size asked for is 11, while the line height checked below is 13; the two are not
    // interchangeable.
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(isBitmapFont(font));
    // Masked, so other style strategy bits may be set without failing the check.
    EXPECT_EQ(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);

    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.height(), 13);
    EXPECT_EQ(metrics.ascent(), 11);
    const std::pair<const char*, int> widths[] = {
        {"Nr.", 14}, {"Vardas", 33},  {"Ta\xC5\xA1kai", 32}, {"Laikas", 31},
        {"1.", 9},   {"vardas1", 38}, {"taskai1", 34},       {"laikas1", 33},
    };
    // Decoded as UTF-8 because the two escaped bytes in the third label are one letter; taken byte
    // by byte they would be measured as two.
    for (const auto& [text, width] : widths)
        EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(text)), width) << text;
}

struct Request {
    const char* what;
    QFont font;
    const char* family;
    int pixelSize;
};

void PrintTo(const Request& request, std::ostream* out)
{
    *out << request.what;
}

class FontRequest : public ::testing::TestWithParam<Request> {};

// Where the bitmap strike cannot be drawn at the size asked for, a scalable
// font stands in at that size.
TEST_P(FontRequest, GivesTheFamilyAtTheSize)
{
    // QFontInfo reports the font found, whereas QFont's own pixelSize below is the size requested.
    const QFontInfo info(GetParam().font);
    EXPECT_EQ(info.family(), GetParam().family);
    EXPECT_EQ(GetParam().font.pixelSize(), GetParam().pixelSize);
    EXPECT_EQ(isBitmapFont(GetParam().font), info.family() == "MS Sans Serif");
}

// Only the 11-pixel row on an unscaled screen keeps the bitmap font. Controls multiply 11 by their
// first argument (2 gives 22, 3 gives 33), while a screen scale of 2 leaves the size at 11 and
// changes only the family.
INSTANTIATE_TEST_SUITE_P(Fonts, FontRequest,
                         ::testing::Values(Request{"the title's 27 px", windowFont(27), "Liberation Sans", 27},
                                           Request{"controls at 1x", controlsFont(1, 1.0), "MS Sans Serif", 11},
                                           Request{"controls at 2x", controlsFont(2, 1.0), "Liberation Sans", 22},
                                           Request{"controls at 3x", controlsFont(3, 1.0), "Liberation Sans", 33},
                                           Request{"controls on a screen scaled by 2", controlsFont(1, 2.0),
                                                   "Liberation Sans", 11},
                                           Request{"the labels' serif", labelFont(), "Liberation Serif", 36}));

}  // namespace
}  // namespace vinkora::testing
