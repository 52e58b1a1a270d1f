// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/board_on_screen.h"

#include <set>

#include "support/pixels.h"
#include "support/staged_pictures.h"
#include "support/x_screen.h"
#include "ui/windows/cell_table.h"

namespace vinkora::testing {
namespace {

// Judges screenshots of the main window by comparing pixels with the staged pictures. Both
// findClient overloads reduce the search to the narrow strip where cell 1 can be and share one
// scan of it. The corner they return is the `client` from which the two fault checks place each
// cell of CellTable. The checks gather their faults rather than stop at the first wrong cell, and
// an empty list means the board is right.
const QRgb kGreen = qRgb(0, 128, 0);
// Counted before scaling: at block 1 the scan tries tops 0 to 80, so a taller bar leaves the
// client unfound.
constexpr int kMenuBarAtMost = 80;

// The strip of the screen under the window's corner where cell 1 can be. Qt's
// scale moves the corner; our zoom only what is inside the window.
QRect cellOneStrip(int scale, int zoom)
{
    const CellEntry& first = CellTable[0];
    const int block = scale * zoom;
    // With scale 2 and zoom 2 a block is 4 pixels: the corner moves to 370,202 and the strip is 64
    // x 384.
    return {kMainWindowCorner * scale + QPoint(first.left, first.top) * block, QSize(16, 16 + kMenuBarAtMost) * block};
}

// The client's corner, given the strip as `strip` grabbed from the screen at `origin`.
std::optional<QPoint> clientInStrip(const QImage& strip, QPoint origin, const QImage& back, int scale, int zoom)
{
    const int block = scale * zoom;
    // Only the height is unknown, so the scan goes down one screen pixel at a time, as the menu
    // bar need not be a whole number of blocks high. The bound keeps the whole enlarged picture
    // inside the strip.
    for (int top = 0; top + back.height() * block <= strip.height(); ++top)
        if (showsPicture(strip, {0, top}, back, std::nullopt, block))
            return QPoint(kMainWindowCorner.x() * scale, origin.y() + top - CellTable[0].top * block);
    return std::nullopt;
}

}  // namespace

std::optional<QPoint> findClient(const QImage& screen, const QImage& back, int scale, int zoom)
{
    const QRect strip = cellOneStrip(scale, zoom) & screen.rect();
    return clientInStrip(screen.copy(strip), strip.topLeft(), back, scale, zoom);
}

std::optional<QPoint> findClient(const XScreen& screen, const QImage& back, int scale, int zoom)
{
    const QRect strip = cellOneStrip(scale, zoom);
    const QImage grabbed = screen.grab(strip);
    return grabbed.isNull() ? std::nullopt : clientInStrip(grabbed, strip.topLeft(), back, scale, zoom);
}

QRect windowOnScreen(const QImage& screen)
{
    const QRgb root = qRgb(0, 0, 0);
    QRect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) != root)
                box |= QRect(x, y, 1, 1);
    // A null rectangle when the whole screen is black; black pixels on the window's outer edge
    // would not count either.
    return box;
}

std::vector<std::string> boardFaults(const QImage& screen, QPoint client, const QImage& back, int block)
{
    if (back.size() != QSize(16, 16))
        return {"the staged card back is not a 16 x 16 picture"};
    std::vector<std::string> faults;
    for (const CellEntry& cell : CellTable) {
        const QPoint at = client + QPoint(cell.left, cell.top) * block;
        const std::string name = "cell " + std::to_string(cell.number);
        if (!showsPicture(screen, at, back, std::nullopt, block))
            faults.push_back(name + " does not show the card back");
        // A cell as wide as the picture leaves an empty size, which skips the green check. One 20
        // wide at block 3 leaves 12 pixels, starting 48 from its left.
        const QSize beside = QSize(cell.width - back.width(), cell.height) * block;
        if (!beside.isEmpty() && !allOf(screen, QRect(at + QPoint(back.width() * block, 0), beside), kGreen))
            faults.push_back(name + " is not green beside the picture");
    }
    return faults;
}

std::vector<std::string> pausedBoardFaults(const QImage& screen, QPoint client, const FacePictures& pictures)
{
    std::vector<std::string> faults;
    QRect cells;
    for (const CellEntry& cell : CellTable) {
        const QPoint at = client + QPoint(cell.left, cell.top);
        cells |= QRect(at, QSize(cell.width, cell.height));
        const std::string name = "cell " + std::to_string(cell.number);
        if (const auto face = pictures.faceAt(screen, at))
            faults.push_back(name + " shows the face " + face->toStdString());
        if (showsPicture(screen, at, pictures.back()))
            faults.push_back(name + " shows the card back");
    }
    std::set<QRgb> colours;
    // The bounding box takes in the gaps between cells too, where green would show through.
    // QRect's bottom() and right() are the last pixels inside, hence <=.
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x)
            colours.insert(screen.pixel(x, y));
    if (colours.count(kGreen))
        faults.push_back("the window's green shows between the cells");
    if (colours.size() > 4)
        faults.push_back(std::to_string(colours.size()) + " colours over the cells, more than a plain cover's");
    return faults;
}

}  // namespace vinkora::testing
