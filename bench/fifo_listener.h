// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads 16-bit samples that a sound output writes into a FIFO (SDL's disk
// driver, or parec from a sound server's monitor) and notes when they stop
// being silent. A writer that closes and opens the FIFO again, as the disk
// driver does at every opening of its device, is followed.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace vinkora::bench {

class FifoListener {
public:
    using Clock = std::chrono::steady_clock;

    explicit FifoListener(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { listen(); }) {}
    ~FifoListener()
    {
        stop_ = true;
        thread_.join();
    }
    FifoListener(const FifoListener&) = delete;
    FifoListener& operator=(const FifoListener&) = delete;

    // The next sample that is not silence is noted from now.
    void arm() { heard_ = false, armed_ = true; }
    bool heard() const { return heard_; }
    Clock::time_point at() const { return at_; }
    // When the last sample that is not silence was read.
    Clock::time_point lastSound() const { return Clock::time_point(Clock::duration(lastSound_.load())); }

private:
    void listen()
    {
        std::int16_t samples[4096];
        while (!stop_) {
            const int in = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
            bool connected = false;
            while (!stop_) {
                pollfd wait{in, POLLIN, 0};
                if (::poll(&wait, 1, 1) <= 0)
                    continue;
                const ssize_t got = ::read(in, samples, sizeof samples);
                if (got == 0 && connected)
                    break;
                connected = connected || got > 0;
                for (ssize_t i = 0; i < got / 2; ++i) {
                    if (std::abs(samples[i]) <= 16)  // the effects begin from silence, undithered
                        continue;
                    const auto now = Clock::now();
                    lastSound_ = now.time_since_epoch().count();
                    if (armed_) {
                        at_ = now;
                        armed_ = false;
                        heard_ = true;
                    }
                }
            }
            ::close(in);
        }
    }

    std::string fifo_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> armed_{false};
    std::atomic<bool> heard_{false};
    std::atomic<Clock::rep> lastSound_{0};
    Clock::time_point at_;
    std::thread thread_;
};

}  // namespace vinkora::bench
