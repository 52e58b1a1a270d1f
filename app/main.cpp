// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown of Vinkora.

#include <QApplication>
#include <QStyleFactory>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>

#include "board/deal.h"
#include "board/game_state.h"
#include "board/time_seeded_random.h"
#include "results/won_results.h"
#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/zoom.h"
#include "ui/toolkit/zoom_memory.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/main_window.h"

namespace {

// Address space left under its limit (ulimit -v) that the window needs to
// start at all. Below about 30 MB Qt's own threads, plugins and fonts
// failed at random, some by crashing, before any window of ours could say
// so; with this much the board shows, and what cannot be had after it (the
// sound) is told in a box.
constexpr std::uint64_t kLeastAddressSpaceLeft = std::uint64_t{40} << 20;

// How much address space is left, or nothing when there is no limit.
std::optional<std::uint64_t> addressSpaceLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    std::ifstream status("/proc/self/status");
    std::uint64_t usedKib = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            usedKib = std::stoull(line.substr(7));
            break;
        }
    }
    const std::uint64_t used = usedKib * 1024;
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace vinkora;
    if (const std::optional<std::uint64_t> left = addressSpaceLeft(); left && *left < kLeastAddressSpaceLeft) {
        std::fprintf(stderr,
                     "Vinkora cannot start: only %llu MB of address space is left under its limit (ulimit -v), "
                     "and it needs %llu MB.\n",
                     static_cast<unsigned long long>(*left >> 20),
                     static_cast<unsigned long long>(kLeastAddressSpaceLeft >> 20));
        return EXIT_FAILURE;
    }
    // Nothing of the sound is begun here: the main window starts it once its
    // first frame is on the screen, and only then loads the sound module.
    // Read meanwhile, on a thread of its own, the soundfont held the window
    // back on a busy machine.

    TimeSeededRandom random;  // seeded once, from the time of day
    GameState state;
    state.FirstPick.clear();
    state.CardBackFile = std::string(kCardBackFile);  // before the first new game loads it

    // The X server hands a window's shared-memory buffer over as a file
    // descriptor. With none left to take (a full descriptor table at
    // "Gerai"), the new window, the very error box that says so, would wait
    // for that buffer for ever, mapped and never painted. Plain requests
    // need no descriptor; for windows this small they cost nothing to see.
    qputenv("QT_XCB_NO_MITSHM", "1");

    // The game reads no arguments; Qt gets none either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    // No display name: Qt would add " — Vinkora" to every other window's
    // title. The error boxes take the application's name as their caption.
    QApplication::setApplicationName("Vinkora");
    QApplication::setDesktopFileName(VINKORA_APP_ID);
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    // The player's zoom from the last run, before any window or box is made,
    // so that a box raised at start-up shows at it too; on a screen that can
    // no longer fit it, the largest that fits.
    Zoom& zoom = Zoom::instance();
    AddGameWindowsToZoom();
    zoom.setFactor(std::min(RememberedZoom(), zoom.largest()));
    QObject::connect(&zoom, &Zoom::changed, [](int factor) { RememberZoom(factor); });

    // Every won result of the run, from the board's win to the files; it
    // outlives the windows, and what still waits in memory is kept after
    // the event loop.
    WonResults results;
    MainWindow mainWindow(state, {random, results});  // its creation deals the first game
    // The best-five window is built once, hidden, and never shown: the menu
    // and a win build fresh ones. It is built for what its creation does,
    // reading both result files, so that a missing or broken one is
    // reported at start-up; nobody sees the window, so that waits until the
    // board is on the screen. The help and about windows, never shown and
    // doing nothing as they are made, are not made at all.
    std::unique_ptr<BestFiveWindow> bestFiveWindow;
    mainWindow.afterFirstFrame([&] { bestFiveWindow = std::make_unique<BestFiveWindow>(results, &mainWindow); });
    // The icon of every window, the boxes' too, once the board is out: it
    // loads Qt's plugins for icon files, which the first frame does not need.
    mainWindow.afterFirstFrame([] { QApplication::setWindowIcon(QIcon(":/pictures/vinkora.ico")); });

    mainWindow.show();
    const int exitCode = QApplication::exec();
    // Nothing waiting is dropped without a word: a result that could be kept
    // nowhere is told in the I/O error's box.
    guarded([&] { results.flush(); });
    return exitCode;
}
