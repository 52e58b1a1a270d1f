// SPDX-License-Identifier: GPL-3.0-or-later
// Games in processes of their own (results_actor): two saves that overlap
// with the lock contended, a folder that only another user could write,
// and a disk that is really full.

#include <gtest/gtest.h>
#include <utility>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/file_faults.h"
#include "support/other_program.h"
#include "support/results_oracle.h"
#include "support/results_player.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// A running results_actor, its output read at the end.
struct Actor {
    pid_t pid = -1;
    int output = -1;
    std::vector<std::string> script;
    std::vector<std::string> lines;
    bool killed = false;
    int exitCode = -1;
};

// Starts the actor in the current folder; with `asNobody`, as user and group
// 65534, for whom permission bits count.
Actor start(const std::vector<std::string>& options, const std::vector<std::string>& script, bool asNobody = false)
{
    Actor a;
    a.script = script;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return a;
    std::vector<std::string> words;
    if (asNobody)
        words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    words.push_back(VINKORA_RESULTS_ACTOR);
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), script.begin(), script.end());
    std::fflush(nullptr);
    a.pid = ::fork();
    if (a.pid == 0) {
        ::dup2(ends[1], 1);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    a.output = ends[0];
    return a;
}

// Waits until the actor has printed `count` lines (or ended).
void awaitLines(Actor& a, std::size_t count)
{
    std::string line;
    char byte = 0;
    while (a.lines.size() < count && ::read(a.output, &byte, 1) == 1) {
        if (byte != '\n') {
            line += byte;
            continue;
        }
        a.lines.push_back(line);
        line.clear();
    }
}

void finish(Actor& a)
{
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(a.output, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(a.output);
    int status = 0;
    ::waitpid(a.pid, &status, 0);
    a.killed = WIFSIGNALED(status);
    a.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        a.lines.push_back(line);
}

Actor run(const std::vector<std::string>& options, const std::vector<std::string>& script, bool asNobody = false)
{
    Actor a = start(options, script, asNobody);
    finish(a);
    return a;
}

std::optional<WindowOffer> offerIn(const std::string& line)
{
    const std::size_t at = line.find(" offer ");
    if (at == std::string::npos)
        return std::nullopt;
    WindowOffer offer;
    int enters = 0;
    std::istringstream(line.substr(at + 7)) >> offer.score >> offer.seconds >> enters;
    offer.enters = enters != 0;
    const std::size_t arrow = line.find(" => ");
    offer.failure = line.substr(arrow + 4, at - arrow - 4);
    return offer;
}

// Tells the oracle what the actor's game did, from its lines; a command
// that printed nothing was killed.
void feed(ResultsOracle& oracle, int game, const Actor& a)
{
    std::optional<WindowOffer> window;
    std::size_t word = 0;
    std::size_t line = 0;
    const auto failureOf = [](const std::string& text) { return text.substr(text.find(" => ") + 4); };
    while (word < a.script.size()) {
        const std::string command = a.script[word];
        const bool printed = line < a.lines.size();
        const std::string text = printed ? a.lines[line] : "";
        const std::string failure = printed ? failureOf(text).substr(0, failureOf(text).find(" offer ")) : "killed";
        if (command == "win") {
            oracle.won(game, std::stoi(a.script[word + 1]), std::stoi(a.script[word + 2]), printed);
            word += 3;
            if (printed && failure != "no error")
                oracle.faulted(game);
            window = printed ? offerIn(text) : std::nullopt;
            if (window)
                oracle.offered(game, *window);
        } else if (command == "window") {
            ++word;
            window = printed ? offerIn(text) : std::nullopt;
            if (window)
                oracle.offered(game, *window);
        } else if (command == "gerai") {
            if (window)
                oracle.pressed(game, a.script[word + 1], *window, failure);
            window.reset();
            word += 2;
        } else if (command == "close") {
            ++word;
            if (printed && failure != "no error")
                oracle.lostWithGame(game);
        } else if (command == "reset") {
            ++word;
            oracle.reset(failure);
        } else {
            word += command == "await" || command == "sleep" ? std::size_t{2} : std::size_t{1};
        }
        if (!printed) {
            oracle.lostWithGame(game);
            return;
        }
        ++line;
    }
}

// A pipe whose end the actors read until the test closes the other: only
// the read end goes to them.
bool openBarrier(int ends[2])
{
    return ::pipe2(ends, O_CLOEXEC) == 0 && ::fcntl(ends[0], F_SETFD, 0) == 0;
}

SeenTable startingTable()
{
    SeenTable table = ResetRowsTable();
    table[0] = {"i0", 8, 0};
    table[1] = {"i1", 6, 1};
    table[2] = {"i2", 4, 2};
    return table;
}

std::string lines(const Actor& a)
{
    std::string text;
    for (const std::string& l : a.lines)
        text += "  " + l + "\n";
    return text + (a.killed ? "  (killed)\n" : "");
}

struct Overlap {
    const char* name;
    int secondPatience;              // the second game's, in ms
    const char* secondGeraiFailure;  // what its "Gerai" shows
};
void PrintTo(const Overlap& c, std::ostream* out)
{
    *out << c.name;
}

// One round of two games in a fresh folder with the starting table: the
// oracle knows that table, and both games wait at one barrier until the
// test releases it.
struct BarrierRound {
    BarrierRound()
    {
        writeFile("vinkora.bst", TableBytesOf(startingTable()));
        oracle.startsWith(startingTable());
        barrierOpen = openBarrier(barrier);
        awaitFd = std::to_string(barrier[0]);
    }
    ~BarrierRound() { release(); }
    void release()
    {
        for (int& end : barrier) {
            if (end >= 0)
                ::close(std::exchange(end, -1));
        }
    }

    ResultFolder folder;  // first: the round's files are written in it
    ResultsOracle oracle;
    int barrier[2] = {-1, -1};
    bool barrierOpen = false;
    std::string awaitFd;
};

class TwoProcesses : public ::testing::TestWithParam<Overlap> {};

// The first game's save holds the lock through slow writes; the second
// presses "Gerai" meanwhile and waits for it, or gives up after its
// patience, keeps its result and closes while the lock is still held. Either
// way, once both are gone every result is accounted for.
TEST_P(TwoProcesses, SavesThatOverlapLoseNothing)
{
    const Overlap& c = GetParam();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        BarrierRound games;
        ASSERT_TRUE(games.barrierOpen);
        ResultsOracle& oracle = games.oracle;
        const std::string& awaitFd = games.awaitFd;
        Actor first = start({"--slow", "25"}, {"win", "7", "3", "await", awaitFd, "gerai", "a1", "close"});
        // The second presses "Gerai" well inside the first one's save.
        Actor second = start({"--patience", std::to_string(c.secondPatience)},
                             {"win", "6", "2", "await", awaitFd, "sleep", "100", "gerai", "b1", "close"});
        // Both have won before either goes on.
        awaitLines(first, 1);
        awaitLines(second, 1);
        games.release();
        finish(first);
        finish(second);
        feed(oracle, 1, first);
        feed(oracle, 2, second);
        ASSERT_EQ(first.lines.size(), 4u) << lines(first);
        ASSERT_EQ(second.lines.size(), 5u) << lines(second);
        EXPECT_EQ(first.lines[2], "gerai a1 => no error");
        EXPECT_EQ(second.lines[3], std::string("gerai b1 => ") + c.secondGeraiFailure) << lines(second);
        EXPECT_EQ(oracle.check(fileBytes("vinkora.bst")), "");
        std::vector<std::string> log;
        EXPECT_EQ(SaveEveryOfferAndAccount(oracle, 10, log), "") << lines(first) << lines(second);
    }
}

INSTANTIATE_TEST_SUITE_P(Lock, TwoProcesses,
                         ::testing::Values(Overlap{"theSecondWaits", 5000, "no error"},
                                           Overlap{"theSecondGivesUp", 30, "32 I/O error 32"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Two games press "Gerai" at the same moment through a barrier, again and
// again: whoever takes the lock first, both results enter once.
TEST(TwoProcesses, GeraiAtTheSameMoment)
{
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        BarrierRound games;
        ASSERT_TRUE(games.barrierOpen);
        ResultsOracle& oracle = games.oracle;
        const std::string& awaitFd = games.awaitFd;
        Actor a = start({"--slow", "2"}, {"win", "7", "3", "await", awaitFd, "gerai", "a1", "close"});
        Actor b = start({"--slow", "2"}, {"win", "7", "3", "await", awaitFd, "gerai", "b1", "close"});
        awaitLines(a, 1);
        awaitLines(b, 1);
        games.release();
        finish(a);
        finish(b);
        feed(oracle, 1, a);
        feed(oracle, 2, b);
        EXPECT_EQ(oracle.check(fileBytes("vinkora.bst")), "") << lines(a) << lines(b);
        std::vector<std::string> log;
        EXPECT_EQ(SaveEveryOfferAndAccount(oracle, 10, log), "") << lines(a) << lines(b);
        const auto table = ParseTableBytes(fileBytes("vinkora.bst"));
        ASSERT_TRUE(table);
        EXPECT_EQ((*table)[0].points, 8);
        EXPECT_EQ((*table)[1].points, 7);
        EXPECT_EQ((*table)[2].points, 7) << "both results of 7 entered";
    }
}

bool canRunAsNobody(std::string& why)
{
    const Actor probe = run({}, {"sleep", "0"}, true);
    if (probe.exitCode == 0 && probe.lines.size() == 1)
        return true;
    why = "setpriv cannot run a program as user 65534 here (exit " + std::to_string(probe.exitCode) + ")";
    return false;
}

// A folder that only root may write, with files that everybody may, and
// the game run as another user: each of its writes killed in turn. No file
// of ours is left there, the table is never cut, and nothing waiting is lost.
TEST(UnwritableFolder, EveryKillKeepsTheTableAndTheResults)
{
    const std::vector<std::string> script = {"win", "7", "3", "gerai", "n1", "close"};
    int completed = 0;
    for (int killAt = 1; killAt < 40 && completed == 0; ++killAt) {
        SCOPED_TRACE("killed before write " + std::to_string(killAt));
        ResultFolder folder;
        ResultsOracle oracle;
        writeFile("vinkora.bst", TableBytesOf(startingTable()));
        // A result waiting from before: the win replaces it in vinkora.dat,
        // as the original game's own win does, where no other file can keep it.
        writeFile("vinkora.dat", "5 1\r\n");
        oracle.startsWith(startingTable());
        oracle.won(0, 5, 1, false);
        oracle.allowTailAfterTable();
        ASSERT_EQ(::chmod("vinkora.bst", 0666), 0);
        ASSERT_EQ(::chmod("vinkora.dat", 0666), 0);
        ASSERT_EQ(::chmod(".", 0555), 0);
        if (std::string why; !canRunAsNobody(why)) {
            ::chmod(".", 0755);
            GTEST_SKIP() << why;
        }
        const Actor game = run({"--kill-at", std::to_string(killAt)}, script, true);
        if (!game.killed)
            ++completed;
        // Killed in "Gerai": with no file to record the save, the table may
        // hold the result while vinkora.dat still offers it.
        if (game.killed && game.lines.size() == 1)
            oracle.mayEnterTwice(7, 3);
        feed(oracle, 1, game);
        EXPECT_EQ(folderListing("."), "vinkora.bst vinkora.dat") << "a file of ours where none can be made\n"
                                                                 << lines(game);
        EXPECT_EQ(oracle.check(fileBytes("vinkora.bst")), "") << lines(game);
        const Actor last = run({}, {"drain"}, true);
        // The drain's windows and saves, as the oracle must hear them.
        std::optional<WindowOffer> window;
        for (const std::string& line : last.lines) {
            if (line.starts_with("window")) {
                window = offerIn(line);
                if (window)
                    oracle.offered(3, *window);
            } else if (line.starts_with("gerai ") && window) {
                const std::string name = line.substr(6, line.find(" => ") - 6);
                oracle.pressed(3, name, *window, line.substr(line.find(" => ") + 4));
                EXPECT_EQ(oracle.check(fileBytes("vinkora.bst")), "") << lines(last);
            }
        }
        ::chmod(".", 0755);
        EXPECT_EQ(oracle.finalCheck(), "") << lines(game) << lines(last);
    }
    EXPECT_EQ(completed, 1) << "the script never ran to its end";
}

struct FullDiskCase {
    const char* name;
    std::function<std::string(Player& game, ResultsOracle& oracle)> step;
};
void PrintTo(const FullDiskCase& c, std::ostream* out)
{
    *out << c.name;
}

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// Three results waiting, the disk full (a 16 KiB tmpfs), one step taken;
// then the disk has room again, the games close and every result is there.
TEST_P(FullDisk, KeepsTheTableAndEveryWaitingResult)
{
    TempFolder outer;
    SmallDisk disk(outer.path("disk"));
    if (!disk.ok())
        GTEST_SKIP() << "no full disk on this machine: " << disk.why();
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(disk.path());
    {
        ResultsOracle oracle;
        writeFile("vinkora.bst", TableBytesOf(startingTable()));
        writeFile("vinkora.dat", "");
        oracle.startsWith(startingTable());
        std::vector<Player> earlier(3);
        const std::int32_t figures[3][2] = {{7, 3}, {6, 2}, {5, 1}};
        for (int k = 0; k < 3; ++k) {
            const std::string failure = earlier[static_cast<std::size_t>(k)].win(figures[k][0], figures[k][1]);
            EXPECT_EQ(failure, "no error");
            oracle.won(10 + k, figures[k][0], figures[k][1], true);
            earlier[static_cast<std::size_t>(k)].closeBox();
        }
        for (Player& p : earlier)
            EXPECT_EQ(p.close(), "no error");
        Player game;
        disk.fill();
        const std::string failure = GetParam().step(game, oracle);
        RecordProperty("failure", failure);
        EXPECT_EQ(oracle.check(fileBytes("vinkora.bst")), "");
        std::filesystem::remove(disk.path() + "/filler");
        const std::string closed = game.close();
        if (closed != "no error")
            oracle.lostWithGame(1);
        std::vector<std::string> log;
        EXPECT_EQ(SaveEveryOfferAndAccount(oracle, 20, log), "") << "the step: " << failure;
    }
    std::filesystem::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(Steps, FullDisk,
                         ::testing::Values(FullDiskCase{"win",
                                                        [](Player& game, ResultsOracle& oracle) {
                                                            const std::string failure = game.win(9, 9);
                                                            oracle.won(1, 9, 9, true);
                                                            oracle.faulted(1);
                                                            if (game.window())
                                                                oracle.offered(1, *game.window());
                                                            return failure;
                                                        }},
                                           FullDiskCase{"gerai",
                                                        [](Player& game, ResultsOracle& oracle) {
                                                            const WindowOffer offer = game.openWindow();
                                                            oracle.offered(1, offer);
                                                            const std::string failure = game.gerai("n1");
                                                            oracle.pressed(1, "n1", offer, failure);
                                                            oracle.faulted(1);
                                                            return offer.failure + "; " + failure;
                                                        }},
                                           FullDiskCase{"closeAfterAWin",
                                                        [](Player& game, ResultsOracle& oracle) {
                                                            const std::string failure = game.win(9, 9);
                                                            oracle.won(1, 9, 9, true);
                                                            oracle.faulted(1);
                                                            game.closeBox();
                                                            const std::string closed = game.close();
                                                            if (closed != "no error")
                                                                oracle.lostWithGame(1);
                                                            return failure + "; " + closed;
                                                        }}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vinkora::testing
