// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/results_player.h"

// What must hold of a game folder's results, stated as facts, not as the
// results room's rules: every won result waits, is in the table once, or is
// out because a better five stood or the table was reset; none is doubled;
// a result confirmed at "Gerai" is never out for any other cause. The one
// excuse is what something else does to our own file: a result known only
// to it may be lost when it is deleted or garbled while no window offers it,
// and one whose save only it recorded may enter twice. The other program's
// own writes take what they take.
//
// Results are told apart by the names typed at "Gerai", each used once; won
// results with the same figures are counted together. The checks read the
// table's bytes with a reader of their own.
namespace vinkora::testing {

struct TableRow {
    std::string name;
    std::int32_t points = 0;
    std::int32_t seconds = 0;
};
using SeenTable = std::array<TableRow, 5>;

// vinkora.bst's bytes as the fifteen CR LF lines a table is written as, or
// none when they are anything else.
// With `tail`, bytes after the fifteenth line are passed over.
std::optional<SeenTable> ParseTableBytes(const std::string& bytes, bool tail = false);
std::string TableBytesOf(const SeenTable& table);
// "nežinomas" with 0 and 0 in every row.
SeenTable ResetRowsTable();

class ResultsOracle {
public:
    using Game = int;

    // The table that the folder starts with; its rows' names are nobody's typing.
    void startsWith(const SeenTable& table);

    // A result is won by `game`: with `sure`, the win returned; without,
    // it was killed or another program won it, and it may or may not exist.
    void won(Game game, std::int32_t score, std::int32_t seconds, bool sure);
    // The folder starts as an older game left it: this result in
    // vinkora.dat, no file of ours.
    void startsWithLastResult(std::int32_t score, std::int32_t seconds);
    // One of our games takes a step: from now on it may have read vinkora.dat.
    void ourGameActs() { startUnread_ = false; }
    // Whether no game of ours has read it yet; a step that has read
    // nothing so far (a win before its lock) gives back what it found.
    bool startUnread() const { return startUnread_; }
    void stillUnread(bool unread) { startUnread_ = unread; }
    // The other program is about to win, writing over vinkora.dat;
    // `knownToOurFile`: our file holds a result of the starting result's
    // figures. Known to vinkora.dat alone, the starting result is that
    // program's own loss; offered by a window, once it closes without "Gerai".
    void lastResultOverwritten(bool knownToOurFile);
    // A window of `game` opened and offers this; `knownToOurFile`: our file,
    // as it stood before the opening, held a result of these figures;
    // `ofItsWin`: the window of the game's win, which offers that win.
    void offered(Game game, const WindowOffer& offer, bool knownToOurFile = true, bool ofItsWin = false);
    void windowClosed(Game game);
    // A step of `game` failed or met a fault: it may keep what it holds in memory.
    void faulted(Game game);
    // The game died, or its close said it could not keep everything: what
    // only its memory held may be gone.
    void lostWithGame(Game game);
    // One of our games wrote the files with nothing failing: every waiting
    // result that can no longer beat row 5, but the one vinkora.dat shows,
    // is out for good, and no window may offer it again.
    void wroteWithoutFault() { wroteSince_ = true; }
    // "Gerai" under a name nobody used before, in a window that offered `offer`.
    void pressed(Game game, const std::string& name, const WindowOffer& offer, const std::string& failure);
    // "Panaikinti penketuką"; with its failure.
    void reset(const std::string& failure);
    // Our own file was deleted, cut, garbled or replaced.
    void ourFileTampered();
    // The other program's loading took vinkora.dat's result into its table.
    void otherProgramTookIn(std::int32_t score, std::int32_t seconds);
    // The other program wrote vinkora.bst from what it read before, over
    // these bytes.
    void otherProgramWroteTable(const std::string& overwritten);
    // A step of ours begins (asides inside it are part of it).
    void stepBegins() { overwrittenRowFive_.reset(); }
    // Where no file can be made beside the results: a save killed between
    // the table and vinkora.dat may let its result enter once more (a double
    // row rather than a lost result), and a rewrite in place killed before
    // its cut leaves the old bytes' tail after the new table, which every
    // reader of the table passes over.
    void mayEnterTwice(std::int32_t score, std::int32_t seconds);
    void allowTailAfterTable() { tailAllowed_ = true; }

    // What is wrong with the folder's table now, or empty.
    std::string check(const std::string& tableBytes);
    // Once every game has closed and every result that a window still
    // offered has been saved: what was lost, or empty.
    std::string finalCheck() const;

private:
    using Figures = std::pair<std::int32_t, std::int32_t>;
    struct Result {
        Figures figures;
        bool sure = false;
        bool excused = false;     // its loss is excused
        bool betterFive = false;  // a better five stood since its win
        std::set<Game> heldBy;    // games that may keep it in memory
        // Offered by these windows when our file was spoiled: excused once
        // they all close without "Gerai".
        std::set<Game> excusedUnlessSavedBy;
        bool pressedByItsWindow = false;  // one of them said "Gerai"
    };
    struct Press {
        Figures figures;
        bool confirmed = false;  // "no error", and it was taken in
        bool checked = false;    // looked at once since
        // Wiped: gone with the other program's write of an older table;
        // Revived: back with it.
        enum class State { NotYet, In, Out, Wiped, Revived } state = State::NotYet;
        // Row 5's points of a table the other program wrote over during
        // this "Gerai": a better five that stood while it saved.
        std::optional<std::int32_t> overwrittenRowFive;
    };

    std::vector<Result> results_;
    std::map<std::string, Press> presses_;
    std::map<Figures, int> excusedDoubles_;
    std::map<Figures, int> otherTookIn_;
    std::map<Game, WindowOffer> windows_;
    // Windows whose offer our file did not know at their opening, and those
    // of them that another such window's save of the same figures has met.
    std::set<Game> unknownWindows_;
    std::set<Game> winWindows_;  // windows of their game's win
    // A window that held `r` is gone, with its "Gerai" or without.
    static void windowGone(Result& r, Game game, bool pressedGerai);
    std::set<Game> mayDoubleWindows_;
    // The result vinkora.dat held at the start, while no game of ours nor
    // the other program's window has read it.
    std::optional<std::size_t> startResult_;
    bool startUnread_ = false;
    std::set<Game> faultedGames_;
    std::set<std::string> startNames_;
    bool tailAllowed_ = false;
    bool wroteSince_ = false;
    // How many results of these figures, never entered, are out for good.
    std::map<Figures, int> outForGood_;
    std::string offerFault_;  // a window offered what it may not
    bool resetSince_ = false;
    bool resetPending_ = false;
    bool resetEndsAtCheck_ = false;
    bool otherWroteSince_ = false;
    // Our rows in the tables the other program wrote over since the last
    // check: its write took them, and a save that read the table before
    // may bring them back.
    std::set<std::string> overwrittenRows_;
    std::optional<std::int32_t> overwrittenRowFive_;
    std::optional<SeenTable> last_;
};

// With nothing else at work: windows opened one after another, each
// offered result saved ("d0", "d1", ...) until none enters, then the final
// check. What was wrong, or empty; each window is noted in `log`.
std::string SaveEveryOfferAndAccount(ResultsOracle& oracle, int firstGame, std::vector<std::string>& log);

}  // namespace vinkora::testing
