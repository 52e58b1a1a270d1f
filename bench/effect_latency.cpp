// SPDX-License-Identifier: GPL-3.0-or-later
// How soon an effect is in the device's stream, for bench/run.sh: from the
// effect's play() to its first sample written by SDL's disk driver, which
// writes into a FIFO read here; the driver writes each buffer as soon as it
// has mixed it.
//   effect_latency EFFECT.wav COUNT
// Prints "open MS" for effects played while the device is open (a pair, and
// 300 ms later the next), then "rest MS" for effects played after the
// device has slept.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "sound/audio_output.h"
#include "sound/media_error.h"
#include "sound/media_player.h"
#include "sound/output_meter.h"

#include "fifo_listener.h"

namespace {

using Clock = std::chrono::steady_clock;
using Listener = vinkora::bench::FifoListener;

double playAndWait(vinkora::MediaPlayer& effect, Listener& listener)
{
    effect.open();
    listener.arm();
    const auto before = Clock::now();
    effect.play();
    while (!listener.heard())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return std::chrono::duration<double, std::milli>(listener.at() - before).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    char folder[] = "/tmp/vinkora-latency-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    const std::string fifo = std::string(folder) + "/audio.fifo";
    ::mkfifo(fifo.c_str(), 0600);
    // Set before SDL or any thread starts.
    ::setenv("SDL_AUDIODRIVER", "disk", 1);          // NOLINT(concurrency-mt-unsafe)
    ::setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
    const int count = std::atoi(argv[2]);
    int status = 0;
    {
        Listener listener(fifo);
        try {
            vinkora::MediaPlayer effect;
            effect.setFileName(argv[1]);
            for (int i = 0; i < count; ++i) {
                playAndWait(effect, listener);
                // At every phase of the device's buffer.
                std::this_thread::sleep_for(std::chrono::microseconds(300'000 + 2'300 * (i % 10)));
                std::printf("open %.3f\n", playAndWait(effect, listener));
                std::fflush(stdout);
                while (vinkora::audioDeviceOpen())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::this_thread::sleep_for(std::chrono::microseconds(200'000 + 2'300 * (i % 10)));
                std::printf("rest %.3f\n", playAndWait(effect, listener));
                std::fflush(stdout);
                while (vinkora::audioDeviceOpen())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } catch (const vinkora::MediaError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            status = 1;
        }
    }
    ::unlink(fifo.c_str());
    ::rmdir(folder);
    return status;
}
