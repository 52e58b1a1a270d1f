// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks a picture of a help or about window's client area, pixel by pixel,
// against the window's layout table: where the picture may be the background,
// a line's text in its colour, the banner, the etched frame or the button.
// The same check serves the window drawn offscreen and a real screenshot.

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "support/info_window_table.h"
#include "support/pixels.h"

namespace vinkora::testing {

// Debian's fonts-wine keeps MS Sans Serif outside fontconfig's folders: the
// test reads it from there as the game does.
inline bool bitmapSansLoaded()
{
    static const bool loaded =
        QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")) ||
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")) >= 0;
    return loaded;
}

// The line's font as the layout table names it, measured as the game's fonts
// are: advances as the font has them, no hinting.
inline QFont fontOf(const ExpectedLine& line)
{
    bitmapSansLoaded();
    QFont font(QString::fromLatin1(line.family));
    font.setPixelSize(line.pixelSize);
    font.setBold(line.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A bold line in the bitmap font, which has no bold, is drawn twice a pixel
// apart and is a pixel wider a letter.
inline int textWidth(const ExpectedLine& line)
{
    const QFont font = fontOf(line);
    const QString text = QString::fromUtf8(line.text);
    int widened = 0;
    if (line.bold && !QFontDatabase::isScalable(QFontInfo(font).family())) {
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
        while (letters.toNextBoundary() > 0)
            ++widened;
    }
    return QFontMetrics(font).horizontalAdvance(text) + widened;
}

// Where the line's label stands: at its left, or centred in the client area.
inline QRect lineRect(const ExpectedWindow& window, const ExpectedLine& line)
{
    const int width = textWidth(line);
    const int left = window.lineLeft >= 0 ? window.lineLeft : (window.client.width() - width) / 2;
    return {left, line.top, width, line.height};
}

inline std::string at(int x, int y)
{
    return " at " + std::to_string(x) + "," + std::to_string(y);
}

inline bool onFrameLine(const QRect& bevel, int x, int y)
{
    if (!bevel.contains(x, y))
        return false;
    return x <= bevel.left() + 1 || x >= bevel.right() - 1 || y <= bevel.top() + 1 || y >= bevel.bottom() - 1;
}

// "" when the picture shows the window as defined, else the first fault.
inline std::string clientAreaFault(const QImage& picture, const ExpectedWindow& window)
{
    const QImage client = picture.convertToFormat(QImage::Format_RGB32);
    if (client.size() != window.client)
        return "the client area is " + std::to_string(client.width()) + " x " + std::to_string(client.height());
    const QRgb background = window.background.rgb();
    const QImage banner = QImage(":/pictures/banner.bmp").convertToFormat(QImage::Format_RGB32);

    std::vector<QRect> rects;
    std::vector<double> strongest(window.lines.size(), 0.0);
    std::vector<int> inkLeft(window.lines.size(), window.client.width()), inkRight(window.lines.size(), -1);
    for (const ExpectedLine& line : window.lines)
        rects.push_back(lineRect(window, line));

    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            const QRgb pixel = client.pixel(x, y);
            if (window.okButton.contains(x, y))
                continue;
            if (!window.banner.isEmpty() && window.banner.contains(x, y)) {
                // Stretched without smoothing: some picture column near the scaled one.
                const int sourceY = y - window.banner.top();
                const int sourceX = (x - window.banner.left()) * banner.width() / window.banner.width();
                bool found = false;
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = banner.valid(sourceX + dx, sourceY) && banner.pixel(sourceX + dx, sourceY) == pixel;
                if (!found)
                    return "the banner is not shown stretched" + at(x, y);
                continue;
            }
            if (onFrameLine(window.bevel, x, y))
                continue;
            const auto line =
                std::find_if(rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(x, y); });
            if (line == rects.end()) {
                if (pixel != background)
                    return "not the background" + at(x, y);
                continue;
            }
            const auto i = static_cast<std::size_t>(line - rects.begin());
            const auto share = inkShare(pixel, window.background.rgb(), window.lines[i].colour.rgb(), 24);
            if (!share)
                return std::string(window.lines[i].name) + " has a pixel not of its colour" + at(x, y);
            strongest[i] = std::max(strongest[i], *share);
            if (*share >= 0.3) {
                inkLeft[i] = std::min(inkLeft[i], x);
                inkRight[i] = std::max(inkRight[i], x);
            }
        }
    }

    for (std::size_t i = 0; i < window.lines.size(); ++i) {
        const std::string name = window.lines[i].name;
        if (strongest[i] < 0.7)
            return name + " shows no text";
        // The ink's margins differ from the label's only by the side bearings.
        if (window.lineLeft < 0 && std::abs(inkLeft[i] - (window.client.width() - 1 - inkRight[i])) > 3)
            return name + " is not centred: ink from " + std::to_string(inkLeft[i]) + " to " +
                   std::to_string(inkRight[i]);
    }

    // The frame: two lines on each side, each of one colour; darker outside
    // at the top and left, lighter outside at the bottom and right: lowered.
    const QRect b = window.bevel;
    auto lineColour = [&](int x0, int y0, int dx, int dy, int length) -> std::optional<QRgb> {
        std::optional<QRgb> colour;
        for (int k = 2; k < length - 2; ++k) {
            const int x = x0 + k * dx, y = y0 + k * dy;
            if (std::any_of(rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(x, y); }))
                continue;  // a line's text may reach the frame
            if (colour && *colour != client.pixel(x, y))
                return std::nullopt;
            colour = client.pixel(x, y);
        }
        return colour;
    };
    struct Side {
        const char* name;
        std::optional<QRgb> outer, inner;
        bool darkOutside;
    };
    const Side sides[] = {
        {"left", lineColour(b.left(), b.top(), 0, 1, b.height()), lineColour(b.left() + 1, b.top(), 0, 1, b.height()),
         true},
        {"top", lineColour(b.left(), b.top(), 1, 0, b.width()), lineColour(b.left(), b.top() + 1, 1, 0, b.width()),
         true},
        {"right", lineColour(b.right(), b.top(), 0, 1, b.height()),
         lineColour(b.right() - 1, b.top(), 0, 1, b.height()), false},
        {"bottom", lineColour(b.left(), b.bottom(), 1, 0, b.width()),
         lineColour(b.left(), b.bottom() - 1, 1, 0, b.width()), false},
    };
    // (Its light line may be the background's own colour, as on white.)
    for (const Side& side : sides) {
        if (!side.outer || !side.inner || (*side.outer == background && *side.inner == background))
            return std::string("the frame's ") + side.name + " side is not two whole lines";
        if ((qGray(*side.outer) < qGray(*side.inner)) != side.darkOutside)
            return std::string("the frame's ") + side.name +
                   " side is not lowered: " + std::to_string(qGray(*side.outer)) + " outside, " +
                   std::to_string(qGray(*side.inner)) + " inside";
    }

    // The button: a face of its own with the dark letters of "Gerai".
    int dark = 0, other = 0;
    for (int y = window.okButton.top(); y <= window.okButton.bottom(); ++y)
        for (int x = window.okButton.left(); x <= window.okButton.right(); ++x) {
            dark += qGray(client.pixel(x, y)) < 80;
            other += client.pixel(x, y) != background;
        }
    if (dark < 10 || other < window.okButton.width() * window.okButton.height() / 2)
        return "no button where \"Gerai\" should be";
    return "";
}

}  // namespace vinkora::testing
