// SPDX-License-Identifier: GPL-3.0-or-later
// The face button's pictures: a yellow round face with a black outline on a
// white ground. The button shows the bottom-left pixel's colour as
// see-through, so that pixel is white and no white may stand inside the
// face, where it would let the button show through.

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <ostream>
#include <string>
#include <vector>

#include "board/deal.h"
#include "file_bytes.h"

namespace vinkora::testing {
namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);

struct ButtonFace {
    const char* name;
    QString path;
};

std::vector<ButtonFace> buttonFaces()
{
    return {{"start", stagedPath(kStartFaceFile)},
            {"win", stagedPath(kWinFaceFile)},
            {"loss", stagedPath(kLossFaceFile)},
            {"embedded", embeddedPath("smiley.bmp")}};
}

// The white pixels reached from the bottom-left corner through white
// pixels: the ground the button sees through.
std::vector<bool> groundFromCorner(const QImage& image)
{
    const int w = image.width(), h = image.height();
    std::vector<bool> reached(static_cast<std::size_t>(w * h), false);
    std::vector<QPoint> todo{{0, h - 1}};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
            continue;
        const auto at = static_cast<std::size_t>(p.y() * w + p.x());
        if (reached[at] || rgbAt(image, p.x(), p.y()) != kWhite)
            continue;
        reached[at] = true;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            todo.push_back(p + step);
    }
    return reached;
}

void PrintTo(const ButtonFace& face, std::ostream* out)
{
    *out << face.name;
}

class ButtonFaceTest : public ::testing::TestWithParam<ButtonFace> {};

TEST_P(ButtonFaceTest, IsAYellowRoundFaceOnAWhiteGroundWithNoWhiteInside)
{
    const QImage image(GetParam().path);
    ASSERT_EQ(image.size(), QSize(32, 32)) << GetParam().path.toStdString();
    EXPECT_EQ(rgbAt(image, 0, 31), kWhite) << "the see-through colour";

    const std::vector<bool> ground = groundFromCorner(image);
    int yellow = 0, black = 0;
    QRect face;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = rgbAt(image, x, y);
            const bool isGround = ground[static_cast<std::size_t>(y * 32 + x)];
            if (p == kWhite)
                EXPECT_TRUE(isGround) << "white inside the face at " << x << "," << y;
            else
                face |= QRect(x, y, 1, 1);
            yellow += p == kYellow ? 1 : 0;
            black += p == kBlack ? 1 : 0;
        }
    }
    // Round and filling the picture: about as wide as high, most of it
    // yellow, ringed in black.
    EXPECT_GE(face.width(), 26);
    EXPECT_LE(std::abs(face.width() - face.height()), 2);
    EXPECT_GE(yellow, 250);
    EXPECT_GE(black, 80);
}

std::string testName(const ::testing::TestParamInfo<ButtonFace>& face)
{
    return face.param.name;
}

INSTANTIATE_TEST_SUITE_P(Faces, ButtonFaceTest, ::testing::ValuesIn(buttonFaces()), testName);

TEST(ButtonFaces, StartWinAndLossDiffer)
{
    const auto faces = buttonFaces();
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = i + 1; j < 3; ++j) {
            const QImage a(faces[i].path), b(faces[j].path);
            ASSERT_EQ(a.size(), b.size());
            int differing = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    differing += rgbAt(a, x, y) != rgbAt(b, x, y) ? 1 : 0;
            // Enough to change the face's look, not a stray pixel or two.
            EXPECT_GE(differing, 40) << faces[i].name << " and " << faces[j].name;
        }
    }
}

}  // namespace
}  // namespace vinkora::testing
