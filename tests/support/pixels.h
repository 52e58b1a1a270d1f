// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Matching pictures against screenshots, pixel for pixel; a scale makes each
// pixel of the picture a scale x scale block, as on a high-density screen.

#include <QImage>
#include <QRect>
#include <optional>

namespace vinkora::testing {

// Whether the screenshot shows the picture at `at`; pixels of the
// see-through colour, if one is given, may show anything.
bool showsPicture(const QImage& screen, QPoint at, const QImage& picture, std::optional<QRgb> seeThrough = std::nullopt,
                  int scale = 1);

// Whether a button's glyph shows somewhere in the area: the picture with its
// bottom-left pixel's colour see-through, as a glyph is drawn.
bool showsGlyph(const QImage& screen, const QRect& area, const QImage& picture, int scale = 1);

// Whether every pixel of the area is the colour.
bool allOf(const QImage& screen, const QRect& area, QRgb colour);

// Where the area shows a text caret: the left edge of a column of the ink
// as tall as a line of the windows' text, 13 of the game's pixels of
// `block` screen pixels, which no letter of theirs is.
std::optional<int> caretColumn(const QImage& screen, const QRect& area, QRgb ink, int block);
bool showsCaret(const QImage& screen, const QRect& area, QRgb ink, int block);

// How far a pixel lies from the background towards the ink, from 0 to 1,
// when it is a blend of the two as anti-aliased text is: each channel within
// `tolerance` of the blend. None when it is not, or the two are one colour.
std::optional<double> inkShare(QRgb pixel, QRgb background, QRgb ink, int tolerance);

// How many pixels of the area are at least half ink on the background, as
// the strokes of anti-aliased text in that colour are.
int countInk(const QImage& screen, const QRect& area, QRgb background, QRgb ink);

}  // namespace vinkora::testing
