// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window with every card face up, for the README:
//   board_picture OUT.png [ZOOM]   (run in the staged game folder)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QStyleFactory>

#include "board/deal.h"
#include "board/time_seeded_random.h"
#include "ui/toolkit/cell_image.h"
#include "ui/toolkit/zoom.h"
#include "ui/windows/main_window.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    const int zoom = argc == 3 ? QByteArray(argv[2]).toInt() : 1;
    // A screen that fits every window at the zoom asked for.
    const QString screen = QDir::temp().filePath(QStringLiteral("board_picture_screen.json"));
    QFile config(screen);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 3840, "height": 2160,)"
                     R"( "logicalDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toLocal8Bit());
    qputenv("SDL_AUDIODRIVER", "dummy");  // the music plays unheard; no error box waits for a click
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    using namespace vinkora;
    AddGameWindowsToZoom();
    if (!Zoom::instance().setFactor(zoom))
        return 2;
    TimeSeededRandom random(20261222);
    GameState state;
    state.CardBackFile = std::string(kCardBackFile);
    WonResults results;
    TForm1 form(state, {random, results});
    for (int cell = 1; cell <= kCellCount; ++cell)
        form.Image(cell)->loadPicture(state.Board[static_cast<std::size_t>(cell)]);
    form.show();
    const bool saved = form.grab().save(QString::fromLocal8Bit(argv[1]));
    QFile::remove(screen);
    return saved ? 0 : 1;
}
