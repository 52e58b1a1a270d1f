// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the game in a process of its own, for the tests that need real
// processes: two saves at once, a folder that only another user may write.
//
// results_actor [--patience MS] [--slow MS] [--kill-at N] COMMAND...
// in the current folder. Commands: "win S T", "window", "gerai NAME",
// "closebox", "reset", "close", "await FD" (reads FD until its end, a
// barrier), "sleep MS", "drain" (windows save what each offers, "d0",
// "d1", ..., until none enters). Each prints one line:
//   <command> => <failure>[ offer <score> <seconds> <enters 0|1>]
// --slow makes every write into the folder wait first, so that saves
// overlap; --kill-at dies before write N.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/results_player.h"
#include "support/write_faults.h"

namespace {

using vinkora::testing::WindowOffer;

void say(const std::string& command, const std::string& failure, const std::optional<WindowOffer>& offer)
{
    std::string line = command + " => " + failure;
    if (offer)
        line += " offer " + std::to_string(offer->score) + " " + std::to_string(offer->seconds) + " " +
                (offer->enters ? "1" : "0");
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace vinkora::testing;
    std::vector<std::string> args(argv + 1, argv + argc);
    int patience = 5000;
    int slow = 0;
    int killAt = 0;
    std::size_t at = 0;
    for (; at + 1 < args.size() && args[at].starts_with("--"); at += 2) {
        const int value = std::atoi(args[at + 1].c_str());
        if (args[at] == "--patience")
            patience = value;
        else if (args[at] == "--slow")
            slow = value;
        else if (args[at] == "--kill-at")
            killAt = value;
    }
    WatchedWrites watch(std::filesystem::current_path().string(), killAt,
                        killAt > 0 ? WriteFault::Kill : WriteFault::None);
    // The lock is taken at once; the writes under it are slow.
    if (slow > 0)
        watch.beforeEachStep([slow](int, const std::string& what) {
            if (what.find(".vinkora.lock") == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(slow));
        });
    Player game{std::chrono::milliseconds(patience)};
    while (at < args.size()) {
        const std::string command = args[at++];
        const auto next = [&] { return at < args.size() ? args[at++] : std::string(); };
        if (command == "win") {
            const std::string score = next();
            const std::string seconds = next();
            const std::string failure = game.win(std::atoi(score.c_str()), std::atoi(seconds.c_str()));
            say("win " + score + " " + seconds, failure, game.window());
        } else if (command == "window") {
            const WindowOffer offer = game.openWindow();
            say("window", offer.failure, offer);
        } else if (command == "gerai") {
            const std::string name = next();
            say("gerai " + name, game.gerai(name), std::nullopt);
        } else if (command == "closebox") {
            game.closeBox();
            say("closebox", "no error", std::nullopt);
        } else if (command == "reset") {
            say("reset", game.reset(), std::nullopt);
        } else if (command == "close") {
            say("close", game.close(), std::nullopt);
        } else if (command == "await") {
            const int fd = std::atoi(next().c_str());
            char byte = 0;
            while (::read(fd, &byte, 1) > 0) {
            }
            say("await", "no error", std::nullopt);
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(next().c_str())));
            say("sleep", "no error", std::nullopt);
        } else if (command == "drain") {
            for (int round = 0; round < 64; ++round) {
                Player last{std::chrono::milliseconds(patience)};
                const WindowOffer offer = last.openWindow();
                say("window", offer.failure, offer);
                if (!offer.enters || offer.failure != "no error")
                    break;
                const std::string name = "d" + std::to_string(round);
                say("gerai " + name, last.gerai(name), std::nullopt);
                last.close();
            }
        } else {
            std::fprintf(stderr, "unknown command %s\n", command.c_str());
            return 2;
        }
    }
    return 0;
}
