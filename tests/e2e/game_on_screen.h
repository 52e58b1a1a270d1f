#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "face_pictures.h"
#include "support/x_server.h"
#include "x_screen.h"

namespace vinkora::testing {

// The reset table: "nežinomas" (ž in Windows-1257), 0 points, 0 seconds, five times.
QByteArray resetTableBytes();

// What the game finds in its folder at start-up.
struct GameFiles {
    QByteArray lastResult;               // "vinkora.dat": empty, no result waiting
    QByteArray bestFive = resetTableBytes();  // "vinkora.bst"
};

// The staged game, copied into a folder of its own and started on an Xvfb
// server of its own, seen and driven only from outside: screenshots of the
// root window, xdotool for the mouse and keys, and the files in its folder.
// There is no window manager: the main window stands at 185,101 and
// dialogs are centred on the 640 x 480 screen.
class GameOnScreen {
public:
    GameOnScreen();
    ~GameOnScreen();  // kills the game if it still runs
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // Starts the game with the files and extra environment, and waits for
    // its board. Empty when the board shows with the keyboard on it, else
    // what went wrong.
    std::string start(const GameFiles& files = {}, const QProcessEnvironment& extra = {});

    const FacePictures& pictures() const { return *pictures_; }
    QString path(const QString& name) const { return folder_.filePath(name); }
    QByteArray fileBytes(const QString& name) const;

    QImage screen() const { return x_.grab(); }
    QImage grab(const QRect& area) const { return x_.grab(area); }
    QPoint client() const { return client_; }  // the main window's client area, on the screen
    QRect cellRect(int cell) const;            // on the screen
    static QRect centred(QSize client);        // a dialog's client area, on the screen

    // What a cell shows, from a fresh grab: a face, the back, or neither.
    std::optional<QString> faceOf(int cell) const;
    bool showsBack(int cell) const;

    void click(QPoint onScreen);
    void clickCell(int cell);
    // Each argument is one xdotool key name or chord, e.g. "alt+p", "Return",
    // sent to the window that has the keyboard.
    void keys(const QStringList& names);
    // The same, after giving the main window the keyboard: with no window
    // manager, it does not get it back by itself when a dialog closes.
    void mainWindowKeys(const QStringList& names);
    void type(const QString& text);

    // Polls every few milliseconds until done() or the time is up.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

    bool running() const { return game_.state() == QProcess::Running; }
    // Sends the signal and waits a few seconds for the game to end.
    bool endsOn(int signal);
    // Closes the game by its menu, "Žaidimas" then "Baik", and waits for it
    // to end. Empty when it ended normally with status 0.
    std::string quitByMenu();

private:
    QString xdotool(const QStringList& arguments);  // its output

    XServer server_;
    XScreen x_;
    QTemporaryDir folder_;
    QProcess game_;
    std::optional<FacePictures> pictures_;
    QPoint client_;
    QString window_;  // the main window's id
};

}  // namespace vinkora::testing
