#pragma once

#include <atomic>
#include <cstdint>
#include <fluidsynth.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vinkora {

class Synthesizer;

// The device's format, 16-bit signed samples interleaved; what SDL's disk
// driver writes in tests and benchmarks.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;
inline constexpr int kOutputFrames = 1024;  // one buffer, 23 ms

// The one audio device of the run, shared by the players: effects on SDL
// mixer channels and the music, rendered by FluidSynth into the mixer's music
// hook. Opened at the first open of a player and closed when the last player
// holding it goes. The synthesizer reads its soundfont once, for the first
// tune, and every tune after that is only a new MIDI file player on it.
class AudioOutput {
public:
    // The open device, opened now if no player holds it. SDL chooses the
    // driver (SDL_AUDIODRIVER may name one). Throws a media error.
    static std::shared_ptr<AudioOutput> acquire();
    // Reads the soundfont into a synthesizer at once, on a thread of its
    // own, for the first tune to take: a window can be built meanwhile.
    // Nothing is thrown here; what failed is thrown by that tune's open.
    // Called, like acquire, from the players' thread.
    static void prepareSynthesizer();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The synthesizer with its soundfont: the prepared one at the first call,
    // or one made then. Throws a media error when no soundfont can be found
    // or read.
    fluid_synth_t* synthesizer();
    // Held while a tune's player is set up or taken down, so that the mixing
    // never renders a half-made one.
    std::unique_lock<std::mutex> lockMusic();
    // While muted, the music goes out as silence. The synthesizer still
    // runs, so that its reverberation dies away unheard and does not come
    // back with the next tune.
    void muteMusic(bool muted) { musicMuted_ = muted; }

private:
    AudioOutput();
    static std::shared_ptr<AudioOutput> open();
    static void mixMusic(void* output, std::uint8_t* stream, int length);

    std::mutex music_;
    std::atomic<bool> musicMuted_{true};
    std::unique_ptr<Synthesizer> synth_;
};

// Frames mixed since the device opened, 0 while it is closed: where the
// output stands, for tests and benchmarks.
std::int64_t mixedFrames();

// Where the General MIDI soundfont is looked for, the first one found taken.
// Tests may change the list before the first tune.
std::vector<std::string>& soundfontCandidates();

}  // namespace vinkora
