// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_on_screen.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>
#include <thread>

#include "results/ranking.h"
#include "results/result_text.h"
#include "support/board_on_screen.h"
#include "support/pixels.h"
#include "support/work_folder.h"
#include "ui/windows/cell_table.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

constexpr QSize kScreen{640, 480};

// Gives the server its screen as width x height x depth: a factor of 2 makes "1280x960x24".
QString screenOf(int scale)
{
    const QSize size = kScreen * scale;
    return QString("%1x%2x24").arg(size.width()).arg(size.height());
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QFile buffers writes, so a full byte count alone does not show that the system took the
    // data; flush() does.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

QByteArray resetTableBytes()
{
    return QByteArray::fromStdString(BestFiveBytes(ResetTable()));
}

std::string StageGame(const QString& folder, const GameFiles& files)
{
    if (!CopyFolder(QStringLiteral(VINKORA_STAGE_DIR), folder))
        return "the staged game folder could not be copied";
    // Comes after the copy, so these bytes replace any result files that the staged folder brought
    // along.
    if (!writeFile(folder + "/vinkora.dat", files.lastResult) || !writeFile(folder + "/vinkora.bst", files.bestFive))
        return "the result files could not be written";
    if (!files.soundModule && !QFile::remove(folder + "/vinkora-sound.so"))
        return "the sound module could not be taken away";
    return {};
}

std::string MakeGameEnvironment(QProcessEnvironment& environment, int zoom)
{
    // The scale is the test's alone: none of the desktop's own scaling settings.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        environment.remove(name);
    // Zoom 1 writes no settings file. For other zooms XDG_CONFIG_HOME must be set in the
    // environment, as the folder is built from its value: unset, the path would be "/vinkora".
    if (zoom != 1) {
        const QString settings = environment.value("XDG_CONFIG_HOME") + "/vinkora";
        if (!QDir().mkpath(settings) ||
            !writeFile(settings + "/vinkora.conf", "[window]\nzoom=" + QByteArray::number(zoom) + "\n"))
            return "the zoom could not be kept in the settings";
    }
    environment.insert("SDL_AUDIODRIVER", "dummy");
    return {};
}

// The members are initialised in the order the class declares them, so server_ must stay before
// x_, which connects to its display. Scale 2 with zoom 3 asks for a screen of 3840 x 2880.
GameOnScreen::GameOnScreen(int scale, int zoom)
    : scale_(scale), zoom_(zoom), server_(screenOf(scale * zoom)), x_(server_.display())
{}

GameOnScreen::~GameOnScreen()
{
    if (running()) {
        game_.kill();
        // Waits for the process to be gone before the members, among them the game's folder and
        // the X server, are destroyed.
        game_.waitForFinished(5000);
    }
}

std::string GameOnScreen::start(const GameFiles& files, const QProcessEnvironment& extra)
{
    const QString game = path("game");
    if (const std::string staged = StageGame(game, files); !staged.empty())
        return staged;
    return startIn(game, extra);
}

// Stages nothing, so the other game must have been started first: until then its gameFolder() is
// empty. fileBytes() of this object then reads the shared folder too.
std::string GameOnScreen::startBeside(const GameOnScreen& other)
{
    return startIn(other.gameFolder(), {});
}

bool GameOnScreen::closeByCloseBox(const QString& titlePattern)
{
    const QStringList windows = windowsTitled(titlePattern);
    // Closes nothing unless exactly one window matches, so a loose pattern gives false rather than
    // closing the wrong window.
    return windows.size() == 1 && x_.closeByCloseBox(windows.front().toUInt());
}

std::string GameOnScreen::startIn(const QString& game, const QProcessEnvironment& extra)
{
    if (server_.display().isEmpty() || !x_.connected())
        return "Xvfb did not start";
    if (x_.size() != kScreen * block())
        return "the screen is not " + screenOf(block()).toStdString();
    gameFolder_ = game;
    if (!x_.addLithuanianKeys())
        return "the keymap took no Lithuanian letters";
    // Must be loaded before the wait below, which finds the client area by looking for the card
    // back.
    pictures_.emplace(game);
    if (pictures_->back().size() != QSize(16, 16) || pictures_->faces().size() != 24)
        return "the staged folder does not hold a 16 x 16 card back and 24 faces";

    QProcessEnvironment environment = server_.environment();
    if (const std::string made = MakeGameEnvironment(environment, zoom_); !made.empty())
        return made;
    // MakeGameEnvironment() has just removed this variable, so it has to be set after that call.
    // The extra variables come last and can override everything set so far.
    environment.insert("QT_SCALE_FACTOR", QString::number(scale_));
    environment.insert(extra);
    game_.setProcessEnvironment(environment);
    game_.setWorkingDirectory(game);
    game_.setProcessChannelMode(QProcess::ForwardedChannels);
    // With a command {"a", "b"} this runs a with the arguments b and the game's path; the process
    // watched from here on is then a, which becomes the game when it executes it.
    if (through_.isEmpty())
        game_.start(game + "/vinkora", {});
    else
        game_.start(through_.front(), through_.mid(1) << game + "/vinkora");
    if (!game_.waitForStarted(5000))
        return "the game did not start";

    const bool shown = waitFor(
        [&] {
            const std::optional<QPoint> client = findClient(x_, pictures_->back(), scale_, zoom_);
            // Every position that cellRect() gives is counted from this point, so none is right
            // before the board was found.
            client_ = client.value_or(QPoint());
            return client.has_value();
        },
        20s);
    if (!shown)
        return running() ? "no card back where cell 1 should be" : "the game ended at start-up";

    // No window manager gives the window the keyboard: do it as one would.
    const QStringList windows = windowsTitled("^Vinkora$");
    if (windows.size() != 1)
        return "not one window titled Vinkora, but " + std::to_string(windows.size());
    window_ = windows.front();
    // With --sync xdotool returns only once the focus has moved, so keys sent after start() reach
    // this window.
    xdotool({"windowfocus", "--sync", window_});
    return {};
}

QByteArray GameOnScreen::fileBytes(const QString& name) const
{
    QFile file(gameFolder_ + "/" + name);
    // The marker keeps a file that cannot be opened apart from an empty one, which is a valid
    // "vinkora.dat".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QRect GameOnScreen::cellRect(int cell) const
{
    // Cells count from 1 and the table from 0, and the number is not checked. The table is in the
    // game's own pixels: an entry at 10,20 lies 20,40 from the client corner when block() is 2.
    const CellEntry& entry = CellTable[static_cast<std::size_t>(cell - 1)];
    return {client_ + QPoint(entry.left, entry.top) * block(), QSize(entry.width, entry.height) * block()};
}

bool GameOnScreen::caretBlinks(const std::function<QImage()>& grab, const QRect& area, int block,
                               std::chrono::milliseconds limit)
{
    constexpr QRgb kInk = qRgb(0, 0, 0);
    int changes = 0;
    bool shown = showsCaret(grab(), area, kInk, block);
    return waitFor(
        [&] {
            const bool now = showsCaret(grab(), area, kInk, block);
            // Counts each change between shown and hidden. Four changes make two full blinks
            // whichever state came first: shown, hidden, shown, hidden, shown.
            changes += now != shown;
            shown = now;
            return changes >= 4;
        },
        limit);
}

QRect GameOnScreen::centred(QSize client)
{
    // A client of 200 x 100 lands at 220,190. Odd differences round down.
    return {QPoint((kScreen.width() - client.width()) / 2, (kScreen.height() - client.height()) / 2), client};
}

std::optional<QString> GameOnScreen::faceOf(int cell) const
{
    // One grab serves all the comparisons, so every face is held against the same moment. Only the
    // 16 x 16 picture at the cell's corner is taken, times block().
    const QImage shown = grab(QRect(cellRect(cell).topLeft(), QSize(16, 16) * block()));
    for (const auto& [name, face] : pictures_->faces())
        if (showsPicture(shown, {0, 0}, face, std::nullopt, block()))
            return name;
    return std::nullopt;
}

bool GameOnScreen::showsBack(int cell) const
{
    return showsPicture(grab(QRect(cellRect(cell).topLeft(), QSize(16, 16) * block())), {0, 0}, pictures_->back(),
                        std::nullopt, block());
}

void GameOnScreen::click(QPoint onScreen, int button)
{
    // "click" waits 100 ms after the button; pressing and releasing does not.
    const QString pressed = QString::number(button);
    xdotool({"mousemove", QString::number(onScreen.x()), QString::number(onScreen.y()), "mousedown", pressed, "mouseup",
             pressed});
}

void GameOnScreen::drag(QPoint from, QPoint to)
{
    // The whole drag is one xdotool run with the pauses inside it. From 100,100 to 300,200 the
    // pointer passes 110,100 and 200,150 before it reaches the end.
    const auto at = [](QPoint point) { return QStringList{QString::number(point.x()), QString::number(point.y())}; };
    // A drag starts once the pointer has moved a few pixels; the program
    // under it takes a moment to begin it.
    xdotool(QStringList{"mousemove"} + at(from) + QStringList{"mousedown", "1", "mousemove"} +
            at(from + QPoint(10, 0)) + QStringList{"sleep", "0.3", "mousemove"} + at((from + to) / 2) +
            QStringList{"sleep", "0.2", "mousemove"} + at(to) + QStringList{"sleep", "0.3", "mouseup", "1"});
}

void GameOnScreen::clickCell(int cell)
{
    click(cellRect(cell).center());
}

void GameOnScreen::keys(const QStringList& names)
{
    xdotool(QStringList{"key"} + names);
}

void GameOnScreen::mainWindowKeys(const QStringList& names)
{
    windowKeys(window_, names);
}

void GameOnScreen::windowKeys(const QString& window, const QStringList& names)
{
    // The focus must have arrived before keys() runs, since that sends to whichever window has the
    // keyboard.
    xdotool({"windowfocus", "--sync", window});
    keys(names);
}

void GameOnScreen::type(const QString& text)
{
    // At 30 ms a key, a text of more than about 330 characters would run into the 10 second limit
    // in xdotool().
    xdotool({"type", "--delay", "30", text});
}

bool GameOnScreen::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // done() is asked at least once, even with a limit of zero, and once more after the last
    // sleep. A slow done() can overrun the limit, as the clock is read only between calls.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void GameOnScreen::limitAddressSpace(quint64 bytes)
{
    // Runs in the child between fork and exec, so it may do only what is allowed there, such as a
    // plain system call. The size is captured by value because the modifier outlives this call.
    // Setting the hard limit too keeps an unprivileged game from raising it again.
    game_.setChildProcessModifier([bytes] {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &limit);
    });
}

bool GameOnScreen::endsWithin(std::chrono::milliseconds limit)
{
    return game_.waitForFinished(static_cast<int>(limit.count()));
}

int GameOnScreen::exitCode() const
{
    // QProcess gives a meaningful exit code only after a normal exit, hence the check of the
    // status first.
    if (running() || game_.exitStatus() != QProcess::NormalExit)
        return -1;
    return game_.exitCode();
}

// Call it only while the game runs: processId() is 0 otherwise, and kill() with 0 signals the
// caller's whole process group. After a death by the signal exitCode() gives -1; a game that
// catches it and exits gives its own code.
bool GameOnScreen::endsOn(int signal)
{
    ::kill(static_cast<pid_t>(game_.processId()), signal);
    return game_.waitForFinished(5000);
}

std::string GameOnScreen::quitByMenu()
{
    // "&Žaidimas" then "&Baik". (Alt+P is shared by two menus, and which
    // one it opens depends on how often it was pressed before.)
    return quitByKeys({"alt+zcaron", "b"});
}

std::string GameOnScreen::quitByKeys(const QStringList& names)
{
    if (!running())
        return "the game had already ended";
    mainWindowKeys(names);
    if (!game_.waitForFinished(20000))
        return "the game did not end";
    if (game_.exitStatus() != QProcess::NormalExit || game_.exitCode() != 0)
        return "the game ended with status " + std::to_string(game_.exitCode());
    return {};
}

QStringList GameOnScreen::windowsTitled(const QString& pattern)
{
    // The pattern is a regular expression, so "Vinkora" alone would also match longer titles.
    // xdotool prints one id a line; no match gives an empty list.
    return xdotool({"search", "--onlyvisible", "--name", pattern}).split('\n', Qt::SkipEmptyParts);
}

QString GameOnScreen::xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(server_.environment());
    tool.start(QStringLiteral(VINKORA_XDOTOOL), arguments);
    // A tool that fails or is killed here is not reported: callers see only what it printed, often
    // nothing.
    if (!tool.waitForFinished(10000))
        tool.kill();
    return QString::fromLatin1(tool.readAllStandardOutput());
}

}  // namespace vinkora::testing
