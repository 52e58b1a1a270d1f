// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <optional>
#include <string>

#include "support/game_on_screen.h"
#include "support/staged_pictures.h"
#include "support/sway_server.h"
#include "support/temp_folder.h"

namespace vinkora::testing {

// The staged game as a native Wayland client (Qt's wayland platform) on a
// headless sway of its own, seen and driven only from outside: grim for
// screenshots, wtype for keys, our virtual pointer for the mouse, sway's
// tree for where the windows stand (a window cannot place itself there:
// sway centres windows of a fixed size and floats them). The output is
// 640 x 480 times the kept zoom the game starts at. The game's output goes
// to "game.log" in its folder.
class GameOnWayland {
public:
    explicit GameOnWayland(int zoom = 1);
    ~GameOnWayland();  // ends the game, the keyboard and the pointer, then sway
    GameOnWayland(const GameOnWayland&) = delete;
    GameOnWayland& operator=(const GameOnWayland&) = delete;

    // Why sway cannot run on this machine; empty when it runs.
    const std::string& compositorFailure() const { return sway_.failure(); }

    // Starts the game with the files and extra environment and waits for its
    // main window to show the board. Empty when it does, else what went wrong.
    std::string start(const GameFiles& files = {}, const QProcessEnvironment& extra = {});

    const FacePictures& pictures() const { return *pictures_; }
    QByteArray fileBytes(const QString& name) const;
    QString log() const { return QString::fromUtf8(fileBytes("game.log")); }

    QImage screen() const { return sway_.grab(); }
    std::vector<SwayServer::Window> windows() const { return sway_.windows(); }
    std::optional<SwayServer::Window> window(const QString& title) const;
    QRect mainWindow() const { return main_; }  // on the screen, menu bar included
    QPoint client() const;                      // the client area's corner, on the screen
    QRect cellRect(int cell) const;             // on the screen
    int zoom() const { return zoom_; }

    // What a cell shows, from a fresh screenshot: a face, the back, or neither.
    std::optional<QString> faceOf(int cell) const;
    bool showsBack(int cell) const;

    // Moves the pointer there and presses and releases the left button.
    void click(QPoint onScreen);
    void clickCell(int cell);
    // wtype's own arguments, e.g. {"-M", "alt", "-k", "zcaron", "-m", "alt"};
    // returns once wtype has sent them.
    void keys(const QStringList& arguments);

    bool running() const { return game_.state() == QProcess::Running; }
    // Waits a few seconds for the game to end; whether it ended with status 0.
    bool endsNormally();

private:
    bool pointer(const QString& command);  // whether it was taken

    int zoom_;
    SwayServer sway_;
    TempFolder folder_;
    QProcess game_;
    QProcess pointer_;
    // The seat's own keyboard, an idle wtype, there for the whole test as a
    // desktop's is. Without it each wtype's keyboard would leave the seat as
    // it ends, taking the keyboard from the window (which closes an open
    // menu, in any Qt program) and making the next one bind a keyboard anew.
    QProcess keyboard_;
    std::optional<FacePictures> pictures_;
    QRect main_;
};

}  // namespace vinkora::testing
