// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of bench/run.sh's start-up and rest figures: a bare Qt 6 main
// window of the game's client size (201 x 171) at the game's place, under a
// menu bar with the game's three menus and their items, showing the card
// back where the game shows cell 1. Qt's own style and fonts, no pictures
// but that one, no timers. Run in a game folder:
//   bare_window          also opens the audio device and loads and plays the
//                        same tune on the game's sound library before it is
//                        shown, as the game's first new game once did
//   bare_window quiet    without any sound: the floor of a game at rest
// Built from this file as plain_window, it links nothing of the game, not
// even its sound library: the floor of the first frame.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <cstdio>
#include <string>

#ifndef VINKORA_PLAIN_WINDOW
#include "sound/media_error.h"
#include "sound/media_player.h"
#endif

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
#ifndef VINKORA_PLAIN_WINDOW
    vinkora::MediaPlayer music;
    const bool quiet = argc > 1 && std::string(argv[1]) == "quiet";
    try {
        music.setFileName("vinkora.mid");
        if (!quiet) {
            music.open();
            music.play();
        }
    } catch (const vinkora::MediaError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
#endif

    QMainWindow window;
    QMenu* game = window.menuBar()->addMenu(QString::fromUtf8("&Žaidimas"));
    game->addAction("&Naujas");
    game->addSeparator();
    game->addAction("&Baik");
    QMenu* options = window.menuBar()->addMenu("&Parinktys");
    for (const char* name : {"&Muzika", "&Garsas"}) {
        QAction* item = options->addAction(name);
        item->setCheckable(true);
        item->setChecked(true);
    }
    QMenu* help = window.menuBar()->addMenu("&Pagalba");
    help->addAction(QString::fromUtf8("&Kaip žaisti"))->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction("&Geriausi");
    help->addAction("&Apie..");

    auto* client = new QWidget;
    client->setFixedSize(201, 171);
    client->setAutoFillBackground(true);
    client->setPalette(QPalette(QColor(0, 128, 0)));
    auto* cell = new QLabel(client);
    cell->setPixmap(QPixmap("paveiksliukai/knopka.bmp"));
    cell->setGeometry(35, 64, 16, 16);
    window.setCentralWidget(client);
    window.move(185, 101);
    window.show();
    return QApplication::exec();
}
