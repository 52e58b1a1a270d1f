// SPDX-License-Identifier: GPL-3.0-or-later
// The about window's bold lines, made from the bitmap font's regular strike:
// at 1x and 3x, letters that stand apart in the regular face stand apart in
// the bold one, each letter is its regular self drawn twice a pixel apart,
// and a line grows by one pixel a letter and still fits its place.

#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"
#include "ui/windows/about_window.h"

namespace vinkora::testing {
namespace {

QStringList lettersOf(const QString& text)
{
    QStringList letters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary())
        letters.push_back(text.mid(start, end - start));
    return letters;
}

// A label's picture at 1x: ink where the text is darker than its background,
// read from a picture at factor k one k x k block a pixel.
struct Ink {
    std::vector<std::vector<bool>> at;  // [x][y]
    int width() const { return static_cast<int>(at.size()); }
    bool column(int x) const
    {
        if (x < 0 || x >= width())
            return false;
        for (const bool dark : at[static_cast<std::size_t>(x)])
            if (dark)
                return true;
        return false;
    }
    bool pixel(int x, int y) const
    {
        return x >= 0 && x < width() && at[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
};

Ink inkOf(QWidget& label, int k)
{
    const QImage picture = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Ink ink;
    ink.at.assign(static_cast<std::size_t>(picture.width() / k),
                  std::vector<bool>(static_cast<std::size_t>(picture.height() / k), false));
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 128)
                ink.at[static_cast<std::size_t>(x / k)][static_cast<std::size_t>(y / k)] = true;
    return ink;
}

// The first and last inked column of [from, to), or none.
struct Extent {
    int left = -1;
    int right = -1;
    bool inked() const { return left >= 0; }
};

Extent extentOf(const Ink& ink, int from, int to)
{
    Extent extent;
    for (int x = from; x < to; ++x)
        if (ink.column(x)) {
            extent.left = extent.left < 0 ? x : extent.left;
            extent.right = x;
        }
    return extent;
}

class BoldLines : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(Zoom::instance().setFactor(1)); }
    void TearDown() override { Zoom::instance().setFactor(1); }
};

TEST_P(BoldLines, KeepTheRegularFacesGapsAndGrowAPixelALetter)
{
    const int k = GetParam();
    // The regular face, at 1x: where each letter's cell starts and its ink.
    QFont regular = windowFont();
    ASSERT_TRUE(isBitmapFont(regular)) << "MS Sans Serif is missing";
    const QFontMetrics metrics(regular);
    struct Line {
        QString name;
        QString text;
        Ink light;
    };
    std::vector<Line> lines;
    {
        const AboutWindow plain;
        for (const AutoSizeLabel* label : plain.findChildren<AutoSizeLabel*>()) {
            if (!label->font().bold() || !isBitmapFont(label->font()))
                continue;
            AutoSizeLabel reference;
            reference.setFont(regular);
            reference.setColours(Qt::black, Qt::white);
            reference.setCaption(label->caption());
            lines.push_back({label->objectName(), label->caption(), inkOf(reference, 1)});
        }
    }
    ASSERT_EQ(lines.size(), 4u) << "the name, version, author and purpose lines";

    ASSERT_TRUE(Zoom::instance().setFactor(k));
    AboutWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Line& line : lines) {
        const QString& text = line.text;
        const Ink& light = line.light;
        SCOPED_TRACE(line.name.toStdString() + ": " + text.toStdString());
        auto* shown = window.findChild<AutoSizeLabel*>(line.name);
        ASSERT_NE(shown, nullptr);
        const QStringList letters = lettersOf(text);
        const int n = static_cast<int>(letters.size());
        const Ink heavy = inkOf(*shown, k);

        const int regularWidth = metrics.horizontalAdvance(text);
        EXPECT_EQ(shown->textWidth(), regularWidth + n) << "not a pixel wider a letter";
        EXPECT_EQ(shown->width(), (regularWidth + n) * k);
        // Still centred, and inside the etched frame's inner line (8 + 2 to 305 - 2).
        const QRect place = PlaceOf(*shown);
        EXPECT_EQ(place.x(), (AboutWindow::kClientSize.width() - place.width()) / 2);
        EXPECT_GE(place.left(), 10);
        EXPECT_LE(place.right(), 302);

        // Letter i's cell: from its regular advance on, each letter before it
        // a pixel wider.
        std::vector<int> cell{0};
        QString head;
        for (const QString& letter : letters) {
            head += letter;
            cell.push_back(metrics.horizontalAdvance(head));
        }
        std::vector<Extent> lightInk, heavyInk;
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            lightInk.push_back(extentOf(light, cell[u], cell[u + 1]));
            heavyInk.push_back(extentOf(heavy, cell[u] + i, cell[u + 1] + i + 1));
            // Drawn twice a pixel apart: ink where the regular letter has it,
            // or has it a pixel to the left.
            for (int x = 0; x <= cell[u + 1] - cell[u]; ++x)
                for (int y = 0; y < 13; ++y) {
                    const int lx = cell[u] + x;
                    const bool expected =
                        (x < cell[u + 1] - cell[u] && light.pixel(lx, y)) || (x > 0 && light.pixel(lx - 1, y));
                    ASSERT_EQ(heavy.pixel(cell[u] + i + x, y), expected)
                        << "letter " << i << " \"" << letters[i].toStdString() << "\" at " << x << "," << y;
                }
        }
        // Each two neighbouring letters apart in the regular face stay apart.
        int last = -1;
        int gaps = 0;
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            if (!lightInk[u].inked())
                continue;
            if (last >= 0) {
                const auto p = static_cast<std::size_t>(last);
                if (lightInk[u].left > lightInk[p].right + 1) {
                    ++gaps;
                    EXPECT_GT(heavyInk[u].left, heavyInk[p].right + 1)
                        << "\"" << letters[last].toStdString() << letters[i].toStdString() << "\" run together";
                }
            }
            last = i;
        }
        EXPECT_GT(gaps, n / 2) << "the regular line has hardly a gap: not the font";
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, BoldLines, ::testing::Values(1, 3), ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vinkora::testing
