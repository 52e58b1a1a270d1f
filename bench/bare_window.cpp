// The floor of bench/run.sh's start-up figure: a bare Qt 6 main window of
// the game's client size (201 x 171) at the game's place, showing the card
// back where the game shows cell 1, that also opens the audio device and
// loads and plays the same tune on the game's sound library before it is
// shown, as the game's first new game does. Run in a game folder:
//   bare_window          with the tune
//   bare_window quiet    without any sound: the floor of a game at rest
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "sound/media_error.h"
#include "sound/media_player.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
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

    QMainWindow window;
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
