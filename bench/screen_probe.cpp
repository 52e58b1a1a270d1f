// Watches an X screen from outside, for bench/run.sh; DISPLAY names it.
//   screen_probe first-frame GAME_FOLDER LIMIT_MS -- COMMAND [ARGS...]
//     Starts the command and prints the milliseconds from just before the
//     start to the first grab of the root window that shows the card back
//     where a window at 185,101 shows cell 1 (under a menu bar or not);
//     then kills the command.
//   screen_probe clicks GAME_FOLDER TURNS
//     With the game's board on the screen, clicks pairs of face-down cards
//     through one long-running "xdotool -" and prints, for every click, the
//     milliseconds from writing the click to xdotool to the first grab that
//     shows the card's face; mismatches are waited out.
#include <QImage>
#include <QString>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

int firstFrame(const QString& folder, double limitMs, char** command)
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
    std::optional<double> shown;
    while (!shown && msSince(start) < limitMs) {
        if (findClient(screen, pictures))
            shown = msSince(start);
        else
            std::this_thread::sleep_for(200us);
    }
    endProcess(child);
    if (!shown)
        return 1;
    std::printf("%.1f\n", *shown);
    return 0;
}

int clicks(const QString& folder, int turns)
{
    const FacePictures pictures(folder);
    const XScreen screen(qEnvironmentVariable("DISPLAY"));
    const std::optional<QPoint> client = screen.connected() ? findClient(screen, pictures) : std::nullopt;
    if (!client)
        return 2;
    FILE* xdotool = popen("xdotool -", "w");
    if (xdotool == nullptr)
        return 2;
    const auto cellAt = [&](int cell) {
        const vinkora::CellEntry& entry = vinkora::CellTable[static_cast<std::size_t>(cell - 1)];
        return QRect(*client + QPoint(entry.left, entry.top), QSize(16, 16));
    };
    const auto faceOf = [&](int cell) { return pictures.faceAt(screen.grab(cellAt(cell)), {0, 0}); };
    const auto showsBack = [&](int cell) {
        return vinkora::testing::showsPicture(screen.grab(cellAt(cell)), {0, 0}, pictures.back());
    };
    // xdotool's own start-up is not part of any click.
    std::fprintf(xdotool, "mousemove 0 0\n");
    std::fflush(xdotool);
    std::this_thread::sleep_for(300ms);
    const auto turnOver = [&](int cell) -> std::optional<QString> {
        const QPoint at = cellAt(cell).center();
        const Clock::time_point start = Clock::now();
        std::fprintf(xdotool, "mousemove %d %d mousedown 1 mouseup 1\n", at.x(), at.y());
        std::fflush(xdotool);
        while (msSince(start) < 2000) {
            if (const std::optional<QString> face = faceOf(cell)) {
                std::printf("%.2f\n", msSince(start));
                std::fflush(stdout);
                return face;
            }
            std::this_thread::sleep_for(100us);
        }
        return std::nullopt;
    };
    int result = 0;
    for (int turn = 0; turn < turns && 2 * turn + 2 <= vinkora::kCellCount; ++turn) {
        const int first = 2 * turn + 1;
        const std::optional<QString> a = turnOver(first);
        const std::optional<QString> b = a ? turnOver(first + 1) : std::nullopt;
        if (!b) {
            result = 1;
            break;
        }
        // A mismatch turns back after two ticks of the flip-back timer.
        const Clock::time_point start = Clock::now();
        while (*a != *b && !(showsBack(first) && showsBack(first + 1)) && msSince(start) < 3000)
            std::this_thread::sleep_for(5ms);
    }
    pclose(xdotool);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "first-frame" && argc > 5 && std::strcmp(argv[4], "--") == 0)
        return firstFrame(QString::fromLocal8Bit(argv[2]), std::atof(argv[3]), argv + 5);
    if (mode == "clicks" && argc == 4)
        return clicks(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: screen_probe first-frame GAME_FOLDER LIMIT_MS -- COMMAND...\n"
                         "       screen_probe clicks GAME_FOLDER TURNS\n");
    return 2;
}
