// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small test tunes and waves written as bytes, and SDL's disk audio driver
// capturing what the players send to the device.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace vinkora::testing {

using Bytes = std::vector<std::uint8_t>;

// A note of a test tune. The tunes run at one tick a millisecond.
struct Note {
    int startMs;
    int endMs;
    int key;
    int velocity;
};

// A format 0 tune on a drawbar organ, whose notes hold steady while held,
// ending with its last note.
Bytes midiTune(const std::vector<Note>& notes);
// The tune of most tests: a loud note, a soft one, a loud one, 1.2 s in all.
Bytes testTune();
inline constexpr int kTestTuneMs = 1200;

struct WaveFormat {
    std::uint32_t rate;
    std::uint32_t bits;  // 8 or 16
    std::uint32_t channels;
};

// A PCM wave of `frames` frames whose every sample is `level` (in 16-bit
// steps: an 8-bit wave keeps its top byte).
Bytes pcmWave(const WaveFormat& format, std::uint32_t frames, std::int16_t level);

// A 16-bit stereo wave at the device's rate whose every sample is `level`:
// a steady offset that the mean of the mix shows, over the music.
Bytes steadyWave(std::int16_t level, int ms);

void writeFile(const std::string& path, const Bytes& bytes);

// Polls every millisecond until `done` or the time is up; false if it timed out.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3));

// Sets an environment variable while it lives, restoring the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline constexpr std::int64_t framesOf(int ms)
{
    return std::int64_t{ms} * 44100 / 1000;
}
inline constexpr double msOf(std::int64_t frames)
{
    return static_cast<double>(frames) * 1000.0 / 44100.0;
}

// Below this a sample is silence: FluidSynth dithers its quiet output by a step or two.
inline constexpr int kSilence = 48;

// What SDL's disk driver wrote: 16-bit stereo frames at the device's rate,
// in the order they were mixed. Read it once the device is closed.
class Capture {
public:
    // The file's samples, or only its first `bytes` where that is given.
    explicit Capture(const std::string& file, std::optional<std::int64_t> bytes = std::nullopt);
    explicit Capture(std::vector<std::int16_t> samples) : samples_(std::move(samples)) {}

    // Left and right interleaved.
    const std::vector<std::int16_t>& samples() const { return samples_; }

    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size() / 2); }
    // Over the frames [from, to), both channels.
    int peak(std::int64_t from, std::int64_t to) const;
    double mean(std::int64_t from, std::int64_t to) const;
    double spread(std::int64_t from, std::int64_t to) const;  // around the mean
    // Loudness of the music: the spread over the 10 ms from `frame`.
    double levelAt(std::int64_t frame) const { return spread(frame, frame + framesOf(10)); }
    // The first frame at or after `from` that is not silent.
    std::optional<std::int64_t> firstSound(std::int64_t from) const;
    // The first frame at or after `from` where `length` silent frames begin.
    std::optional<std::int64_t> firstSilence(std::int64_t from, std::int64_t length) const;
    // The frame after the last one that is not silent, or 0.
    std::int64_t soundEnd() const;
    // Gaps: runs of at least `length` silent frames with sound before and
    // after them, [begin, end). The silence after the last sound is where a
    // stop faded out and the device had not closed yet, not a gap.
    std::vector<std::pair<std::int64_t, std::int64_t>> silences(std::int64_t length) const;

private:
    bool silent(std::int64_t frame) const;
    std::vector<std::int16_t> samples_;
};

// The soundfonts the synthesizer looks for, replaced while this lives.
class Soundfonts {
public:
    explicit Soundfonts(std::vector<std::string> paths);
    ~Soundfonts();
    Soundfonts(const Soundfonts&) = delete;
    Soundfonts& operator=(const Soundfonts&) = delete;

private:
    std::vector<std::string> saved_;
};

// A sound card that never stops, for captures that span the device's
// sleep: SDL's disk driver writes into the FIFO `fifo`, and a thread of this
// relays what it writes to `file`. While the device is closed the file grows
// with silence at the device's rate, as a sound card's output would, so that
// the file's frames stand where mixedFrames() counts them.
class SoundCard {
public:
    SoundCard(std::string fifo, std::string file);
    ~SoundCard();
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;
    const std::string& fifo() const { return fifo_; }
    // Waits until what the device wrote before it closed is in the file.
    void drain() const;
    // How much of the file the device had written when it last closed: the
    // silence after that only keeps time, should it open again.
    std::int64_t bytesAtClose() const { return bytesAtClose_; }
    // Where in the file each opening of the device wrote, and how much.
    struct Connection {
        std::int64_t start = 0;
        std::int64_t bytes = 0;
    };
    std::vector<Connection> connections() const;

private:
    void relay();

    std::string fifo_;
    std::string file_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> written_{false};  // the device has written, and has closed since
    std::atomic<bool> closed_{false};
    std::atomic<std::int64_t> bytesAtClose_{0};
    mutable std::mutex connectionsLock_;
    std::vector<Connection> connections_;
    std::thread thread_;
};

// SDL's disk driver writing to a sound card of its own while this lives.
class DiskAudio {
public:
    // The capture's first frame is where mixedFrames() counts 0. Made while
    // no sound output exists.
    DiskAudio();
    const std::string& file() const { return file_; }
    // What was played so far. Once the device has closed, each opening's
    // mixed frames stand where mixedFrames() counted them, and the capture
    // ends where the last one closed.
    Capture capture() const;

private:
    TempFolder folder_;
    std::string file_ = folder_.path("output.raw");
    SoundCard card_{folder_.path("output.fifo"), file_};
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output_{"SDL_DISKAUDIOFILE", card_.fifo()};
};

}  // namespace vinkora::testing
