// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "support/pixels.h"
#include "support/staged_pictures.h"
#include "support/temp_folder.h"
#include "support/x_screen.h"
#include "support/x_server.h"

namespace vinkora::testing {

// The reset table: "nežinomas" (ž in Windows-1257), 0 points, 0 seconds, five times.
QByteArray resetTableBytes();

// What the game finds in its folder at start-up.
struct GameFiles {
    QByteArray lastResult;                    // "vinkora.dat": empty, no result waiting
    QByteArray bestFive = resetTableBytes();  // "vinkora.bst"
    bool soundModule = true;                  // "vinkora-sound.so" beside the program
};

// Copies the staged game into the folder with the result files. Empty when
// done, else what failed.
std::string StageGame(const QString& folder, const GameFiles& files);
// Makes the environment the game's: no desktop scaling, sound to nowhere,
// the zoom kept in its settings (under XDG_CONFIG_HOME) as the player's.
// Empty when done, else what failed.
std::string MakeGameEnvironment(QProcessEnvironment& environment, int zoom);

// The staged game, copied into a folder of its own and started on an Xvfb
// server of its own, seen and driven only from outside: screenshots of the
// root window, xdotool for the mouse and keys, and the files in its folder.
// There is no window manager: the main window stands at 185,101 and
// dialogs are centred on the 640 x 480 screen. At a scale above 1 the game
// runs with QT_SCALE_FACTOR, and at a zoom above 1 it starts at that zoom,
// kept in its settings as the player's; either way the screen is that much
// larger and each of the game's pixels is a block of scale x zoom screen
// pixels a side. Positions on the screen are in its pixels.
class GameOnScreen {
public:
    explicit GameOnScreen(int scale = 1, int zoom = 1);
    ~GameOnScreen();  // kills the game if it still runs
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // Starts the game with the files and extra environment, and waits for
    // its board. Empty when the board shows with the keyboard on it, else
    // what went wrong.
    std::string start(const GameFiles& files = {}, const QProcessEnvironment& extra = {});
    // The next start runs the game as the last argument of this command
    // (one that ends by executing it, such as a private mount namespace's).
    void startThrough(const QStringList& command) { through_ = command; }
    // Starts a second game in the folder of one that runs, with the files
    // as that one has them: two games in one folder.
    std::string startBeside(const GameOnScreen& other);
    QString gameFolder() const { return gameFolder_; }

    const FacePictures& pictures() const { return *pictures_; }
    QString path(const QString& name) const { return QString::fromStdString(folder_.path(name.toStdString())); }
    QByteArray fileBytes(const QString& name) const;

    QImage screen() const { return x_.grab(); }
    QImage grab(const QRect& area) const { return x_.grab(area); }
    QStringList titles() const { return x_.titles(); }  // of the windows on the screen, sorted
    QPoint client() const { return client_; }           // the main window's client area, on the screen
    QRect cellRect(int cell) const;                     // on the screen
    static QRect centred(QSize client);                 // a dialog's client area, on the screen at scale 1
    int scale() const { return scale_; }
    int zoom() const { return zoom_; }
    int block() const { return scale_ * zoom_; }  // screen pixels a side of one of the game's

    // What a cell shows, from a fresh grab: a face, the back, or neither.
    std::optional<QString> faceOf(int cell) const;
    bool showsBack(int cell) const;

    // The left button pressed and released there, or another: 2 the middle.
    void click(QPoint onScreen, int button = 1);
    // The left button pressed at one place, the pointer moved on to the
    // other in a few steps, and the button let go there.
    void drag(QPoint from, QPoint to);
    void clickCell(int cell);
    // Each argument is one xdotool key name or chord, e.g. "alt+p", "Return",
    // sent to the window that has the keyboard.
    void keys(const QStringList& names);
    // The same, after giving the main window the keyboard: with no window
    // manager, it does not get it back by itself when a dialog closes.
    void mainWindowKeys(const QStringList& names);
    // The same to the window of that id (as windowsTitled gives them).
    void windowKeys(const QString& window, const QStringList& names);
    void type(const QString& text);

    // Polls every few milliseconds until done() or the time is up.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Watches a text caret in the area of the screens that `grab` takes, as
    // showsCaret finds it: whether it went out and came back twice over
    // within the time.
    static bool caretBlinks(const std::function<QImage()>& grab, const QRect& area, int block,
                            std::chrono::milliseconds limit);

    // The ids of the shown windows whose title matches the pattern.
    QStringList windowsTitled(const QString& pattern);

    bool running() const { return game_.state() == QProcess::Running; }
    // Limits the address space of the game started next, as ulimit -v does.
    void limitAddressSpace(quint64 bytes);
    // Waits for the game to end by itself; false if it still runs.
    bool endsWithin(std::chrono::milliseconds limit);
    // The exit code of a game that ended by itself; -1 while it runs, and
    // when it crashed or was killed.
    int exitCode() const;
    qint64 processId() const { return game_.processId(); }
    // Sends the signal and waits a few seconds for the game to end.
    bool endsOn(int signal);
    // Closes the window whose title matches the pattern as its close box would.
    bool closeByCloseBox(const QString& titlePattern);
    // Closes the game by its menu, "Žaidimas" then "Baik", or by the keys
    // given, and waits for it to end. Empty when it ended normally with
    // status 0.
    std::string quitByMenu();
    std::string quitByKeys(const QStringList& names);

private:
    std::string startIn(const QString& game, const QProcessEnvironment& extra);
    QString xdotool(const QStringList& arguments);  // its output

    int scale_;
    int zoom_;
    XServer server_;
    XScreen x_;
    TempFolder folder_;
    QProcess game_;
    std::optional<FacePictures> pictures_;
    QPoint client_;
    QString window_;  // the main window's id
    QStringList through_;
    QString gameFolder_;
};

}  // namespace vinkora::testing
