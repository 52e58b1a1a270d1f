/*
 * Finds the game's board in a grab of the X screen by looking for the staged card back pixel by
 * pixel, then checks the cells against it. waitForBoard grabs until findClient has a corner, and
 * boardFaults measures the cells of CellTable from that corner. Both need the same scale, as
 * offsets are multiplied by it.
 */
#include "install/board_on_screen.h"

#include <QTest>

#include "ui/cell_table.h"

namespace vinkora::testing {
namespace {

const QRgb kGreen = qRgb(0, 128, 0);

// The scan goes row by row, so among equal card backs the topmost, then leftmost, is taken as the
// first cell. Its offset is then subtracted: with the cell at (4, 44) and scale 2, a match at
// (108, 188) would give the corner (100, 100). The corner pixel is compared first to spare most
// full comparisons.
std::optional<QPoint> findClient(const QImage& screen, const QImage& back, int scale)
{
    const CellEntry& first = CellTable[0];  // the top left cell
    const QRgb corner = back.pixel(0, 0);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == corner && showsEnlarged(screen, {x, y}, back, scale))
                return QPoint(x, y) - QPoint(first.left, first.top) * scale;
    return std::nullopt;
}

bool allGreen(const QImage& screen, const QRect& area)
{
    // QRect's bottom() and right() are inclusive, hence <=; an empty area has no pixel to look at
    // and passes.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (screen.pixel(x, y) != kGreen)
                return false;
    return true;
}

}  // namespace

QImage stagedPicture(const QString& name)
{
    return QImage(QStringLiteral(VINKORA_STAGE_DIR "/paveiksliukai/") + name).convertToFormat(QImage::Format_RGB32);
}

bool showsEnlarged(const QImage& screen, QPoint p, const QImage& picture, int scale, std::optional<QRgb> seeThrough)
{
    // The whole enlarged picture must lie on the screen, which keeps the pixel reads below in
    // range.
    if (picture.isNull() || !screen.rect().contains(QRect(p, picture.size() * scale)))
        return false;
    for (int y = 0; y < picture.height() * scale; ++y) {
        for (int x = 0; x < picture.width() * scale; ++x) {
            // Integer division makes the blocks: at scale 2, screen offsets 0 and 1 read picture
            // pixel 0, offsets 2 and 3 read pixel 1.
            const QRgb colour = picture.pixel(x / scale, y / scale);
            // An empty optional differs from every colour, so without a see-through colour each
            // pixel is compared.
            if (colour != seeThrough && screen.pixel(p + QPoint(x, y)) != colour)
                return false;
        }
    }
    return true;
}

BoardOnScreen waitForBoard(const XServer& server, int scale, const QString& grabPath)
{
    const QImage back = stagedPicture("knopka.bmp");
    BoardOnScreen board;
    // Fifty waits of 200 ms give the game at least 10 seconds; after that the last grab is
    // returned without a corner.
    for (int attempt = 0; attempt < 50 && !board.client; ++attempt) {
        QTest::qWait(200);
        board.screen = grabScreen(server, grabPath);
        if (!board.screen.isNull() && !back.isNull())
            board.client = findClient(board.screen, back, scale);
    }
    return board;
}

std::vector<std::string> boardFaults(const BoardOnScreen& board, int scale)
{
    const QImage back = stagedPicture("knopka.bmp");
    if (back.size() != QSize(16, 16))
        return {"the staged card back is not a 16 x 16 picture"};
    if (!board.client)
        return {"no board on the screen"};
    std::vector<std::string> faults;
    for (const CellEntry& cell : CellTable) {
        const QPoint at = *board.client + QPoint(cell.left, cell.top) * scale;
        const std::string name = "cell " + std::to_string(cell.number);
        if (!showsEnlarged(board.screen, at, back, scale))
            faults.push_back(name + " does not show the card back");
        // A cell just as wide as the picture gives a rectangle of width 0, which allGreen accepts.
        const QRect beside(at + QPoint(back.width() * scale, 0),
                           QSize(cell.width - back.width(), cell.height) * scale);
        if (!allGreen(board.screen, beside))
            faults.push_back(name + " is not green beside the picture");
    }
    return faults;
}

}  // namespace vinkora::testing
