// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures staged in the game folder: each under the exact name the game
// asks for, a plain 24-bit bitmap of its size; and the 24 card faces and the
// card back each told apart from every other at a glance.

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "board/deal.h"
#include "file_bytes.h"

namespace vinkora::testing {
namespace {

struct StagedPicture {
    std::string_view gameName;
    int side;
};

std::vector<StagedPicture> stagedPictures()
{
    std::vector<StagedPicture> pictures;
    for (std::string_view face : PictureFiles)
        pictures.push_back({face, 16});
    pictures.push_back({kCardBackFile, 16});
    for (std::string_view face : {kStartFaceFile, kWinFaceFile, kLossFaceFile})
        pictures.push_back({face, 32});
    return pictures;
}

void PrintTo(const StagedPicture& picture, std::ostream* out)
{
    *out << picture.gameName;
}

class StagedPictureTest : public ::testing::TestWithParam<StagedPicture> {};

TEST_P(StagedPictureTest, IsAPlainBitmapOfItsSizeUnderItsExactName)
{
    const QString path = stagedPath(GetParam().gameName);
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    EXPECT_EQ(bmpHeaderFault(FileBytes(path), GetParam().side, GetParam().side), "");
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(GetParam().side, GetParam().side));
}

std::string testName(const ::testing::TestParamInfo<StagedPicture>& picture)
{
    std::string name(picture.param.gameName.substr(picture.param.gameName.find('\\') + 1));
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, StagedPictureTest, ::testing::ValuesIn(stagedPictures()), testName);

// How different two 16 x 16 cards look, the way a player takes them in:
// - pixels: how many pixels are visibly apart, with the two laid over each
//   other at their best match (either moved by up to two pixels), so that a
//   copy moved a little counts as the same;
// - colour: how far apart the mean colours of what is drawn are (the ground
//   left out: it is white on most cards);
// - shape: how many pixels are in one silhouette and not the other (at the
//   best match again), the silhouette being what is not the ground colour.
// Two cards are told apart when many pixels differ and either their colour
// or their shape does.
struct Difference {
    int pixels = 0;
    double colour = 0.0;
    int shape = 0;
};

double distance(double r, double g, double b)
{
    return std::sqrt(r * r + g * g + b * b);
}

double distance(QRgb a, QRgb b)
{
    return distance(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

constexpr double kVisiblyApart = 64.0;  // of the 441 between black and white
constexpr int kSide = 16;
constexpr int kMostMoved = 2;

// The colour most of the border has.
QRgb ground(const QImage& image)
{
    std::map<QRgb, int> count;
    for (int i = 0; i < kSide; ++i) {
        ++count[rgbAt(image, i, 0)];
        ++count[rgbAt(image, i, kSide - 1)];
        ++count[rgbAt(image, 0, i)];
        ++count[rgbAt(image, kSide - 1, i)];
    }
    return std::max_element(count.begin(), count.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

bool isGround(QRgb pixel, QRgb groundColour)
{
    return distance(pixel, groundColour) <= kVisiblyApart;
}

// The mean colour of what is drawn on the ground: the colour one sees.
QColor drawnColour(const QImage& image, QRgb groundColour)
{
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const QRgb p = rgbAt(image, x, y);
            if (isGround(p, groundColour))
                continue;
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    }
    if (n == 0)
        return QColor(groundColour);
    return QColor::fromRgbF(static_cast<float>(r / n / 255), static_cast<float>(g / n / 255),
                            static_cast<float>(b / n / 255));
}

// The fewest pixels for which `differ(a's pixel, b's pixel)` holds, over
// every way of laying b on a moved by up to kMostMoved pixels.
template <typename Differ>
int fewestDiffering(const QImage& a, const QImage& b, Differ differ)
{
    int fewest = kSide * kSide;
    for (int dy = -kMostMoved; dy <= kMostMoved; ++dy) {
        for (int dx = -kMostMoved; dx <= kMostMoved; ++dx) {
            int n = 0;
            for (int y = std::max(0, dy); y < std::min(kSide, kSide + dy); ++y)
                for (int x = std::max(0, dx); x < std::min(kSide, kSide + dx); ++x)
                    n += differ(rgbAt(a, x, y), rgbAt(b, x - dx, y - dy)) ? 1 : 0;
            fewest = std::min(fewest, n);
        }
    }
    return fewest;
}

Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    d.pixels = fewestDiffering(a, b, [](QRgb pa, QRgb pb) { return distance(pa, pb) > kVisiblyApart; });
    const QRgb groundA = ground(a), groundB = ground(b);
    const QColor ca = drawnColour(a, groundA), cb = drawnColour(b, groundB);
    d.colour = distance(ca.redF() - cb.redF(), ca.greenF() - cb.greenF(), ca.blueF() - cb.blueF()) * 255;
    d.shape = fewestDiffering(a, b, [&](QRgb pa, QRgb pb) { return isGround(pa, groundA) != isGround(pb, groundB); });
    return d;
}

constexpr int kFewestPixels = 60;
constexpr double kLeastColour = 40.0;
constexpr int kLeastShape = 40;

bool toldApart(const Difference& d)
{
    return d.pixels >= kFewestPixels && (d.colour >= kLeastColour || d.shape >= kLeastShape);
}

std::ostream& operator<<(std::ostream& out, const Difference& d)
{
    return out << d.pixels << " pixels apart, mean colours " << d.colour << " apart, shapes " << d.shape
               << " pixels apart";
}

QImage moved(const QImage& image, int dx, int dy)
{
    QImage out = image.copy();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            out.setPixel(x, y, image.pixel(std::clamp(x - dx, 0, kSide - 1), std::clamp(y - dy, 0, kSide - 1)));
    return out;
}

QImage reshaded(const QImage& image, int step)
{
    QImage out = image.copy();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const QRgb p = image.pixel(x, y);
            out.setPixel(x, y,
                         qRgb(std::clamp(qRed(p) + step, 0, 255), std::clamp(qGreen(p) - step, 0, 255),
                              std::clamp(qBlue(p) + step, 0, 255)));
        }
    }
    return out;
}

std::vector<std::pair<std::string, QImage>> cards()
{
    std::vector<std::pair<std::string, QImage>> out;
    for (std::string_view name : PictureFiles)
        out.emplace_back(name, QImage(stagedPath(name)));
    out.emplace_back(kCardBackFile, QImage(stagedPath(kCardBackFile)));
    return out;
}

TEST(CardPictures, EveryTwoAreToldApartAtAGlance)
{
    const auto all = cards();
    for (const auto& [name, image] : all)
        ASSERT_EQ(image.size(), QSize(kSide, kSide)) << name;

    struct Closest {
        std::string pair;
        Difference d;
    };
    std::vector<Closest> pairs;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            pairs.push_back({all[i].first + " and " + all[j].first, difference(all[i].second, all[j].second)});
    for (const Closest& c : pairs)
        EXPECT_TRUE(toldApart(c.d)) << c.pair << " look alike: " << c.d;

    if (HasFailure()) {
        const auto closest = [&](auto key) {
            return *std::min_element(pairs.begin(), pairs.end(),
                                     [&](const Closest& a, const Closest& b) { return key(a.d) < key(b.d); });
        };
        const Closest byPixels = closest([](const Difference& d) { return d.pixels; });
        const Closest byLook = closest([](const Difference& d) {
            return std::max(d.colour / kLeastColour, static_cast<double>(d.shape) / kLeastShape);
        });
        std::cout << "closest in pixels: " << byPixels.pair << ": " << byPixels.d << "\n"
                  << "closest in colour and shape: " << byLook.pair << ": " << byLook.d << "\n";
    }
}

// The measure itself: a card moved by a pixel or two, or drawn in a nearby
// shade, is the same card, though a plain count of differing pixels says
// otherwise.
TEST(CardPictures, MovedOrReshadedCopiesAreNotToldApart)
{
    for (const auto& [name, image] : cards()) {
        for (const QImage& copy : {moved(image, 1, 0), moved(image, -2, 1), reshaded(image, 30)})
            EXPECT_FALSE(toldApart(difference(image, copy))) << name << ": " << difference(image, copy);
    }
}

}  // namespace
}  // namespace vinkora::testing
