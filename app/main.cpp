// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown of Vinkora.

#include <QApplication>
#include <QStyleFactory>
#include <algorithm>

#include "board/deal.h"
#include "board/game_state.h"
#include "board/time_seeded_random.h"
#include "results/won_results.h"
#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/zoom.h"
#include "ui/toolkit/zoom_memory.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/help_window.h"
#include "ui/windows/main_window.h"

int main(int argc, char** argv)
{
    using namespace vinkora;
    // Nothing of the sound is begun here: the main window starts it once its
    // first frame is on the screen. Read meanwhile, on a thread of its own,
    // the soundfont held the window back on a busy machine.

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
    QApplication::setWindowIcon(QIcon(":/pictures/vinkora.ico"));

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
    TForm1 Form1(state, {random, results});  // its creation deals the first game
    // The three dialogs are built once, hidden, and never shown: the menu and
    // a win build fresh ones. The best-five window is built for what its
    // creation does, reading both result files, so that a missing or broken
    // one is reported at start-up; the help and about windows keep the
    // start-up as it always was, one window after the other.
    TOKRightDlg OKRightDlg(results, &Form1);
    TOKBottomDlg OKBottomDlg(&Form1);
    TOKBottomDlg1 OKBottomDlg1(&Form1);

    Form1.show();
    const int exitCode = QApplication::exec();
    // Nothing waiting is dropped without a word: a result that could be kept
    // nowhere is told in the I/O error's box.
    guarded([&] { results.flush(); });
    return exitCode;
}
