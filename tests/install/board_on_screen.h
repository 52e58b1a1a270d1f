#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "support/x_server.h"

namespace vinkora::testing {

// A staged picture, as RGB32: name as under paveiksliukai/.
QImage stagedPicture(const QString& name);

// Whether the picture shows at p on the screen with each of its pixels a
// scale x scale block of its colour; pixels of the see-through colour, if
// one is given, may show anything.
bool showsEnlarged(const QImage& screen, QPoint p, const QImage& picture, int scale,
                   std::optional<QRgb> seeThrough = std::nullopt);

// The screen once the main window's board shows, and the corner of its
// client area: found by the card back of cell 1, enlarged by scale. No
// corner when the board did not show in time.
struct BoardOnScreen {
    QImage screen;
    std::optional<QPoint> client;
};
BoardOnScreen waitForBoard(const XServer& server, int scale, const QString& grabPath);

// What is wrong with the board: each cell must show the card back enlarged
// by scale, on green where a cell is wider than the picture. Empty when all
// is right.
std::vector<std::string> boardFaults(const BoardOnScreen& board, int scale);

}  // namespace vinkora::testing
