// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/results_oracle.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace vinkora::testing {
namespace {

const char* const kResetName = "ne\xFEinomas";

std::string figuresText(std::int32_t score, std::int32_t seconds)
{
    return std::to_string(score) + " " + std::to_string(seconds);
}

bool canonicalNumber(const std::string& text, std::int32_t& value)
{
    if (text.empty() || (text.size() > 1 && text[0] == '0') || text == "-" || text.starts_with("-0"))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<SeenTable> ParseTableBytes(const std::string& bytes, bool tail)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size() && !(tail && lines.size() == 15)) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
            return std::nullopt;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    if (lines.size() != 15)
        return std::nullopt;
    SeenTable table;
    for (std::size_t row = 0; row < 5; ++row) {
        TableRow& r = table[row];
        r.name = lines[3 * row];
        if (r.name.size() > 9 || r.name.find('\r') != std::string::npos ||
            !canonicalNumber(lines[3 * row + 1], r.points) || !canonicalNumber(lines[3 * row + 2], r.seconds))
            return std::nullopt;
    }
    return table;
}

std::string TableBytesOf(const SeenTable& table)
{
    std::string bytes;
    for (const TableRow& row : table)
        bytes += row.name + "\r\n" + std::to_string(row.points) + "\r\n" + std::to_string(row.seconds) + "\r\n";
    return bytes;
}

SeenTable ResetRowsTable()
{
    SeenTable table;
    table.fill({kResetName, 0, 0});
    return table;
}

void ResultsOracle::startsWith(const SeenTable& table)
{
    for (const TableRow& row : table)
        startNames_.insert(row.name);
    last_ = table;
}

void ResultsOracle::startsWithLastResult(std::int32_t score, std::int32_t seconds)
{
    won(0, score, seconds, true);
    startResult_ = results_.size() - 1;
    startUnread_ = true;
}

void ResultsOracle::lastResultOverwritten(bool knownToOurFile)
{
    if (!startResult_ || knownToOurFile)
        return;
    Result& start = results_[*startResult_];
    for (const auto& [name, p] : presses_)
        if (p.figures == start.figures)
            return;
    // A window that offers it holds it for its "Gerai"; closed without one,
    // it leaves the loss to that program, as the original window does.
    for (const auto& [game, offer] : windows_)
        if (Figures{offer.score, offer.seconds} == start.figures)
            start.excusedUnlessSavedBy.insert(game);
    if (start.excusedUnlessSavedBy.empty())
        start.excused = true;
}

void ResultsOracle::won(Game game, std::int32_t score, std::int32_t seconds, bool sure)
{
    // The other program's win writes over vinkora.dat as the original game
    // does: a result that stood there unread by any game of ours is that
    // program's own loss.
    if (game < 0 && startUnread_ && startResult_)
        results_[*startResult_].excused = true;
    if (game < 0)
        startUnread_ = false;
    Result r;
    r.figures = {score, seconds};
    r.sure = sure;
    r.heldBy.insert(game);
    results_.push_back(r);
}

void ResultsOracle::offered(Game game, const WindowOffer& offer, bool knownToOurFile, bool ofItsWin)
{
    windows_[game] = offer;
    if (ofItsWin)
        winWindows_.insert(game);
    else
        winWindows_.erase(game);
    unknownWindows_.erase(game);
    mayDoubleWindows_.erase(game);
    if (offer.enters && !knownToOurFile)
        unknownWindows_.insert(game);
    if (offer.enters && offerFault_.empty()) {
        // One result of these figures must still be able to enter.
        const Figures f{offer.score, offer.seconds};
        int mayEnter = excusedDoubles_[f] - outForGood_[f];
        for (const Result& r : results_)
            if (r.figures == f)
                ++mayEnter;
        // A row that the other program's older table took may enter again.
        for (const auto& [name, p] : presses_)
            if (p.figures == f && p.state != Press::State::NotYet && p.state != Press::State::Wiped)
                --mayEnter;
        if (mayEnter <= 0)
            offerFault_ = "a window offers " + figuresText(f.first, f.second) +
                          ", but every result of these figures is saved or was put out by a better five";
    }
    if (offer.failure != "no error")
        faulted(game);
    for (Result& r : results_)
        if (r.figures == Figures{offer.score, offer.seconds})
            r.heldBy.insert(game);
}

void ResultsOracle::windowGone(Result& r, Game game, bool pressedGerai)
{
    if (r.excusedUnlessSavedBy.erase(game) == 0)
        return;
    r.pressedByItsWindow = r.pressedByItsWindow || pressedGerai;
    if (r.excusedUnlessSavedBy.empty() && !r.pressedByItsWindow)
        r.excused = true;
}

void ResultsOracle::windowClosed(Game game)
{
    windows_.erase(game);
    winWindows_.erase(game);
    unknownWindows_.erase(game);
    mayDoubleWindows_.erase(game);
    for (Result& r : results_)
        windowGone(r, game, false);
}

void ResultsOracle::faulted(Game game)
{
    faultedGames_.insert(game);
}

void ResultsOracle::lostWithGame(Game game)
{
    windowClosed(game);
    if (!faultedGames_.count(game))
        return;
    for (Result& r : results_)
        if (r.heldBy.count(game))
            r.excused = true;
}

void ResultsOracle::pressed(Game game, const std::string& name, const WindowOffer& offer, const std::string& failure)
{
    windows_.erase(game);
    winWindows_.erase(game);
    // Killed before its save was written, the window took with it what
    // only it still held, as a window closed without "Gerai" does.
    for (Result& r : results_)
        windowGone(r, game, failure != "killed");
    if (failure != "no error")
        faulted(game);
    const bool unknown = unknownWindows_.erase(game) != 0;
    const bool mayDouble = mayDoubleWindows_.erase(game) != 0;
    if (offer.score <= 0)
        return;
    Press& p = presses_[name];
    p.figures = {offer.score, offer.seconds};
    p.confirmed = offer.enters && failure == "no error";
    p.overwrittenRowFive = overwrittenRowFive_;
    // Two windows that both offered a result our file did not know at their
    // openings (vinkora.dat's alone) each save it, as two windows of the
    // original program that loaded one vinkora.dat do: unknown is saved. Only
    // the second of such a pair may make a double row.
    if (unknown && mayDouble)
        ++excusedDoubles_[p.figures];
    if (unknown && offer.enters && failure != "killed")
        for (const auto& [other, shown] : windows_)
            if (unknownWindows_.count(other) && shown.score == offer.score && shown.seconds == offer.seconds)
                mayDoubleWindows_.insert(other);
    // This save completes a reset left on its way first, if any; once its
    // table is written, none is completed over it.
    if (p.confirmed && resetPending_)
        resetEndsAtCheck_ = true;
}

void ResultsOracle::reset(const std::string& failure)
{
    resetSince_ = true;
    // A killed or failed reset may be completed by a later opening.
    if (failure != "no error")
        resetPending_ = true;
}

void ResultsOracle::ourFileTampered()
{
    // Whatever no window offers now may have been known to our file alone;
    // and every save so far may have been recorded there alone.
    // Results are counted by their figures: the window of a win holds its
    // own result, and the other windows offering the same figures may all
    // hold one and the same, the earliest; the rest are offered by none. A
    // result that windows offer is excused only once they all close without
    // "Gerai".
    std::map<Figures, std::vector<std::set<Game>>> holders;
    std::map<Figures, std::set<Game>> menuWindows;
    const auto holdsAlready = [this](Game g) {
        return std::any_of(results_.begin(), results_.end(),
                           [g](const Result& r) { return !r.excused && r.excusedUnlessSavedBy.count(g) != 0; });
    };
    for (const auto& [game, offer] : windows_) {
        if (!offer.enters || holdsAlready(game))
            continue;
        const Figures f{offer.score, offer.seconds};
        if (winWindows_.count(game) != 0)
            holders[f].push_back({game});
        else
            menuWindows[f].insert(game);
    }
    for (auto& [f, games] : menuWindows)
        holders[f].push_back(games);
    for (Result& r : results_) {
        if (r.excused || !r.excusedUnlessSavedBy.empty())
            continue;
        r.pressedByItsWindow = false;  // held anew, by the windows open now
        std::vector<std::set<Game>>& left = holders[r.figures];
        if (!left.empty()) {
            r.excusedUnlessSavedBy = left.back();
            left.pop_back();
        } else
            r.excused = true;
    }
    for (const auto& [name, press] : presses_)
        if (press.state != Press::State::NotYet || !press.confirmed)
            ++excusedDoubles_[press.figures];
    // A window open now holds a result that our file may no longer know: its
    // "Gerai" saves it as the original window would, even where another
    // window has saved it meanwhile.
    for (const auto& [game, offer] : windows_)
        if (offer.enters)
            ++excusedDoubles_[{offer.score, offer.seconds}];
}

void ResultsOracle::otherProgramTookIn(std::int32_t score, std::int32_t seconds)
{
    ++otherTookIn_[{score, seconds}];
    ++excusedDoubles_[{score, seconds}];
}

void ResultsOracle::mayEnterTwice(std::int32_t score, std::int32_t seconds)
{
    ++excusedDoubles_[{score, seconds}];
}

void ResultsOracle::otherProgramWroteTable(const std::string& overwritten)
{
    otherWroteSince_ = true;
    if (const std::optional<SeenTable> table = ParseTableBytes(overwritten, tailAllowed_)) {
        for (const TableRow& row : *table)
            overwrittenRows_.insert(row.name);
        overwrittenRowFive_ = std::max(overwrittenRowFive_.value_or(table->back().points), table->back().points);
    }
}

std::string ResultsOracle::check(const std::string& tableBytes)
{
    const std::optional<SeenTable> parsed = ParseTableBytes(tableBytes, tailAllowed_);
    if (!parsed)
        return "vinkora.bst is not a whole table:\n" + tableBytes;
    const SeenTable& table = *parsed;
    const bool excusedChange = resetSince_ || resetPending_ || otherWroteSince_;
    for (std::size_t k = 1; k < table.size(); ++k)
        if (table[k - 1].points < table[k].points && !otherWroteSince_)
            return "the table is out of order at row " + std::to_string(k + 1);

    std::set<std::string> here;
    for (const TableRow& row : table) {
        if (row.name == kResetName && row.points == 0 && row.seconds == 0)
            continue;
        if (!here.insert(row.name).second)
            return "row \"" + row.name + "\" stands twice";
        const auto press = presses_.find(row.name);
        if (press == presses_.end()) {
            if (startNames_.count(row.name) || row.name.starts_with("o"))
                continue;
            return "a row that nobody named: \"" + row.name + "\" " + figuresText(row.points, row.seconds);
        }
        Press& p = press->second;
        if (p.figures != Figures{row.points, row.seconds})
            return "\"" + row.name + "\" names " + figuresText(row.points, row.seconds) + ", but its window offered " +
                   figuresText(p.figures.first, p.figures.second);
        if (p.state == Press::State::Out && !otherWroteSince_)
            return "\"" + row.name + "\" was out of the table and is back";
        // Back in the other program's older table: a save in flight may
        // write over it again.
        if (p.state == Press::State::Out)
            p.state = Press::State::Revived;
        else if (p.state != Press::State::Revived)
            p.state = Press::State::In;
    }

    // Rows of ours, in the table now or once, by their figures; and the won
    // results that are sure to exist.
    std::map<Figures, int> entered;
    const auto countEntered = [&] {
        entered.clear();
        for (const auto& [name, p] : presses_)
            if (p.state != Press::State::NotYet)
                ++entered[p.figures];
    };
    countEntered();

    const std::int32_t rowFive = table.back().points;
    for (auto& [name, p] : presses_) {
        const bool isHere = here.count(name) != 0;
        const bool pushedOut = rowFive >= p.figures.first;
        if (!isHere && p.state == Press::State::Revived)
            p.state = Press::State::Out;
        if (!isHere && p.state == Press::State::In) {
            if (!pushedOut && !excusedChange)
                return "\"" + name + "\" (" + figuresText(p.figures.first, p.figures.second) +
                       ") left the table with no better five and no reset";
            // Over the other program's table a save that read the table
            // before it may bring the row back.
            const bool overwritten = overwrittenRows_.count(name) != 0;
            p.state = otherWroteSince_ && (!pushedOut || overwritten) ? Press::State::Wiped : Press::State::Out;
        }
        // Another window may have saved the same result first: this "Gerai"
        // had nothing left to save. Which result of these figures each row
        // is, the accounting at the end tells.
        const bool savedAlready = entered[p.figures] >= 1;
        // Saved already, or a better five stood at its "Gerai": it never
        // entered. A reset or the other program's table may have taken it.
        if (!isHere && p.confirmed && !p.checked && p.state == Press::State::NotYet) {
            const bool stoodAtGerai = pushedOut || (p.overwrittenRowFive && *p.overwrittenRowFive >= p.figures.first);
            if (!stoodAtGerai && !excusedChange && !savedAlready)
                return "\"" + name + "\" (" + figuresText(p.figures.first, p.figures.second) +
                       ") was confirmed at \"Gerai\" and is not in the table";
            if (excusedChange && !pushedOut && !savedAlready)
                p.state = Press::State::Out;
        }
        p.checked = true;
    }

    // Doubled: more of our rows with these figures than results with them.
    // A row that the other program's older table took may come back once
    // under another name: a change of ours over that table gives its result
    // back to wait again.
    countEntered();
    std::map<Figures, int> wonWith;
    for (const Result& r : results_)
        ++wonWith[r.figures];
    std::map<Figures, int> wiped;
    for (const auto& [name, p] : presses_)
        if (p.state == Press::State::Wiped)
            ++wiped[p.figures];
    for (const auto& [figures, count] : entered) {
        const int allowed = wonWith[figures] + excusedDoubles_[figures] + wiped[figures];
        if (count > allowed)
            return std::to_string(count) + " rows of ours hold " + figuresText(figures.first, figures.second) +
                   ", but only " + std::to_string(wonWith[figures]) + " such results were won";
    }

    for (Result& r : results_)
        if (rowFive >= r.figures.first)
            r.betterFive = true;
    if (wroteSince_) {
        // The one that vinkora.dat shows stays; what a faulted game may hold
        // in memory is not in the files to drop, nor what an open window
        // offers, which its failed "Gerai" keeps.
        std::optional<Figures> shown;
        {
            std::ifstream in("vinkora.dat", std::ios::binary);
            Figures f;
            std::string end;
            if (in >> f.first >> f.second && std::getline(in, end) && end == "\r")
                shown = f;
        }
        std::map<Figures, int> out;
        for (const Result& r : results_) {
            bool inMemory = false;
            for (const Game g : r.heldBy) {
                const auto window = windows_.find(g);
                const bool offers =
                    window != windows_.end() && Figures{window->second.score, window->second.seconds} == r.figures;
                inMemory = inMemory || faultedGames_.count(g) != 0 || offers;
            }
            if (r.sure && !inMemory && rowFive >= r.figures.first) {
                if (shown == r.figures)
                    shown.reset();
                else
                    ++out[r.figures];
            }
        }
        // Those of them that never entered; an entered row of the same
        // figures may have been any of them.
        for (const auto& [f, count] : out)
            outForGood_[f] = std::max(outForGood_[f], count - entered[f]);
    }
    wroteSince_ = false;
    if (!offerFault_.empty())
        return offerFault_;
    resetSince_ = false;
    otherWroteSince_ = false;
    overwrittenRows_.clear();
    if (TableBytesOf(table) == TableBytesOf(ResetRowsTable()) || resetEndsAtCheck_)
        resetPending_ = false;
    resetEndsAtCheck_ = false;
    last_ = table;
    return {};
}

std::string ResultsOracle::finalCheck() const
{
    std::map<Figures, int> entered;
    for (const auto& [name, p] : presses_)
        if (p.state != Press::State::NotYet)
            ++entered[p.figures];
    std::map<Figures, int> sure;
    std::map<Figures, int> mayBeOut;
    for (const Result& r : results_) {
        if (r.sure && !r.excused)
            ++sure[r.figures];
        if (r.sure && !r.excused && r.betterFive)
            ++mayBeOut[r.figures];
    }
    for (const auto& [figures, count] : sure) {
        const auto find = [](const std::map<Figures, int>& m, const Figures& f) {
            const auto it = m.find(f);
            return it == m.end() ? 0 : it->second;
        };
        const int in = find(entered, figures) + find(otherTookIn_, figures);
        const int missing = count - in;
        if (missing > find(mayBeOut, figures))
            return std::to_string(missing) + " won result(s) of " + figuresText(figures.first, figures.second) +
                   " are lost: " + std::to_string(in) + " entered, none waits, and no better five stood";
    }
    return {};
}

std::string SaveEveryOfferAndAccount(ResultsOracle& oracle, int firstGame, std::vector<std::string>& log)
{
    const auto tableBytes = [] {
        std::ifstream in("vinkora.bst", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    constexpr int kMostWindows = 64;
    for (int round = 0; round < kMostWindows; ++round) {
        Player last;
        const int game = firstGame + round;
        const WindowOffer offer = last.openWindow();
        oracle.offered(game, offer);
        log.push_back("a last window offers " + figuresText(offer.score, offer.seconds) +
                      (offer.enters ? " (enters)" : "") +
                      (offer.failure != "no error" ? " after " + offer.failure : ""));
        if (offer.failure != "no error")
            return "a window fails with nothing else at work: " + offer.failure;
        if (!offer.enters) {
            const std::string closed = last.close();
            if (closed != "no error")
                return "a close fails with nothing else at work: " + closed;
            // Its opening may have completed a save left on its way.
            if (const std::string broken = oracle.check(tableBytes()); !broken.empty())
                return broken;
            return oracle.finalCheck();
        }
        const std::string name = "d" + std::to_string(round);
        const std::string failure = last.gerai(name);
        oracle.pressed(game, name, offer, failure);
        if (failure != "no error")
            return "\"Gerai\" fails with nothing else at work: " + failure;
        if (const std::string broken = oracle.check(tableBytes()); !broken.empty())
            return broken;
        last.close();
    }
    return "windows offer results without end";
}

}  // namespace vinkora::testing
