// SPDX-License-Identifier: GPL-3.0-or-later
// Every write of every operation fails in turn, and is killed in turn: for
// each operation, for each write N that it reaches, for each fault. Then the
// game, if it lives, closes; the other game beside it saves; windows save
// whatever is still offered; and the oracle accounts for every result.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "support/other_program.h"
#include "support/results_oracle.h"
#include "support/results_player.h"
#include "support/results_rig.h"
#include "support/write_faults.h"

namespace vinkora::testing {
namespace {

constexpr std::chrono::milliseconds kPatience{50};
constexpr int kGame = 1;    // the game whose operation is faulted
constexpr int kBeside = 2;  // a game whose window stands open meanwhile
constexpr int kEarlier = 3;

// The folder and the two games just before the operation.
struct Scene {
    ResultsOracle oracle;
    Player game{kPatience};
    Player beside{kPatience};
    std::vector<std::string> log;
    std::string broken;

    void check()
    {
        if (broken.empty())
            broken = oracle.check(fileBytes("vinkora.bst"));
    }
    void win(Player& p, int id, std::int32_t score, std::int32_t seconds)
    {
        const std::string failure = p.win(score, seconds);
        oracle.won(id, score, seconds, true);
        if (failure != "no error")
            oracle.faulted(id);
        if (p.window())
            oracle.offered(id, *p.window());
        log.push_back("game " + std::to_string(id) + " wins " + std::to_string(score) + ": " + failure);
        check();
    }
};

struct Operation {
    const char* name;
    // Brings the scene to the moment before the operation.
    std::function<void(Scene&)> before;
    // The operation on scene.game; its failure.
    std::function<std::string(Scene&)> run;
    // Tells the oracle what it did, from its failure ("killed" for a kill).
    std::function<void(Scene&, const std::string&)> record;
};
void PrintTo(const Operation& op, std::ostream* out)
{
    *out << op.name;
}

// A table with room below its rows, a result waiting in the files from a
// closed game, and another game whose window offers its own.
void commonScene(Scene& s, bool gameOpensFirst)
{
    SeenTable table = ResetRowsTable();
    table[0] = {"i0", 8, 0};
    table[1] = {"i1", 6, 1};
    table[2] = {"i2", 4, 2};
    writeFile("vinkora.bst", TableBytesOf(table));
    writeFile("vinkora.dat", "");
    s.oracle.startsWith(table);
    if (gameOpensFirst)
        s.oracle.offered(kGame, s.game.openWindow());
    Player earlier(kPatience);
    s.win(earlier, kEarlier, 5, 1);
    earlier.closeBox();
    s.oracle.windowClosed(kEarlier);
    if (const std::string closed = earlier.close(); closed != "no error")
        s.broken = "the earlier game's close: " + closed;
    s.win(s.beside, kBeside, 3, 2);
}

const Operation kOperations[] = {
    {"win", [](Scene& s) { commonScene(s, false); }, [](Scene& s) { return s.game.win(7, 3); },
     [](Scene& s, const std::string& failure) {
         s.oracle.won(kGame, 7, 3, failure != "killed");
         if (failure != "no error")
             s.oracle.faulted(kGame);
         if (failure != "killed" && s.game.window())
             s.oracle.offered(kGame, *s.game.window());
     }},
    {"gerai",
     [](Scene& s) {
         commonScene(s, false);
         s.win(s.game, kGame, 7, 3);
     },
     [](Scene& s) { return s.game.gerai("n1"); },
     [](Scene& s, const std::string& failure) {
         WindowOffer offered;
         offered.score = 7;
         offered.seconds = 3;
         offered.enters = true;
         s.oracle.pressed(kGame, "n1", offered, failure);
     }},
    {"close box",
     [](Scene& s) {
         commonScene(s, false);
         s.win(s.game, kGame, 7, 3);
     },
     [](Scene& s) {
         s.game.closeBox();
         return std::string("no error");
     },
     [](Scene& s, const std::string&) { s.oracle.windowClosed(kGame); }},
    {"reset", [](Scene& s) { commonScene(s, true); }, [](Scene& s) { return s.game.reset(); },
     [](Scene& s, const std::string& failure) {
         s.oracle.reset(failure);
         if (failure != "no error")
             s.oracle.faulted(kGame);
     }},
    {"close",
     [](Scene& s) {
         commonScene(s, false);
         // Won on a disk that stays full: the result waits in memory.
         {
             char here[4096];
             WatchedWrites full(::getcwd(here, sizeof here), 1, WriteFault::NoSpace, true);
             s.win(s.game, kGame, 7, 3);
         }
         s.game.closeBox();
         s.oracle.windowClosed(kGame);
     },
     [](Scene& s) { return s.game.close(); },
     [](Scene& s, const std::string& failure) {
         if (failure != "no error")
             s.oracle.lostWithGame(kGame);
     }},
};

struct Fault {
    WriteFault fault;
    bool lasting;
};
const Fault kFaults[] = {{WriteFault::NoSpace, false}, {WriteFault::Denied, false}, {WriteFault::IoError, false},
                         {WriteFault::Short, false},   {WriteFault::NoSpace, true}, {WriteFault::Short, true},
                         {WriteFault::Kill, false}};

std::string currentFolder()
{
    char here[4096];
    return ::getcwd(here, sizeof here) ? here : "";
}

// The operation with the fault at write `at`; then the close, the other
// game's "Gerai" and the last windows. What the oracle found, or empty;
// `reached` says whether the fault struck.
std::string faulted(const Operation& op, int at, Fault fault, bool& reached, std::string& steps)
{
    ResultFolder folder;
    Scene s;
    op.before(s);
    if (!s.broken.empty())
        return "before the operation: " + s.broken;
    const std::string here = currentFolder();
    if (fault.fault == WriteFault::Kill) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            WatchedWrites watch(here, at, WriteFault::Kill);
            op.run(s);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        reached = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // The game is gone either way; what it did before, it did.
        op.record(s, reached ? "killed" : "no error");
        s.oracle.lostWithGame(kGame);
        steps = "(in the child)";
    } else {
        std::string failure;
        {
            WatchedWrites watch(here, at, fault.fault, fault.lasting);
            failure = op.run(s);
            reached = watch.struck();
        }
        steps = LastStepsSeen();
        if (reached)
            s.oracle.faulted(kGame);
        op.record(s, failure);
        s.log.push_back(std::string(op.name) + ": " + failure);
        s.check();
        if (std::string(op.name) != "close") {
            const std::string closed = s.game.close();
            if (closed != "no error")
                s.oracle.lostWithGame(kGame);
            s.log.push_back("the game closes: " + closed);
        }
    }
    s.check();
    if (s.beside.window()) {
        const WindowOffer offer = *s.beside.window();
        const std::string failure = s.beside.gerai("b1");
        s.oracle.pressed(kBeside, "b1", offer, failure);
        s.log.push_back("the game beside saves: " + failure);
        s.check();
    }
    s.beside.close();
    if (s.broken.empty())
        s.broken = SaveEveryOfferAndAccount(s.oracle, 10, s.log);
    if (s.broken.empty())
        return {};
    std::string text = s.broken + "\n";
    for (const std::string& line : s.log)
        text += "  " + line + "\n";
    return text;
}

class EveryWrite : public ::testing::TestWithParam<Operation> {};

TEST_P(EveryWrite, FailedOrKilledLosesAndDoublesNothing)
{
    const Operation& op = GetParam();
    // How many writes the operation makes when nothing fails.
    int writes = 0;
    {
        ResultFolder folder;
        Scene s;
        op.before(s);
        ASSERT_EQ(s.broken, "");
        WatchedWrites watch(currentFolder());
        op.run(s);
        writes = watch.count();
    }
    RecordProperty("writes", writes);
    if (std::string(op.name) != "close box") {
        ASSERT_GT(writes, 0) << "no write seen: the interposed calls are not reached";
    }
    // An operation that writes nothing is still accounted for once.
    for (int at = 1; at <= std::max(writes, 1); ++at)
        for (const Fault& fault : kFaults) {
            bool reached = false;
            std::string steps;
            const std::string broken = faulted(op, at, fault, reached, steps);
            EXPECT_EQ(broken, "") << op.name << " with " << FaultName(fault.fault) << (fault.lasting ? " lasting" : "")
                                  << " at write " << at << " of " << writes << "; the writes:\n"
                                  << steps;
            if (fault.fault != WriteFault::Short && at <= writes) {
                EXPECT_TRUE(reached) << op.name << ": write " << at << " was not reached by " << FaultName(fault.fault);
            }
        }
}

// Our file deleted by someone else between the look at it and its opening
// for the new bytes: the save makes it anew, as its rename would have put
// them over the old file all the same, and the offered result enters.
TEST(OurFileDeletedInASave, AsItIsOpenedStillSavesTheOfferedResult)
{
    ResultFolder folder;
    Scene s;
    commonScene(s, false);
    s.win(s.game, kGame, 7, 3);
    ASSERT_EQ(s.broken, "");
    std::string failure;
    {
        WatchedWrites watch(currentFolder());
        watch.beforeEachStep([](int, const std::string& what) {
            if (what.starts_with("open ") && what.ends_with("/.vinkora.results"))
                ::unlink(".vinkora.results");
        });
        failure = s.game.gerai("n1");
    }
    EXPECT_EQ(failure, "no error");
    const std::optional<SeenTable> table = ParseTableBytes(fileBytes("vinkora.bst"));
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[1].name, "n1");
    EXPECT_EQ((*table)[1].points, 7);
}

INSTANTIATE_TEST_SUITE_P(Operations, EveryWrite, ::testing::ValuesIn(kOperations), [](const auto& param) {
    std::string name = param.param.name;
    std::erase(name, ' ');
    return name;
});

}  // namespace
}  // namespace vinkora::testing
