// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/ports.h"
#include "results/best_five.h"
#include "results/results_lock.h"

// The one owner of the game's won results: from the board's win to the bytes.
//
// The life of one result:
//  1. The board wins and calls saveLastResult(points, seconds). The result
//     gets its identity here, 64 random bits, which it keeps to the end.
//     Under the folder's lock our file ".vinkora.results" is written with the
//     result added to its waiting list and the change on its way announced,
//     then vinkora.dat ("<points> <seconds>\r\n", as ever), then our file
//     with the change done. Whatever no file holds after a failed write
//     (both are read again, as something else may have spoiled our file
//     meanwhile) waits here, in memory, and the next write tries again; the
//     I/O error is reported once the result is kept. A win that cannot have
//     the lock also writes its result to a kept file of its own,
//     ".vinkora.kept.<hex>", which the next opening under the lock takes in;
//     memory forgets it once that is gone.
//  2. A best-five window is made and calls offer(). Where the lock is free
//     at once, the folder is first brought up to date (a change a killed
//     save left, results from memory, a result another program wrote to
//     vinkora.dat, which waits beside ours under an identity drawn from that
//     write of the file, the same in every game); then vinkora.dat and
//     vinkora.bst are read into the variables and ranked as the original
//     window does.
//     The window of a win offers that win's result, any other window the
//     earliest waiting result that beats row 5. The window keeps only the
//     Offer it got. The close box writes nothing: the result keeps waiting.
//  3. "Gerai" calls save(offer, name): under the lock the offered result is
//     sorted into the table as it stands now, under the name, and written to
//     vinkora.bst; our file records the save by the result's identity, drops
//     what can no longer beat row 5 and names the vinkora.dat that goes with
//     what still waits (its most recent result, or empty). Only a save that
//     our file recorded keeps a window from saving the result it offers: a
//     result our file does not know is saved as the original window would.
//     A result that a better five keeps out is out, not saved.
//  4. At the close main calls flush(): what still waits in memory goes to
//     the files, or, with the lock held too long, to a file of its own beside
//     them, taken in at the next opening.
//
// Our file is JSON with a "version" key. A change is written there before
// the files it touches, so that a killed save is completed at the next
// opening, never repeated; over a table that another program has written
// since, or under a reset, it is undone, and what it took waits again.
// vinkora.dat and vinkora.bst keep their bytes; a folder without our file
// works as it always did, and a folder where no file can be made beside the
// results keeps none of ours.
//
// Single thread: every call runs on the thread that made the owner.
namespace vinkora {

inline constexpr const char* kOurResultsFile = ".vinkora.results";

using ResultId = std::uint64_t;

// What one window's loading offered, for its "Gerai".
struct Offer {
    ResultId id = 0;          // 0: nothing is offered
    std::int32_t points = 0;  // the offered figures, as ranked
    std::int32_t seconds = 0;
    bool takenIn = false;     // it beats row 5 and stands at row NewRank
    bool complete = false;    // both files were read whole
    BestFiveTable tableRead;  // the table as read, before the result went in
    // Where vinkora.dat showed it: the identity it is taken in under again
    // from that write of vinkora.dat, should our file lose it meanwhile.
    ResultId comesBackAs = 0;
};

class WonResults final : public WinActions {
public:
    explicit WonResults(std::chrono::milliseconds patience = ResultsLock::kPatience);
    ~WonResults() override;
    WonResults(const WonResults&) = delete;
    WonResults& operator=(const WonResults&) = delete;

    // What the windows add to the win: the best-five window, and how a
    // failure of the win's write is reported without ending the win. With no
    // report, saveLastResult throws once the result is kept.
    struct WindowHooks {
        std::function<void()> showBestFive;
        std::function<void(const std::exception&)> report;
    };
    void setWindowHooks(WindowHooks hooks);

    // The board's win port.
    void saveLastResult(std::int32_t points, std::int32_t seconds) override;
    void showBestFive() override;

    // The best-five window's variables, shared by all its windows for the run.
    BestFiveVariables& variables() { return v_; }

    // A window's loading: reads both files into the variables, ranks, and
    // takes the offered result into the table when it beats row 5. Never
    // waits for the lock. The first failing read throws EInOutError; the
    // variables keep what was read before it, and the offer stays empty.
    Offer offer();

    // "Gerai" with the typed name (file bytes). With no result waiting in
    // the variables, nothing. Throws EInOutError; what could not be written
    // keeps waiting here and the next write tries again.
    void save(const Offer& offer, const std::string& nameBytes);

    // "Panaikinti penketuką": every row "nežinomas" with 0 and 0, set before
    // anything can fail, then written. Throws EInOutError.
    void reset();

    // At the close, after the event loop: nothing waiting here is dropped.
    // Throws EInOutError only when a result could be kept nowhere.
    void flush();

    // Results waiting in memory, for want of a file that could take them.
    std::size_t waitingInMemory() const { return memory_.size(); }

    struct Waiting {
        ResultId id = 0;
        std::int32_t points = 0;
        std::int32_t seconds = 0;
        friend bool operator==(const Waiting&, const Waiting&) = default;
    };

private:
    BestFiveVariables v_;
    std::chrono::milliseconds patience_;
    WindowHooks hooks_;
    std::vector<Waiting> memory_;      // won here, not yet in a file
    std::optional<ResultId> justWon_;  // the next window offers this one
    // Results won while another game held the lock, and their kept files.
    std::vector<std::pair<ResultId, std::string>> keptAside_;

    void forgetWhatOthersTookIn();
};

// The test hook through which every write of a result file goes is
// SetWriteFaultHook in results/regular_file.h.

}  // namespace vinkora
