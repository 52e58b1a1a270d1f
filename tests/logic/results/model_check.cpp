// SPDX-License-Identifier: GPL-3.0-or-later
// A model check of one real folder: two or three games, driven by a seeded
// random schedule of their steps through the results room's own functions
// (win, a window, "Gerai" with a name, the close box, the reset, a win or a
// save killed after any of its writes), checked after every step against a plain
// model of what the folder must hold. Every result that beat row 5 at its
// save is in the table once, under its own name, or was pushed out by five
// better rows; every other won result still waits or was pushed out fairly;
// nothing else is in the table, and the table is never partial.
//
// results_model_check [FIRST_SEED [SCHEDULES]]; a failing schedule prints its
// seed, which runs it again alone.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "results/best_five.h"
#include "results/best_five_files.h"
#include "results/ranking.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/results_folder.h"
#include "results/results_ledger.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

struct ModelResult {
    int uid;
    std::int32_t score;
    std::int32_t seconds;
};

// What the folder must hold, by the rules alone.
struct Model {
    BestFiveTable table = ResetTable();
    std::vector<ModelResult> waiting;  // in win order

    bool beats(const ModelResult& r) const { return r.score != 0 && r.score > table.back().points; }
    std::optional<ModelResult> offered(std::optional<int> own) const
    {
        for (const ModelResult& r : waiting)
            if (own && r.uid == *own)
                return r;
        for (const ModelResult& r : waiting)
            if (beats(r))
                return r;
        if (!waiting.empty())
            return waiting.back();
        return std::nullopt;
    }
    void save(int uid, const std::string& name)
    {
        std::size_t at = 0;
        while (at < waiting.size() && waiting[at].uid != uid)
            ++at;
        if (at == waiting.size())
            return;  // saved already
        const ModelResult r = waiting[at];
        if (beats(r)) {
            std::size_t row = 0;
            while (row < table.size() && table[row].points >= r.score)
                ++row;
            for (std::size_t k = table.size() - 1; k > row; --k)
                table[k] = table[k - 1];
            table[row] = {name, r.score, r.seconds};
        }
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = 0; i + 1 < waiting.size();)
            if (beats(waiting[i]))
                ++i;
            else
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::string lastResult() const
    {
        return waiting.empty() ? std::string() : LastResultBytes(waiting.back().score, waiting.back().seconds);
    }
};

struct Window {
    std::optional<ModelResult> offered;
    bool takenIn = false;
};

struct Player {
    ResultGame game;
    std::optional<Window> window;
};

class Schedule {
public:
    explicit Schedule(unsigned seed) : random_(seed), players_(static_cast<std::size_t>(2 + pick(2)))
    {
        // Now and then a folder that an older game left, a result waiting in
        // vinkora.dat and no file of ours.
        if (pick(4) == 0) {
            const ModelResult r{nextUid_++, 1 + pick(8), pick(3)};
            model_.waiting.push_back(r);
            writeFile(kLastResultFile, LastResultBytes(r.score, r.seconds));
        }
    }

    // The first broken rule, or empty.
    std::string run()
    {
        const int steps = 8 + pick(24);
        for (int step = 0; step < steps; ++step) {
            Player& p = players_[static_cast<std::size_t>(pick(static_cast<int>(players_.size())))];
            const std::string done = act(p);
            if (const std::string broken = check(); !broken.empty())
                return "after step " + std::to_string(step) + " (" + done + "): " + broken;
        }
        return {};
    }

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    std::string openWindow(Player& p, std::optional<int> own)
    {
        Window w;
        w.offered = model_.offered(own);
        w.takenIn = w.offered && model_.beats(*w.offered);
        p.window = w;
        return p.game.openWindow();
    }

    // Runs the step, killed after write `killAfter` of its change (none at
    // 0); true when it was.
    static bool killed(int killAfter, const std::function<void()>& step)
    {
        if (killAfter > 0)
            SetBetweenWrites([killAfter](int write) {
                if (write == killAfter)
                    throw Killed();
            });
        bool wasKilled = false;
        try {
            step();
        } catch (const Killed&) {
            wasKilled = true;
        }
        SetBetweenWrites({});
        return wasKilled;
    }

    std::string act(Player& p)
    {
        if (!p.window) {
            if (pick(3) == 0) {
                openWindow(p, std::nullopt);
                return "menu window";
            }
            // Small figures, so that results share them often.
            const ModelResult r{nextUid_++, 1 + pick(8), pick(3)};
            model_.waiting.push_back(r);
            // Now and then the game dies at its win, once the result is
            // announced in our file (1), in vinkora.dat (3), or both (4).
            const int killAfter = pick(8) == 0 ? std::vector<int>{1, 3, 4}[static_cast<std::size_t>(pick(3))] : 0;
            if (killed(killAfter, [&] { p.game.win(r.score, r.seconds); })) {
                p.game = ResultGame();
                return "win killed after write " + std::to_string(killAfter);
            }
            openWindow(p, r.uid);
            return "win " + std::to_string(r.score) + " " + std::to_string(r.seconds);
        }
        const Window w = *p.window;
        const int what = pick(10);
        if (what < 2) {
            p.window.reset();
            return "close box";
        }
        if (what < 3 && !w.offered) {
            p.game.reset();
            model_.table = ResetTable();
            return "reset";
        }
        const std::string name = "n" + std::to_string(nextName_++);
        const bool mayKill = w.takenIn && what >= 8;
        const int killAfter = mayKill ? 1 + pick(4) : 0;
        const bool wasKilled = killed(killAfter, [&] { p.game.gerai(name); });
        // Once announced in our file, a save is completed by the next opening.
        if (w.takenIn && w.offered)
            model_.save(w.offered->uid, name);
        p.window.reset();
        if (wasKilled) {
            p.game = ResultGame();  // the game is gone, and with it its memory
            return "gerai killed after write " + std::to_string(killAfter);
        }
        return "gerai " + name;
    }

    // The probe's window completes a killed save and gives vinkora.dat's
    // result an identity: where it would, it looks at a copy of the folder,
    // so that the next step finds the folder as this one left it.
    std::string check()
    {
        namespace fs = std::filesystem;
        const bool probeWrites =
            !fs::exists(kResultsLedgerFile) || fileBytes(kResultsLedgerFile).find("\nchange ") != std::string::npos;
        if (!probeWrites)
            return checkHere();
        const fs::path folder = fs::current_path();
        const fs::path copy = folder.string() + "-probe";
        fs::remove_all(copy);
        fs::copy(folder, copy, fs::copy_options::recursive);
        fs::current_path(copy);
        const std::string broken = checkHere();
        fs::current_path(folder);
        fs::remove_all(copy);
        return broken;
    }

    std::string checkHere()
    {
        // What any later window of any game must see first completes a kill.
        ResultGame probe;
        const std::string opened = probe.openWindow();
        if (opened != "no error")
            return "a window fails: " + opened;
        const std::string table = fileBytes(kBestFiveFile);
        if (table != BestFiveBytes(probe.loading.tableRead))
            return "the table is partial or out of form";
        if (probe.loading.tableRead != model_.table)
            return "the table is\n" + table + "\nnot\n" + BestFiveBytes(model_.table);
        if (fileBytes(kLastResultFile) != model_.lastResult())
            return "vinkora.dat holds \"" + fileBytes(kLastResultFile) + "\", not \"" + model_.lastResult() + "\"";
        const std::optional<ModelResult> offered = model_.offered(std::nullopt);
        const std::int32_t score = offered ? offered->score : 0;
        const std::int32_t seconds = offered ? offered->seconds : 0;
        if (probe.v.LastScore != score || probe.v.LastTime != seconds)
            return "a window offers " + std::to_string(probe.v.LastScore) + " " + std::to_string(probe.v.LastTime) +
                   ", not " + std::to_string(score) + " " + std::to_string(seconds);
        for (const Player& p : players_)
            if (p.window && p.window->offered &&
                (p.game.v.LastScore != p.window->offered->score || p.game.loading.takenIn != p.window->takenIn))
                return "a game's window offers " + std::to_string(p.game.v.LastScore) + ", not " +
                       std::to_string(p.window->offered->score);
        return {};
    }

    std::mt19937 random_;
    std::vector<Player> players_;
    Model model_;
    int nextUid_ = 1;
    int nextName_ = 1;
};

void freshFolder()
{
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    writeFile(kBestFiveFile, BestFiveBytes(ResetTable()));
    writeFile(kLastResultFile, "");
}

}  // namespace
}  // namespace vinkora::testing

int main(int argc, char** argv)
{
    using namespace vinkora::testing;
    const unsigned first = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const unsigned count = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 3000;
    vinkora::testing::CurrentFolder folder;
    for (unsigned seed = first; seed < first + count; ++seed) {
        freshFolder();
        const std::string broken = Schedule(seed).run();
        if (!broken.empty()) {
            std::printf("schedule %u: %s\nrun it again: %s %u 1\n", seed, broken.c_str(), argv[0], seed);
            return 1;
        }
    }
    std::printf("%u schedules kept every rule\n", count);
    return 0;
}
