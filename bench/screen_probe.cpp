// SPDX-License-Identifier: GPL-3.0-or-later
// Watches an X screen from outside, for bench/run.sh; DISPLAY names it.
//   screen_probe start-up GAME_FOLDER LIMIT_MS STILL_MS -- COMMAND [ARGS...]
//     Starts the command and prints two figures, in milliseconds from just
//     before the start: the first grab of the root window that shows the
//     card back where a window at 185,101 shows cell 1 (under a menu bar or
//     not), and the first settled frame, the first grab of the window's
//     area (its client and a menu bar above it) as it then stays, unchanged
//     for STILL_MS; then kills the command.
//   screen_probe clicks GAME_FOLDER TURNS
//     With the game's board on the screen, clicks pairs of face-down cards
//     through one long-running "xdotool -" and prints, for every click, the
//     milliseconds from writing the click to xdotool to the first grab that
//     shows the card's face; mismatches are waited out.
//   screen_probe click GAME_FOLDER CELL
//     Clicks the card at CELL once.
//   screen_probe pair-sound GAME_FOLDER FIFO PAIRS GAME_PID
//     With the game's sound written into FIFO (SDL's disk driver, or parec
//     from a sound server's monitor): turns cells 1 and 2, switches the
//     music off from the menu ("switched SECONDS", the wall clock) and lets
//     the device close for 3 s, then
//     finds PAIRS pairs by memory and prints, for the second card of each,
//     "open MS" or "rest MS": from writing its click to the first sound
//     read from the FIFO, with the device open (within a second of the last
//     sound) or after it rested (over two seconds of silence). It listens
//     from its start and then waits for the board to show.
#include <QImage>
#include <QString>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/board_on_screen.h"
#include "support/pixels.h"
#include "support/staged_pictures.h"
#include "support/x_screen.h"
#include "ui/windows/cell_table.h"

#include "fifo_listener.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vinkora::testing::FacePictures;
using vinkora::testing::XScreen;

double msSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Where cell 1's card back shows: the client area's top-left corner.
std::optional<QPoint> findClient(const XScreen& screen, const FacePictures& pictures)
{
    return vinkora::testing::findClient(screen, pictures.back());
}

void endProcess(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The window around its client: a menu bar above it, and a margin.
QRect windowArea(QPoint client, const XScreen& screen)
{
    return QRect(client - QPoint(8, 48), QSize(217, 227)) & QRect(QPoint(0, 0), screen.size());
}

int startUp(const QString& folder, double limitMs, double stillMs, char** command)
{
    const FacePictures pictures(folder);
    const XScreen screen(qEnvironmentVariable("DISPLAY"));
    if (!screen.connected() || pictures.back().isNull())
        return 2;
    if (findClient(screen, pictures)) {
        std::fprintf(stderr, "screen_probe: a card back shows already\n");
        return 2;
    }
    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&child, command[0], nullptr, nullptr, command, environ) != 0)
        return 2;
    // The card back is looked for in a narrow strip, cheap to grab: the
    // server is polled as little as the figure allows, as it serves the
    // command too. Only then is the window's whole area watched.
    std::optional<double> shown;
    std::optional<QPoint> client;
    while (!shown && msSince(start) < limitMs) {
        if ((client = findClient(screen, pictures)))
            shown = msSince(start);
        else
            std::this_thread::sleep_for(200us);
    }
    std::optional<double> settled;
    if (shown) {
        const QRect area = windowArea(*client, screen);
        QImage last = screen.grab(area);
        double lastSince = *shown;
        while (!settled && msSince(start) < limitMs) {
            std::this_thread::sleep_for(200us);
            const double at = msSince(start);
            QImage now = screen.grab(area);
            if (now != last) {
                last = std::move(now);
                lastSince = at;
            } else if (at - lastSince >= stillMs) {
                settled = lastSince;
            }
        }
    }
    endProcess(child);
    if (!settled)
        return 1;
    std::printf("%.1f %.1f\n", *shown, *settled);
    return 0;
}

// The game's board as the screen shows it, clicked through one "xdotool -".
class Board {
public:
    // Waits up to `waitMs` for the board to show.
    explicit Board(const QString& folder, double waitMs = 0)
        : pictures_(folder), screen_(qEnvironmentVariable("DISPLAY"))
    {
        const Clock::time_point start = Clock::now();
        while (screen_.connected() && !(client_ = findClient(screen_, pictures_)) && msSince(start) < waitMs)
            std::this_thread::sleep_for(20ms);
        xdotool_ = client_ ? popen("xdotool -", "w") : nullptr;
        if (!xdotool_)
            return;
        // xdotool's own start-up is not part of any click.
        std::fprintf(xdotool_, "mousemove 0 0\n");
        std::fflush(xdotool_);
        std::this_thread::sleep_for(300ms);
    }
    ~Board()
    {
        if (xdotool_)
            pclose(xdotool_);
    }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    bool ready() const { return xdotool_ != nullptr; }
    void click(int cell)
    {
        const QPoint at = cellAt(cell).center();
        send("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " mousedown 1 mouseup 1");
    }
    // A line of xdotool's commands.
    void send(const std::string& commands)
    {
        std::fprintf(xdotool_, "%s\n", commands.c_str());
        std::fflush(xdotool_);
    }
    std::optional<QString> faceOf(int cell) const { return pictures_.faceAt(screen_.grab(cellAt(cell)), {0, 0}); }
    bool showsBack(int cell) const
    {
        return vinkora::testing::showsPicture(screen_.grab(cellAt(cell)), {0, 0}, pictures_.back());
    }
    // Clicks `cell` and waits for its face, for at most 2 s; the time from
    // the click goes to `ms`.
    std::optional<QString> turnOver(int cell, double* ms = nullptr)
    {
        const Clock::time_point start = Clock::now();
        click(cell);
        while (msSince(start) < 2000) {
            if (std::optional<QString> face = faceOf(cell)) {
                if (ms)
                    *ms = msSince(start);
                return face;
            }
            std::this_thread::sleep_for(100us);
        }
        return std::nullopt;
    }
    // A mismatch turns back after two ticks of the flip-back timer.
    void waitTurnedBack(int first, int second) const
    {
        const Clock::time_point start = Clock::now();
        while (!(showsBack(first) && showsBack(second)) && msSince(start) < 3000)
            std::this_thread::sleep_for(5ms);
    }

private:
    QRect cellAt(int cell) const
    {
        const vinkora::CellEntry& entry = vinkora::CellTable[static_cast<std::size_t>(cell - 1)];
        return QRect(*client_ + QPoint(entry.left, entry.top), QSize(16, 16));
    }

    FacePictures pictures_;
    XScreen screen_;
    std::optional<QPoint> client_;
    FILE* xdotool_ = nullptr;
};

int clicks(const QString& folder, int turns)
{
    Board board(folder);
    if (!board.ready())
        return 2;
    for (int turn = 0; turn < turns && 2 * turn + 2 <= vinkora::kCellCount; ++turn) {
        const int first = 2 * turn + 1;
        double ms = 0;
        const std::optional<QString> a = board.turnOver(first, &ms);
        if (a)
            std::printf("%.2f\n", ms);
        const std::optional<QString> b = a ? board.turnOver(first + 1, &ms) : std::nullopt;
        if (!b)
            return 1;
        std::printf("%.2f\n", ms);
        std::fflush(stdout);
        if (*a != *b)
            board.waitTurnedBack(first, first + 1);
    }
    return 0;
}

int clickOnce(const QString& folder, int cell)
{
    Board board(folder, 10000);
    if (!board.ready() || cell < 1 || cell > vinkora::kCellCount)
        return 2;
    board.click(cell);
    std::this_thread::sleep_for(100ms);  // xdotool has sent it
    return 0;
}

int pairSound(const QString& folder, const std::string& fifo, int pairs, long game)
{
    // Listening first: SDL's disk driver waits for a reader of its FIFO.
    vinkora::bench::FifoListener listener(fifo);
    Board board(folder, 20000);
    if (!board.ready())
        return 2;
    const auto failed = [](const char* what) {
        std::fprintf(stderr, "screen_probe: %s\n", what);
        return 1;
    };
    const auto quietFor = [&](std::chrono::milliseconds quiet) {
        const Clock::time_point start = Clock::now();
        while (Clock::now() - listener.lastSound() < quiet && msSince(start) < 10000)
            std::this_thread::sleep_for(10ms);
        return Clock::now() - listener.lastSound() >= quiet;
    };
    // Clicks the second card of a pair and prints how soon its sound came,
    // and whether the device was still open (a sound within its linger)
    // or had rested.
    const auto soundOfPair = [&](int second, bool rest) {
        if (!quietFor(rest ? 3000ms : 500ms))
            return false;
        const auto quiet = Clock::now() - listener.lastSound();
        listener.arm();
        const Clock::time_point click = Clock::now();
        if (!board.turnOver(second))
            return false;
        while (!listener.heard() && msSince(click) < 3000)
            std::this_thread::sleep_for(100us);
        if (!listener.heard())
            return false;
        std::printf("%s %.2f\n",
                    quiet < 1200ms   ? "open"
                    : quiet > 2000ms ? "rest"
                                     : "between",
                    std::chrono::duration<double, std::milli>(listener.at() - click).count());
        std::fflush(stdout);
        return true;
    };
    std::map<QString, int> seen;  // face-down cells whose face is known
    // A game under way with the music on, then the music switched off.
    const std::optional<QString> one = board.turnOver(1);
    const std::optional<QString> two = one ? board.turnOver(2) : std::nullopt;
    if (!two)
        return failed("the first turn");
    if (*one != *two) {
        board.waitTurnedBack(1, 2);
        seen[*one] = 1;
        seen[*two] = 2;
    }
    board.send("search --onlyvisible --pid " + std::to_string(game) +
               " --name Vinkora windowfocus --sync %1 key --delay 150 alt+zcaron Right m");
    std::this_thread::sleep_for(450ms);  // the three keys
    std::printf("switched %.3f\n",
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    std::fflush(stdout);
    std::this_thread::sleep_for(3s);  // the device closes with nothing else heard
    int next = 3;                     // cells from here on were never turned
    for (int measured = 0; measured < pairs;) {
        const bool rest = measured % 2 == 1;
        if (next > vinkora::kCellCount)
            return failed("no cells left");
        const int first = next++;
        const std::optional<QString> a = board.turnOver(first);
        if (!a)
            return failed("a card not turned");
        const auto known = seen.find(*a);
        if (known != seen.end()) {
            const int second = known->second;
            seen.erase(known);
            if (!soundOfPair(second, rest))
                return failed("a pair not heard");
            ++measured;
            continue;
        }
        if (next > vinkora::kCellCount)
            return failed("no cells left");
        const int second = next++;
        const std::optional<QString> b = board.turnOver(second);
        if (!b)
            return failed("a card not turned");
        if (*a == *b)
            continue;
        if (const auto other = seen.find(*b); other != seen.end()) {
            // Its match is known: turned back, the next turn takes them.
            board.waitTurnedBack(first, second);
            seen[*a] = first;
            const int b1 = other->second;
            seen.erase(other);
            if (!board.turnOver(b1))
                return failed("a card not turned");
            if (!soundOfPair(second, rest))
                return failed("a pair not heard");
            ++measured;
            continue;
        }
        board.waitTurnedBack(first, second);
        seen[*a] = first;
        seen[*b] = second;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "start-up" && argc > 6 && std::strcmp(argv[5], "--") == 0)
        return startUp(QString::fromLocal8Bit(argv[2]), std::atof(argv[3]), std::atof(argv[4]), argv + 6);
    if (mode == "clicks" && argc == 4)
        return clicks(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (mode == "click" && argc == 4)
        return clickOnce(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (mode == "pair-sound" && argc == 6)
        return pairSound(QString::fromLocal8Bit(argv[2]), argv[3], std::atoi(argv[4]), std::atol(argv[5]));
    std::fprintf(stderr,
                 "usage: screen_probe start-up GAME_FOLDER LIMIT_MS STILL_MS -- COMMAND...\n"
                 "       screen_probe clicks GAME_FOLDER TURNS\n"
                 "       screen_probe click GAME_FOLDER CELL\n"
                 "       screen_probe pair-sound GAME_FOLDER FIFO PAIRS GAME_PID\n");
    return 2;
}
