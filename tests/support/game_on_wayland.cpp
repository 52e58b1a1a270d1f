// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_on_wayland.h"

#include <QFile>

#include "support/board_on_screen.h"
#include "support/pixels.h"
#include "ui/windows/cell_table.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

constexpr QSize kScreen{640, 480};
// The height of the client area in the game's own pixels, without the menu bar above it.
constexpr int kClientHeight = 171;

void end(QProcess& process)
{
    // Makes this harmless for a process that never started, as when start() returned early.
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

}  // namespace

GameOnWayland::GameOnWayland(int zoom) : zoom_(zoom), sway_(kScreen * zoom) {}

GameOnWayland::~GameOnWayland()
{
    // The three are clients of sway, so they are ended here, before the members and with them the
    // compositor are destroyed.
    end(game_);
    end(keyboard_);
    end(pointer_);
}

std::string GameOnWayland::start(const GameFiles& files, const QProcessEnvironment& extra)
{
    for (const std::string& failure : {sway_.failure(), sway_.problem()})
        if (!failure.empty())
            return failure;
    const QString game = QString::fromStdString(folder_.path("game"));
    QProcessEnvironment environment = sway_.clientEnvironment();
    // Both calls run before the loop looks at either result, so the environment is prepared even
    // when staging failed; the staging failure is then the one returned.
    for (const std::string& failure : {StageGame(game, files), MakeGameEnvironment(environment, zoom_)})
        if (!failure.empty())
            return failure;
    pictures_.emplace(game);
    if (pictures_->back().size() != QSize(16, 16) || pictures_->faces().size() != 24)
        return "the staged folder does not hold a 16 x 16 card back and 24 faces";
#ifdef __SANITIZE_ADDRESS__
    // Qt's wayland platform loads Mesa's EGL for OpenGL, which the game never
    // uses: its widgets draw into shared memory. Mesa leaks at exit from a
    // library it has unloaded by then, which no suppression can name.
    environment.insert("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
#endif
    // Added before the environment is handed out, so the pointer and the keyboard get the extra
    // variables as well as the game.
    environment.insert(extra);

    pointer_.setProcessEnvironment(environment);
    // Only the error output is passed on. The standard output stays readable here, because
    // pointer() waits for its replies on it.
    pointer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    StartAsChild(pointer_, QStringLiteral(VINKORA_VIRTUAL_POINTER),
                 {QString::number(sway_.output().width()), QString::number(sway_.output().height())});
    // Parked in the corner, away from the game's windows.
    if (!pointer_.waitForStarted(5000) ||
        !pointer(QString("move %1 %2").arg(sway_.output().width() - 1).arg(sway_.output().height() - 1)))
        return "the virtual pointer did not join sway";

    keyboard_.setProcessEnvironment(environment);
    // The argument makes wtype sleep for 600000 ms, so the seat keeps this keyboard for ten
    // minutes.
    StartAsChild(keyboard_, QStringLiteral(VINKORA_WTYPE), {"-s", "600000"});
    // A started process has not necessarily joined the seat yet, so sway's own list of inputs is
    // polled until a keyboard is in it.
    if (!keyboard_.waitForStarted(5000) || !GameOnScreen::waitFor(
                                               [&] {
                                                   return sway_.command({"-t", "get_inputs"}).contains("\"keyboard\"");
                                               },
                                               10s))
        return "the seat has no keyboard";

    game_.setProcessEnvironment(environment);
    game_.setWorkingDirectory(game);
    game_.setStandardOutputFile(game + "/game.log");
    // Sends the error output to the same file, so log() holds both, in the message for a failed
    // start too.
    game_.setProcessChannelMode(QProcess::MergedChannels);
    StartAsChild(game_, game + "/vinkora", {});
    if (!game_.waitForStarted(5000))
        return "the game did not start";

    const bool shown = GameOnScreen::waitFor(
        [&] {
            // Ends the wait at once when the game is gone; the check after the wait then reports
            // it, not this result.
            if (!running())
                return true;
            const std::optional<SwayServer::Window> main = window("Vinkora");
            // The window must be taller than the client area alone, which means that the menu bar
            // is there: over 171 at zoom 1, over 342 at zoom 2.
            if (!main || !main->focused || main->rect.height() <= kClientHeight * zoom_)
                return false;
            // Must be set before the next line, as client() is worked out from it. It also tells
            // the two failures below apart: still null, no such window was ever seen.
            main_ = main->rect;
            return boardFaults(screen(), client(), pictures_->back(), zoom_).empty();
        },
        20s);
    if (!running())
        return "the game ended at start-up: " + log().toStdString();
    if (!shown)
        return main_.isNull() ? "no focused window titled Vinkora" : "the board does not show in the window";
    return {};
}

QByteArray GameOnWayland::fileBytes(const QString& name) const
{
    QFile file(QString::fromStdString(folder_.path("game/" + name.toStdString())));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

std::optional<SwayServer::Window> GameOnWayland::window(const QString& title) const
{
    for (const SwayServer::Window& shown : windows())
        if (shown.title == title && shown.appId == VINKORA_APP_ID)
            return shown;
    return std::nullopt;
}

QPoint GameOnWayland::client() const
{
    // Measured from the bottom, so the menu bar's height need not be known. QRect::bottom() is the
    // last row inside, hence the 1: a window at y 100, 200 high, gives 299 + 1 - 171 = 129 at zoom
    // 1.
    return {main_.x(), main_.bottom() + 1 - kClientHeight * zoom_};
}

QRect GameOnWayland::cellRect(int cell) const
{
    // Cells are numbered from 1, without a range check.
    const CellEntry& entry = CellTable[static_cast<std::size_t>(cell - 1)];
    return {client() + QPoint(entry.left, entry.top) * zoom_, QSize(entry.width, entry.height) * zoom_};
}

std::optional<QString> GameOnWayland::faceOf(int cell) const
{
    // Taken once, so all faces are compared with the same picture.
    const QImage shown = screen();
    for (const auto& [name, face] : pictures_->faces())
        if (showsPicture(shown, cellRect(cell).topLeft(), face, std::nullopt, zoom_))
            return name;
    return std::nullopt;
}

bool GameOnWayland::showsBack(int cell) const
{
    return showsPicture(screen(), cellRect(cell).topLeft(), pictures_->back(), std::nullopt, zoom_);
}

bool GameOnWayland::pointer(const QString& command)
{
    pointer_.write((command + "\n").toUtf8());
    // Waits for a whole line, since the data may arrive in pieces. Each command has its one reply
    // read here, so that the next call does not take an old one for its own.
    while (!pointer_.canReadLine())
        if (!pointer_.waitForReadyRead(10000))
            return false;
    return pointer_.readLine().trimmed() == "ok";
}

void GameOnWayland::click(QPoint onScreen)
{
    // Each call returns after its reply, which keeps the press from being sent before the move was
    // answered.
    pointer(QString("move %1 %2").arg(onScreen.x()).arg(onScreen.y()));
    pointer("down");
    pointer("up");
}

void GameOnWayland::clickCell(int cell)
{
    click(cellRect(cell).center());
}

void GameOnWayland::keys(const QStringList& arguments)
{
    QProcess wtype;
    wtype.setProcessEnvironment(sway_.clientEnvironment());
    StartAsChild(wtype, QStringLiteral(VINKORA_WTYPE), arguments);
    if (!wtype.waitForFinished(10000))
        end(wtype);
}

bool GameOnWayland::endsNormally()
{
    // The exit code counts only after a normal exit, so a crash gives false whatever the code is.
    return game_.waitForFinished(20000) && game_.exitStatus() == QProcess::NormalExit && game_.exitCode() == 0;
}

}  // namespace vinkora::testing
