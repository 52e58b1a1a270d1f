// SPDX-License-Identifier: GPL-3.0-or-later
// A model check of one real folder shared by two or three games, the other
// program and something that spoils our own file, driven by a seeded random
// schedule: wins, windows, "Gerai", the close box, the reset and the games'
// close; now and then a step whose write fails (ENOSPC, EACCES, EIO, short),
// a step killed before one of its writes (in a child process), or a step
// inside which another game, the other program or the spoiler acts between
// two writes, with the lock held against it, and sometimes a write of the
// step fails after that. After every step the oracle
// (support/results_oracle.h) reads the table's bytes; at the end every game
// closes, every result still offered is saved, and every won result must be
// accounted for.
//
// results_model_check [FIRST_SEED [SCHEDULES]]; a failing schedule prints its
// seed and steps, and how to run it again alone; with VINKORA_SHOW_FILES=1
// the steps show vinkora.dat and our file after each.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/other_program.h"
#include "support/results_oracle.h"
#include "support/results_player.h"
#include "support/results_rig.h"
#include "support/write_faults.h"

namespace vinkora::testing {
namespace {

// One process: the lock is only ever held against a step inside another
// game's save, so waiting for it would only wait.
constexpr std::chrono::milliseconds kPatience{0};

enum class Op { Win, Window, Gerai, CloseBox, Reset, Close };

struct Seat {
    Player player{kPatience};
    int game = 0;
    bool acted = false;  // a step other than its close
};

struct Outcome {
    std::string failure = "no error";
    std::optional<WindowOffer> window;
    std::string ourFileBefore;  // as the step found it
};

class Schedule {
public:
    Schedule(unsigned seed, std::string folder, std::string foreignFile)
        : random_(seed), folder_(std::move(folder)), foreign_(std::move(foreignFile)), other_(&oracle_)
    {
        SeenTable table = ResetRowsTable();
        if (pick(2) == 0) {
            std::vector<std::int32_t> points;
            for (int k = 0; k < 5; ++k)
                points.push_back(pick(7));
            std::sort(points.rbegin(), points.rend());
            for (std::size_t k = 0; k < 5; ++k)
                table[k] = {"i" + std::to_string(k), points[k], pick(3)};
        }
        writeFile("vinkora.bst", TableBytesOf(table));
        oracle_.startsWith(table);
        writeFile("vinkora.dat", "");
        // Now and then a folder that an older game left: a result waiting in
        // vinkora.dat, and no file of ours.
        if (pick(4) == 0) {
            const std::int32_t score = 1 + pick(8);
            const std::int32_t seconds = pick(3);
            writeFile("vinkora.dat", std::to_string(score) + " " + std::to_string(seconds) + "\r\n");
            oracle_.startsWithLastResult(score, seconds);
            startFigures_ = WindowOffer{"no error", score, seconds, true};
            log_.push_back("the folder starts with " + std::to_string(score) + " " + std::to_string(seconds) +
                           " in vinkora.dat and no file of ours");
        }
        seats_.resize(static_cast<std::size_t>(2 + pick(2)));
        for (Seat& s : seats_)
            s.game = nextGame_++;
    }

    // The first broken rule with the steps that led to it, or empty.
    std::string run()
    {
        const int steps = 6 + pick(22);
        for (int step = 0; step < steps && broken_.empty(); ++step) {
            oracle_.stepBegins();
            if (pick(10) == 0)
                actor(false);
            else
                seatStep(seats_[static_cast<std::size_t>(pick(static_cast<int>(seats_.size())))]);
            checkNow();
        }
        if (broken_.empty())
            finish();
        if (broken_.empty())
            return {};
        std::string text = broken_ + "\nvinkora.bst:\n" + bytesOrNone("vinkora.bst") + "steps:\n";
        for (const std::string& line : log_)
            text += "  " + line + "\n";
        return text;
    }

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void note(const std::string& line)
    {
        log_.push_back(line);
        // VINKORA_SHOW_FILES=1: the files after each step, for a seed run alone.
        if (std::getenv("VINKORA_SHOW_FILES") != nullptr)
            log_.push_back("      vinkora.dat \"" + bytesOrNone("vinkora.dat") + "\", vinkora.bst \"" +
                           bytesOrNone("vinkora.bst") + "\", ours " + bytesOrNone(kOurFile));
    }
    void checkNow()
    {
        if (!broken_.empty())
            return;
        const std::string why = oracle_.check(bytesOrNone("vinkora.bst"));
        if (!why.empty())
            broken_ = why;
    }

    void newGame(Seat& s)
    {
        s.player = Player(kPatience);
        s.game = nextGame_++;
        s.acted = false;
    }

    // The step a seat's game takes next, by what its window shows.
    Op nextOp(const Seat& s)
    {
        const std::optional<WindowOffer>& w = s.player.window();
        if (!w) {
            const int what = pick(20);
            return what < 12 ? Op::Win : what < 18 ? Op::Window : Op::Close;
        }
        const int what = pick(10);
        if (what < 2)
            return Op::CloseBox;
        if (what < 4 && w->score == 0)
            return Op::Reset;
        return Op::Gerai;
    }

    // Every step may read the files but the close box and the close of a
    // game that did nothing else, with nothing to keep.
    void mayReadFiles(Seat& s, Op op)
    {
        if (op != Op::CloseBox && (op != Op::Close || s.acted))
            oracle_.ourGameActs();
        s.acted = true;
    }

    // Runs the op on the game; what it returned.
    Outcome perform(Seat& s, Op op, std::int32_t score, std::int32_t seconds, const std::string& name)
    {
        mayReadFiles(s, op);
        Outcome out;
        out.ourFileBefore = bytesOrNone(kOurFile);
        switch (op) {
        case Op::Win: out.failure = s.player.win(score, seconds); break;
        case Op::Window: out.failure = s.player.openWindow().failure; break;
        case Op::Gerai: out.failure = s.player.gerai(name); break;
        case Op::CloseBox: s.player.closeBox(); break;
        case Op::Reset: out.failure = s.player.reset(); break;
        case Op::Close: out.failure = s.player.close(); break;
        }
        out.window = s.player.window();
        return out;
    }

    // Tells the oracle what the op did, as its game saw it.
    void record(Seat& s, Op op, std::int32_t score, std::int32_t seconds, const std::string& name,
                const std::optional<WindowOffer>& before, const Outcome& out, bool killed)
    {
        switch (op) {
        case Op::Win:
            oracle_.won(s.game, score, seconds, !killed);
            if (out.failure != "no error")
                oracle_.faulted(s.game);
            break;
        case Op::Gerai: oracle_.pressed(s.game, name, *before, killed ? "killed" : out.failure); break;
        case Op::CloseBox: oracle_.windowClosed(s.game); break;
        case Op::Reset:
            oracle_.reset(killed ? "killed" : out.failure);
            if (out.failure != "no error")
                oracle_.faulted(s.game);
            break;
        case Op::Window:
        case Op::Close:
            if (out.failure != "no error")
                oracle_.faulted(s.game);
            break;
        }
        if (!killed && out.window)
            oracle_.offered(s.game, *out.window, knownBefore(out.ourFileBefore, *out.window), op == Op::Win);
        if (op == Op::Close && !killed) {
            // A close that tells may have lost what it told of.
            if (out.failure != "no error")
                oracle_.lostWithGame(s.game);
            oracle_.windowClosed(s.game);
        }
    }

    // Whether our file, before the step that opened this window, held a
    // result of its figures anywhere (waiting or in a change): a window that
    // read it from vinkora.dat alone saves it as the original window would.
    static bool knownBefore(const std::string& ourFileBefore, const WindowOffer& w)
    {
        const std::string entry =
            "\"points\":" + std::to_string(w.score) + ",\"seconds\":" + std::to_string(w.seconds) + "}";
        return ourFileBefore != kNoFile && ourFileBefore.find(entry) != std::string::npos;
    }

    static const char* opName(Op op)
    {
        switch (op) {
        case Op::Win: return "win";
        case Op::Window: return "window";
        case Op::Gerai: return "gerai";
        case Op::CloseBox: return "close box";
        case Op::Reset: return "reset";
        case Op::Close: return "close";
        }
        return "?";
    }

    void seatStep(Seat& s)
    {
        const Op op = nextOp(s);
        // Small figures, so that results share them often.
        const std::int32_t score = 1 + pick(8);
        const std::int32_t seconds = pick(3);
        const std::string name = "n" + std::to_string(nextName_++);
        const std::optional<WindowOffer> before = s.player.window();
        std::string what = "game " + std::to_string(s.game) + " " + opName(op);
        if (op == Op::Win)
            what += " " + std::to_string(score) + " " + std::to_string(seconds);
        if (op == Op::Gerai)
            what += " " + name + " (offers " + std::to_string(before->score) + " " + std::to_string(before->seconds) +
                    (before->enters ? ", enters)" : ", stays out)");

        const int mode = pick(100);
        if (mode < 8 && op != Op::CloseBox) {
            killedStep(s, op, score, seconds, name, before, what);
            return;
        }
        Outcome out;
        bool struck = false;
        if (mode < 22) {
            const auto fault = static_cast<WriteFault>(1 + pick(4));
            const int at = 1 + pick(6);
            const bool lasting = pick(3) == 0;
            WatchedWrites watch(folder_, at, fault, lasting);
            out = perform(s, op, score, seconds, name);
            struck = watch.struck();
            what += std::string(" with ") + FaultName(fault) + " at write " + std::to_string(at) +
                    (lasting ? " and after" : "") + (struck ? "" : " (not reached)");
        } else if (mode < 40) {
            const int at = 1 + pick(5);
            // Now and then the disk fails too, from that write or a little
            // later: whatever the aside did to the folder, the step must
            // keep what it cannot write.
            const bool failsToo = pick(3) == 0;
            const auto fault = static_cast<WriteFault>(1 + pick(4));
            const int faultAt = at + pick(3);
            const bool lasting = pick(2) == 0;
            WatchedWrites watch(folder_, failsToo ? faultAt : 0, failsToo ? fault : WriteFault::None, lasting);
            bool done = false;
            const bool unread = oracle_.startUnread();
            watch.beforeEachStep([&](int step, const std::string& writing) {
                if (step != at || done)
                    return;
                done = true;
                // A win reads nothing before it has the lock, its first write.
                if (step == 1 && op == Op::Win)
                    oracle_.stillUnread(unread);
                note("  before write " + std::to_string(step) + " (" + writing + "), aside:");
                aside(s);
            });
            out = perform(s, op, score, seconds, name);
            struck = watch.struck();
            if (failsToo)
                what += std::string(" with ") + FaultName(fault) + " at write " + std::to_string(faultAt) +
                        (lasting ? " and after" : "") + (struck ? "" : " (not reached)");
        } else {
            out = perform(s, op, score, seconds, name);
        }
        note(what + ": " + out.failure + offerText(out.window));
        if (struck)
            oracle_.faulted(s.game);
        if (!struck && mode >= 40 && out.failure == "no error" && (op == Op::Gerai || op == Op::Win))
            oracle_.wroteWithoutFault();
        record(s, op, score, seconds, name, before, out, false);
        if (op == Op::Close)
            newGame(s);
    }

    static std::string offerText(const std::optional<WindowOffer>& w)
    {
        if (!w)
            return "";
        return "; window offers " + std::to_string(w->score) + " " + std::to_string(w->seconds) +
               (w->enters ? " (enters)" : "") + (w->failure != "no error" ? " after " + w->failure : "");
    }

    // The op in a child killed before one of its writes; the game is gone
    // with it, whether or not the kill came before the op was done.
    void killedStep(Seat& s, Op op, std::int32_t score, std::int32_t seconds, const std::string& name,
                    const std::optional<WindowOffer>& before, std::string what)
    {
        const int at = 1 + pick(8);
        const bool unread = oracle_.startUnread();
        mayReadFiles(s, op);
        const std::string ourFileBefore = bytesOrNone(kOurFile);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            broken_ = "no pipe";
            return;
        }
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            Outcome out;
            {
                WatchedWrites watch(folder_, at, WriteFault::Kill);
                out = perform(s, op, score, seconds, name);
            }
            std::string text = out.failure + "\n";
            if (out.window)
                text += std::to_string(out.window->score) + " " + std::to_string(out.window->seconds) + " " +
                        std::to_string(out.window->enters ? 1 : 0) + "\n" + out.window->failure + "\n";
            [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], text.data(), text.size());
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status);
        Outcome out;
        out.ourFileBefore = ourFileBefore;
        if (!killed) {
            std::istringstream lines(text);
            std::getline(lines, out.failure);
            WindowOffer w;
            int enters = 0;
            if (lines >> w.score >> w.seconds >> enters) {
                w.enters = enters != 0;
                lines.ignore(1);
                std::getline(lines, w.failure);
                out.window = w;
            }
        }
        note(what + (killed ? " killed before write " + std::to_string(at)
                            : ": " + out.failure + offerText(out.window) + ", and the game dies"));
        // A win killed once it has the lock and before its first write of a
        // file has told nobody what it read.
        if (killed && op == Op::Win && at <= 2)
            oracle_.stillUnread(unread);
        record(s, op, score, seconds, name, before, out, killed);
        oracle_.lostWithGame(s.game);
        newGame(s);
    }

    // Inside another game's step, between two of its writes: a different
    // game's step (the lock held against it), the other program, or the
    // spoiler.
    void aside(Seat& busy)
    {
        if (pick(3) == 0) {
            actor(true);
        } else {
            Seat* other = &busy;
            while (other == &busy)
                other = &seats_[static_cast<std::size_t>(pick(static_cast<int>(seats_.size())))];
            const Op op = nextOp(*other);
            const std::int32_t score = 1 + pick(8);
            const std::int32_t seconds = pick(3);
            const std::string name = "n" + std::to_string(nextName_++);
            const std::optional<WindowOffer> before = other->player.window();
            const Outcome out = perform(*other, op, score, seconds, name);
            note(std::string("    game ") + std::to_string(other->game) + " " + opName(op) +
                 (op == Op::Win ? " " + std::to_string(score) + " " + std::to_string(seconds) : "") +
                 (op == Op::Gerai ? " " + name : "") + ": " + out.failure + offerText(out.window));
            record(*other, op, score, seconds, name, before, out, false);
            if (op == Op::Close)
                newGame(*other);
        }
        checkNow();
    }

    // The other program, or our file spoiled.
    void actor(bool inside)
    {
        const std::string indent = inside ? "    " : "";
        if (pick(3) == 0) {
            const int how = pick(4);
            const std::string bytes = bytesOrNone(kOurFile);
            const bool there = bytes != kNoFile;
            if (how == 0 && there)
                std::filesystem::remove(kOurFile);
            else if (how == 1 && there)
                writeFile(kOurFile, bytes.substr(0, bytes.size() / 2));
            else if (how == 2 && there && !bytes.empty()) {
                std::string garbled = bytes;
                garbled[garbled.size() / 2] = static_cast<char>(garbled[garbled.size() / 2] ^ 0x5a);
                writeFile(kOurFile, garbled);
            } else if (how == 3 && !foreign_.empty())
                writeFile(kOurFile, foreign_);
            else
                return;
            oracle_.ourFileTampered();
            static const char* const kHow[] = {"deleted", "cut", "garbled", "from another folder"};
            note(indent + "our file " + kHow[how]);
            return;
        }
        if (!other_.windowOpen()) {
            const std::int32_t score = 1 + pick(8);
            const std::int32_t seconds = pick(3);
            if (pick(3) == 0) {
                other_.openWindow();
                note(indent + "the other program's window, offering " + std::to_string(other_.offeredScore()));
            } else {
                oracle_.lastResultOverwritten(startFigures_ && knownBefore(bytesOrNone(kOurFile), *startFigures_));
                other_.win(score, seconds);
                note(indent + "the other program wins " + std::to_string(score) + " " + std::to_string(seconds));
            }
        } else if (pick(4) == 0) {
            other_.closeBox();
            note(indent + "the other program's close box");
        } else {
            const std::string name = "o" + std::to_string(nextName_++);
            other_.gerai(name);
            note(indent + "the other program's Gerai " + name);
        }
    }

    // Every game closes; every result still offered is saved; then nothing
    // may be missing.
    void finish()
    {
        for (Seat& s : seats_) {
            oracle_.stepBegins();
            Outcome out;
            out.failure = s.player.close();
            note("game " + std::to_string(s.game) + " closes: " + out.failure);
            record(s, Op::Close, 0, 0, "", std::nullopt, out, false);
            checkNow();
        }
        if (broken_.empty())
            broken_ = SaveEveryOfferAndAccount(oracle_, nextGame_, log_);
    }

    std::mt19937 random_;
    std::string folder_;
    std::string foreign_;
    ResultsOracle oracle_;
    OtherProgram other_;
    std::vector<Seat> seats_;
    std::vector<std::string> log_;
    std::string broken_;
    std::optional<WindowOffer> startFigures_;  // vinkora.dat's result at the start
    int nextGame_ = 1;
    int nextName_ = 1;
};

void emptyFolder()
{
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
}

// A file of ours from the current folder, made another by the caller, with
// results of its own waiting.
std::string foreignFile()
{
    writeFile("vinkora.bst", TableBytesOf(ResetRowsTable()));
    writeFile("vinkora.dat", "");
    Player a;
    Player b;
    a.win(5, 1);
    b.win(6, 2);
    a.close();
    b.close();
    const std::string bytes = bytesOrNone(kOurFile);
    return bytes == kNoFile ? std::string() : bytes;
}

}  // namespace
}  // namespace vinkora::testing

int main(int argc, char** argv)
{
    using namespace vinkora::testing;
    const unsigned first = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const unsigned count = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1000;
    // The other folder lives on beside the schedules' own, so that no new
    // folder takes its identity.
    const CurrentFolder elsewhere;
    const std::string foreign = foreignFile();
    CurrentFolder folder;
    const std::string path = std::filesystem::current_path().string();
    // VINKORA_MODEL_ALL=1: every schedule runs, and each failing one is
    // named on a line of its own.
    const bool all = std::getenv("VINKORA_MODEL_ALL") != nullptr;
    unsigned failed = 0;
    for (unsigned seed = first; seed < first + count; ++seed) {
        emptyFolder();
        const std::string broken = Schedule(seed, path, foreign).run();
        if (broken.empty())
            continue;
        ++failed;
        if (all) {
            std::printf("schedule %u: %s\n", seed, broken.substr(0, broken.find('\n')).c_str());
            continue;
        }
        std::printf("schedule %u: %s\nrun it again: %s %u 1\n", seed, broken.c_str(), argv[0], seed);
        return 1;
    }
    if (failed > 0) {
        std::printf("%u of %u schedules broke a rule\n", failed, count);
        return 1;
    }
    std::printf("%u schedules kept every rule\n", count);
    return 0;
}
