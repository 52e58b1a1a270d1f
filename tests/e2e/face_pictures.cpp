/*
 * Recognises pictures and coloured text in screenshots. Pictures loaded from the game folder are
 * compared exactly at a given point, and the glyph search repeats that comparison at each position
 * in an area. Text has blended edges, so it is counted by nearness to a colour instead.
 */
#include "face_pictures.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace vinkora::testing {

bool showsPicture(const QImage& screen, QPoint at, const QImage& picture, std::optional<QRgb> seeThrough)
{
    // A missing picture, or one reaching past the screen's edge, counts as not shown, which also
    // keeps the pixel reads below in range.
    if (picture.isNull() || !screen.rect().contains(QRect(at, picture.size())))
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y);
            // An empty `seeThrough` equals no colour, so then each pixel must match.
            if (colour != seeThrough && screen.pixel(at + QPoint(x, y)) != colour)
                return false;
        }
    }
    return true;
}

bool showsGlyph(const QImage& screen, const QRect& area, const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QRgb seeThrough = picture.pixel(0, picture.height() - 1);
    // QRect's bottom() is its last row, hence the + 1: in rows 10 to 29 a picture 5 high is tried
    // down to y = 25.
    for (int y = area.top(); y + picture.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + picture.width() <= area.right() + 1; ++x)
            if (showsPicture(screen, {x, y}, picture, seeThrough))
                return true;
    return false;
}

namespace {

// Whether the pixel lies on the way from the background to the ink, at
// least halfway; a blend of other colours does not.
bool mostlyInk(QRgb pixel, QRgb background, QRgb ink)
{
    const int b[] = {qRed(background), qGreen(background), qBlue(background)};
    const int d[] = {qRed(ink) - b[0], qGreen(ink) - b[1], qBlue(ink) - b[2]};
    const int p[] = {qRed(pixel) - b[0], qGreen(pixel) - b[1], qBlue(pixel) - b[2]};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Ink equal to the background gives no direction to measure along, and would divide by zero.
    if (length == 0)
        return false;
    // The pixel is projected onto the line from background to ink. For black on white, grey 100
    // gives 155 / 255, about 0.61, and counts; pure red gives 0.67 but lies 170 off the line in
    // its red channel, so it is refused.
    const double share = std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length, 0.0, 1.0);
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - share * d[i]) > 40)
            return false;
    return share >= 0.5;
}

}  // namespace

int countInk(const QImage& screen, const QRect& area, QRgb background, QRgb ink)
{
    int count = 0;
    const QRect inside = area & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += mostlyInk(screen.pixel(x, y), background, ink) ? 1 : 0;
    return count;
}

FacePictures::FacePictures(const QString& gameFolder)
    : folder_(gameFolder + "/paveiksliukai/")
{
    back_ = picture("knopka.bmp");
    for (const QString& name : QDir(folder_).entryList({"*.bmp"}, QDir::Files))
        if (name != "knopka.bmp" && !name.startsWith("vinkora"))
            faces_[name] = picture(name);
}

QImage FacePictures::picture(const QString& name) const
{
    return QImage(folder_ + name).convertToFormat(QImage::Format_RGB32);
}

std::optional<QString> FacePictures::faceAt(const QImage& screen, QPoint at) const
{
    // If two files hold the same picture, the first by name is returned.
    for (const auto& [name, face] : faces_)
        if (showsPicture(screen, at, face))
            return name;
    return std::nullopt;
}

}  // namespace vinkora::testing
