// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/output_meter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>

#include "sound/audio_output.h"

namespace vinkora {

namespace {

using Clock = std::chrono::steady_clock;

// Atomic because mixed() and countSilence() add to it without taking openingsLock.
std::atomic<std::int64_t> framesMixed{0};
std::atomic<bool> deviceIsOpen{false};
std::atomic<std::int64_t> openingCount{0};
std::atomic<std::int64_t> released{0};
std::atomic<std::int64_t> releasedWhileMixing{0};
// One flag per thread: a tune released on another thread during mixing does not count as released
// while mixing.
thread_local bool mixing = false;

// The last few openings: enough for any capture, and no growth in a long game.
constexpr std::size_t kOpeningsKept = 16;
std::mutex openingsLock;
std::deque<DeviceOpening> openings;
std::optional<Clock::time_point> lastClosedAt;  // with openingsLock held

}  // namespace

std::int64_t mixedFrames()
{
    return framesMixed.load();
}

bool audioDeviceOpen()
{
    return deviceIsOpen.load();
}

std::int64_t deviceOpeningCount()
{
    return openingCount.load();
}

std::vector<DeviceOpening> deviceOpenings()
{
    const std::lock_guard lock(openingsLock);
    return {openings.begin(), openings.end()};
}

void countMixedFramesAnew()
{
    const std::lock_guard lock(openingsLock);
    framesMixed = 0;
    // Without this the next opening would add the time slept since the last close and not start
    // from 0.
    lastClosedAt.reset();
    openings.clear();
}

std::int64_t tunesReleased()
{
    return released.load();
}

std::int64_t tunesReleasedWhileMixing()
{
    return releasedWhileMixing.load();
}

namespace meter {

void deviceOpened()
{
    const std::lock_guard lock(openingsLock);
    if (lastClosedAt) {
        const auto slept = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *lastClosedAt);
        // Sleep becomes frames at the output rate: 500,000 microseconds add half of kOutputRate.
        framesMixed += slept.count() * kOutputRate / 1'000'000;
    }
    // Pushed after the sleep is added, so the opening stands where its first mixed frame will;
    // closed stays -1 until deviceClosed().
    openings.push_back({framesMixed.load()});
    // A 17th opening drops the oldest, while openingCount still grows.
    if (openings.size() > kOpeningsKept)
        openings.pop_front();
    ++openingCount;
    deviceIsOpen = true;
}

void deviceClosed()
{
    const std::lock_guard lock(openingsLock);
    // back() on an empty deque would be undefined.
    if (!openings.empty())
        openings.back().closed = framesMixed.load();
    deviceIsOpen = false;
    lastClosedAt = Clock::now();
}

void mixed(int frames)
{
    framesMixed += frames;
}

void countSilence(void*, std::uint8_t* stream, int length)
{
    std::fill_n(stream, length, std::uint8_t{0});
    // Bytes to frames, one 16-bit sample per channel: with two channels, 4096 bytes would be 1024
    // frames.
    framesMixed += length / (kOutputChannels * static_cast<int>(sizeof(std::int16_t)));
}

void tuneReleased()
{
    ++released;
    if (mixing)
        ++releasedWhileMixing;
}

Mixing::Mixing()
{
    mixing = true;
}

Mixing::~Mixing()
{
    // Cleared, not restored to an earlier value, so two of these must not nest on one thread.
    mixing = false;
}

}  // namespace meter

}  // namespace vinkora
