// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pixels.h"

#include <algorithm>
#include <cmath>

namespace vinkora::testing {

// Without a see-through colour the comparison with the empty optional is always unequal, so every
// pixel must match.
bool showsPicture(const QImage& screen, QPoint at, const QImage& picture, std::optional<QRgb> seeThrough, int scale)
{
    // The whole scaled picture must lie on the screenshot, which also keeps the pixel reads below
    // in range.
    if (picture.isNull() || !screen.rect().contains(QRect(at, picture.size() * scale)))
        return false;
    for (int y = 0; y < picture.height() * scale; ++y) {
        for (int x = 0; x < picture.width() * scale; ++x) {
            const QRgb colour = picture.pixel(x / scale, y / scale);
            if (colour != seeThrough && screen.pixel(at + QPoint(x, y)) != colour)
                return false;
        }
    }
    return true;
}

bool showsGlyph(const QImage& screen, const QRect& area, const QImage& picture, int scale)
{
    if (picture.isNull())
        return false;
    const QRgb seeThrough = picture.pixel(0, picture.height() - 1);
    const QSize size = picture.size() * scale;
    // QRect's bottom is inclusive, hence the + 1: in an area of rows 10 to 29 a glyph 16 high is
    // tried at 10 to 14. One larger than the area is never tried.
    for (int y = area.top(); y + size.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + size.width() <= area.right() + 1; ++x)
            if (showsPicture(screen, {x, y}, picture, seeThrough, scale))
                return true;
    return false;
}

bool allOf(const QImage& screen, const QRect& area, QRgb colour)
{
    if (!screen.rect().contains(area))
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (screen.pixel(x, y) != colour)
                return false;
    return true;
}

std::optional<int> caretColumn(const QImage& screen, const QRect& area, QRgb ink, int block)
{
    // Clipped to the screenshot, where allOf refuses an area that reaches outside it.
    const QRect inside = area & screen.rect();
    for (int x = inside.left(); x <= inside.right(); ++x) {
        int run = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            // Any other colour restarts the run, so only unbroken ink counts: 26 screen pixels at
            // a block of 2.
            run = screen.pixel(x, y) == ink ? run + 1 : 0;
            if (run >= 13 * block)
                return x;
        }
    }
    return std::nullopt;
}

bool showsCaret(const QImage& screen, const QRect& area, QRgb ink, int block)
{
    return caretColumn(screen, area, ink, block).has_value();
}

// Projects the pixel onto the line from background to ink, then measures how far off that line it
// lies. From (0,128,0) to (255,255,0), the pixel (128,192,0) gives 40768 / 81154, about 0.5, with
// each channel within 1 of the blend.
std::optional<double> inkShare(QRgb pixel, QRgb background, QRgb ink, int tolerance)
{
    const int b[] = {qRed(background), qGreen(background), qBlue(background)};
    const int d[] = {qRed(ink) - b[0], qGreen(ink) - b[1], qBlue(ink) - b[2]};
    const int p[] = {qRed(pixel) - b[0], qGreen(pixel) - b[1], qBlue(pixel) - b[2]};
    // The squared distance between the two colours; zero would divide by zero below.
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length == 0)
        return std::nullopt;
    // A pixel beyond either end is held to that end, and the tolerance then decides whether it is
    // close enough.
    const double share = std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length, 0.0, 1.0);
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - share * d[i]) > tolerance)
            return std::nullopt;
    return share;
}

int countInk(const QImage& screen, const QRect& area, QRgb background, QRgb ink)
{
    int count = 0;
    const QRect inside = area & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += inkShare(screen.pixel(x, y), background, ink, 40).value_or(0) >= 0.5 ? 1 : 0;
    return count;
}

}  // namespace vinkora::testing
