// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace vinkora {

// The score and clock labels' font: Times New Roman bold, 36 px.
QFont labelFont();
// The windows' font, MS Sans Serif, at a character height in pixels. Its
// bitmaps have the classic metrics at 11 px (the 13-pixel strike); at a
// height they do not give, and where the font is missing, Liberation Sans
// stands in.
QFont windowFont(int pixelSize = 11);
// The font Qt's own controls (menus, buttons, edit boxes, message boxes)
// draw with when the game is shown `scale` times its size on a screen of
// the given device pixel ratio. Qt draws a bitmap font only at its own
// strike, so above 1 a scalable font at the scaled size keeps the text
// the right size.
QFont controlsFont(int scale, qreal devicePixelRatio);
// A font whose glyphs are fixed bitmaps: drawn scaled, it keeps its size.
bool isBitmapFont(const QFont& font);

}  // namespace vinkora
