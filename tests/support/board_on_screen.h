// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's board as a real X server shows it, with no window
// manager: where its client area is, and whether every cell shows the card
// back on the window's green. A scale makes each pixel a scale x scale block.

#include <QImage>
#include <QPoint>
#include <optional>
#include <string>
#include <vector>

namespace vinkora::testing {

class FacePictures;
class XScreen;

// Where the main window asks to stand, in the window's own units.
inline constexpr QPoint kMainWindowCorner{185, 101};

// The client area's top-left corner on the screen, found by the card back
// that cell 1 shows under the menu bar, whose height is the toolkit's. None
// while it does not show. Qt's scale moves the window's corner and enlarges
// it; the game's zoom enlarges only what the window holds.
std::optional<QPoint> findClient(const QImage& screen, const QImage& back, int scale = 1, int zoom = 1);
// The same from a grab of just the strip where cell 1 can be: cheap enough
// to poll.
std::optional<QPoint> findClient(const XScreen& screen, const QImage& back, int scale = 1, int zoom = 1);

// What is wrong with the board whose client area stands at `client`: each
// cell must show the card back, on green where a cell is wider than the
// picture, in blocks of `block` screen pixels a side. Empty when all is right.
std::vector<std::string> boardFaults(const QImage& screen, QPoint client, const QImage& back, int block = 1);

// What is wrong with the board of a paused game: no cell may show a face or
// the back, and the cover over them shows at most its face, its two edges
// and its word, not the window's green. Empty when all is right; at 1x.
std::vector<std::string> pausedBoardFaults(const QImage& screen, QPoint client, const FacePictures& pictures);

// Everything on the screen that is not the black root: the one window, as
// there is no window manager.
QRect windowOnScreen(const QImage& screen);

}  // namespace vinkora::testing
