#pragma once

// Small test tunes and waves written as bytes, and SDL's disk audio driver
// capturing what the players send to the device.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// A 16-bit stereo wave at the device's rate whose every sample is `level`:
// a steady offset that the mean of the mix shows, over the music.
Bytes steadyWave(std::int16_t level, int ms);

void writeFile(const std::string& path, const Bytes& bytes);

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
};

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

inline constexpr std::int64_t framesOf(int ms) { return std::int64_t{ms} * 44100 / 1000; }
inline constexpr double msOf(std::int64_t frames) { return static_cast<double>(frames) * 1000.0 / 44100.0; }

// Below this a sample is silence: FluidSynth dithers its quiet output by a step or two.
inline constexpr int kSilence = 48;

// What SDL's disk driver wrote: 16-bit stereo frames at the device's rate,
// in the order they were mixed. Read it once the device is closed.
class Capture {
public:
    explicit Capture(const std::string& file);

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
    // Runs of at least `length` silent frames after the first sound: [begin, end).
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

// SDL's disk driver writing to a file of its own while this lives.
class DiskAudio {
public:
    DiskAudio() = default;
    const std::string& file() const { return file_; }
    Capture capture() const { return Capture(file_); }

private:
    TempFolder folder_;
    std::string file_ = folder_.path("output.raw");
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output_{"SDL_DISKAUDIOFILE", file_};
};

}  // namespace vinkora::testing
