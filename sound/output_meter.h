// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// What the sound output counts for tests and benchmarks, apart from what it
// plays: the frames mixed, the device's openings, and where tunes are let go.

namespace vinkora {

// The frames mixed since the device first opened in this process, the time
// it slept counted at its rate, as a sound card that never stopped would
// count them.
std::int64_t mixedFrames();
// The device's last openings, oldest first, in mixedFrames(): where the
// first mixed frame of each opening stands and where its last one ended
// (-1 while it is open). SDL writes silence of its own while the mixer is
// being set up, which no mixing counts; a capture places each opening's
// mixed frames where they were counted.
struct DeviceOpening {
    std::int64_t opened = 0;
    std::int64_t closed = -1;
};
std::vector<DeviceOpening> deviceOpenings();
// Every opening of the device in this process, however many.
std::int64_t deviceOpeningCount();
// For captures of one device's life after another in one process: the count
// starts again from 0 at the next opening, as in a new process, and the
// openings are forgotten. Only while no output exists.
void countMixedFramesAnew();
// Whether the device is open now.
bool audioDeviceOpen();
// Rendered tunes destroyed so far, and how many of them on the audio
// thread while it mixed, which must be none: a tune's end joins its
// rendering thread and frees megabytes.
std::int64_t tunesReleased();
std::int64_t tunesReleasedWhileMixing();

// What the output tells the meter.
namespace meter {
void deviceOpened();  // with the device's lock held
void deviceClosed();  // with the device's lock held
void mixed(int frames);
// The music hook while no output mixes: silence, counted.
void countSilence(void*, std::uint8_t* stream, int length);
void tuneReleased();
// While one lives, this thread is mixing for the device.
class Mixing {
public:
    Mixing();
    ~Mixing();
    Mixing(const Mixing&) = delete;
    Mixing& operator=(const Mixing&) = delete;
};
}  // namespace meter

}  // namespace vinkora
