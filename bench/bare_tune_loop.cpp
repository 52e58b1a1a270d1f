// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of bench/sound_idle.sh: a program that only loops a tune on
// the game's sound library, as sparingly as that can be done: it sleeps
// until the tune's known end, asks the mode every 10 ms until the pass is
// over, and opens and plays the tune again.
//   bare_tune_loop loop TUNE SECONDS    loops for that long
//   bare_tune_loop reopen TUNE COUNT    opens the tune COUNT times in a row
// Prints the tune's length and the time of every open, in milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "sound/media_error.h"
#include "sound/media_player.h"

namespace {

using Clock = std::chrono::steady_clock;

double openTimed(vinkora::MediaPlayer& player)
{
    const auto before = Clock::now();
    player.open();
    return std::chrono::duration<double, std::milli>(Clock::now() - before).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string mode = argv[1];
    const long count = std::strtol(argv[3], nullptr, 10);
    try {
        vinkora::MediaPlayer player;
        player.setFileName(argv[2]);
        std::printf("open %.3f\n", openTimed(player));
        player.play();
        std::printf("length %.3f\n",
                    std::chrono::duration<double, std::milli>(*player.playsUntil() - Clock::now()).count());
        if (mode == "reopen") {
            for (long i = 0; i < count; ++i)
                std::printf("open %.3f\n", openTimed(player));
            return 0;
        }
        const auto until = Clock::now() + std::chrono::seconds(count);
        while (Clock::now() < until) {
            if (const auto end = player.playsUntil())
                std::this_thread::sleep_until(std::min(*end, until));
            while (player.mode() == vinkora::MediaMode::Playing && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (Clock::now() >= until)
                break;
            std::printf("open %.3f\n", openTimed(player));
            std::fflush(stdout);
            player.play();
        }
    } catch (const vinkora::MediaError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
