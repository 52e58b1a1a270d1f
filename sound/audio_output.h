// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fluidsynth.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/synthesizer.h"

namespace vinkora {

class RenderedTune;
struct MidiTune;

// The device's format, 16-bit signed samples interleaved; what SDL's disk
// driver writes in tests and benchmarks.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;
inline constexpr int kOutputFrames = 1024;  // one buffer, 23 ms

// The sound output of the run, shared by the players: effects on SDL mixer
// channels and the music in the mixer's music hook, on one SDL audio device.
//
// A tune is synthesized once and looped from memory (RenderedTune); only one
// too long to keep streams from a synthesizer as it plays.
//
// The device is open only while something is heard, and for kLinger after:
// SDL's audio thread wakes for every buffer while its device is open, paused
// or not, so a game at rest with its device open would never let the
// machine sleep. Starting a sound opens it, under the same lock that keeps
// it from closing. The linger counts from the last start or end of a sound,
// or the opening: a stop of a silent tune, or any other call, puts nothing off.
//
// Threads, and what each touches:
// - the players' thread (the game's main thread): every call below; it alone
//   opens the device, makes and replaces tunes, and may block.
// - SDL's audio thread: mixMusic and channelFinished. It reads the voices
//   and the frames a tune has ready, and only tells the watcher; it never
//   opens, closes, joins or frees: the voices point at tunes that `held_`
//   owns, and the watcher (or the players' next play) lets them go.
// - the watcher ("vinkora-sound"): closes the device kLinger after the last
//   sound was heard, and releases the tunes no voice plays.
// - a tune's render worker ("vinkora-render"): writes that tune's samples,
//   published by RenderedTune::ready().
// - not a thread but a process: where the address space is limited, the
//   players' thread forks a child that only tries to read the soundfont
//   and exits (Synthesizer); it shares nothing with the game once forked.
// Locks, taken only in this order: device_, then SDL's audio lock (the mixer
// calls), then music_, then watch_. None is held while a tune is freed.
class AudioOutput {
public:
    // The output, made now if no player holds it, with its device open. SDL
    // chooses the driver (SDL_AUDIODRIVER may name one). Throws a media error.
    static std::shared_ptr<AudioOutput> acquire();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the device if it sleeps: the rest that follows, if nothing is
    // started, is counted from then. An open device is left as it is.
    // Throws a media error when it cannot be opened.
    void wake() { (void)lockDevice(true); }
    // Held while a sound is started: the device opened if it slept, and not
    // closed while the lock is held. The sound is heard from now. Throws a
    // media error when the device cannot be opened.
    std::unique_lock<std::mutex> startSound();
    // Held while the players ask the mixer's channels: the device is not
    // closed meanwhile. `session()` changes whenever it opens or closes.
    std::unique_lock<std::mutex> lockDevice() { return std::unique_lock(device_); }
    std::uint64_t session() const { return session_; }

    // The rendering of `tune`: the one made before if the bytes are the
    // same, or one begun now. Empty when the tune is too long to keep in
    // memory. Throws a media error when no soundfont can be had.
    std::shared_ptr<const RenderedTune> rendering(const MidiTune& tune);

    // The rendered music, for one tune player at a time, which names itself
    // by `owner`. Play starts the tune from its beginning, unless its last
    // pass has just ended and the next one is already sounding (see below):
    // then that pass goes on. It starts a sound: the device is opened if it
    // slept, and a media error thrown when it cannot be. Stop fades the tune
    // out within milliseconds; `evenTheNextPass` also ends a next pass that
    // was never asked for.
    void playMusic(std::shared_ptr<const RenderedTune> tune, std::uint64_t owner);
    void stopMusic(std::uint64_t owner, bool evenTheNextPass);
    bool musicPlaying(std::uint64_t owner);
    // Frames into its pass of the tune that `owner` plays, or 0.
    std::int64_t musicPosition(std::uint64_t owner);

    // The streamed music: the synthesizer with its soundfont, made at the
    // first call. Throws a media error when no soundfont can be found or read.
    fluid_synth_t* synthesizer();
    // Held while a streamed tune's player is set up or taken down, so that
    // the mixing never renders a half-made one; after startSound() when it
    // starts the tune.
    std::unique_lock<std::mutex> lockMusic() { return std::unique_lock(music_); }
    // While muted, the streamed music goes out as silence. The synthesizer
    // still runs, so that its reverberation dies away unheard and does not
    // come back with the next tune. Unmuted with music_ held, after
    // startSound().
    void muteMusic(bool muted);

    // When a pass ends, the next one follows in the same frame, so that the
    // loop has no gap and no step, and plays on for this long; the game's
    // reopening of the tune keeps it, and a failed reopen cuts it off.
    // Unasked for, it fades out. The game reopens within a tick of the
    // tune's end as its clock foresees it, and a device's clock may run
    // ahead of the machine's (SDL's disk driver by a few tenths of a per
    // cent). Two seconds cover 1 % of the longest tune kept in memory.
    static constexpr std::int64_t kNextPassFrames = std::int64_t{2} * kOutputRate;
    // What a stop or a cut fades over: short enough to be heard as at once,
    // long enough not to click.
    static constexpr std::int64_t kFadeFrames = 220;
    // The longest tune kept in memory, in frames: 3 minutes, 32 MB. Our tune
    // is 48 s (8.5 MB); any tune a card game loops is far shorter than 3
    // minutes, and more would let a replaced tune file grow the game to
    // several times its size, for the saving of a synthesizer's 15 ms of CPU
    // a second. Longer tunes are synthesized as they play.
    static constexpr std::int64_t kLongestRenderedFrames = std::int64_t{3} * 60 * kOutputRate;
    // How long the device stays open after the last sound: a pair's effect
    // and the win's after it, or a pass's end and the next, find it open.
    static constexpr std::chrono::milliseconds kLinger{1500};

private:
    using Tunes = std::vector<std::shared_ptr<const RenderedTune>>;
    AudioOutput();
    static void mixMusic(void* output, std::uint8_t* stream, int length);
    static void channelFinished(int channel);
    std::unique_lock<std::mutex> lockDevice(bool open);
    void openDevice();     // with device_ held
    void closeDevice();    // with device_ held
    bool sounding();       // with device_ held
    bool musicSounding();  // with music_ held
    // Something is heard from now, or stopped being heard now: the rest is
    // counted from here.
    void heard();
    // The watcher has something to look at: a sound's end, a voice let go.
    void poke();
    void watch();  // the closing thread
    // The tunes that no voice plays, taken out of `held_` with music_ held,
    // to be freed once it is not.
    Tunes unheld();

    struct Voice {
        const RenderedTune* tune = nullptr;  // one of held_
        std::int64_t at = 0;                 // frame in the pass
        bool overTail = false;               // the last pass's tail sounds under it
    };
    enum class Phase { Silent, Playing, NextPass };
    void mixRendered(std::int16_t* out, int frames);
    void fadeOut();  // with music_ held

    std::mutex device_;
    bool open_ = false;
    std::atomic<std::uint64_t> session_{0};

    std::mutex music_;
    std::atomic<bool> musicMuted_{true};
    std::unique_ptr<Synthesizer> synth_;
    std::shared_ptr<const RenderedTune> rendered_;  // the players' thread's alone
    Tunes held_;  // what the voices may play; changed by the players' thread and the watcher
    Voice voice_;
    Phase phase_ = Phase::Silent;
    std::uint64_t owner_ = 0;
    std::int64_t nextPassLeft_ = 0;
    Voice fading_;
    std::int64_t fadeLeft_ = 0;
    bool wasSounding_ = false;

    std::mutex watch_;
    std::condition_variable poked_;
    std::uint64_t pokes_ = 0;
    std::chrono::steady_clock::time_point heardAt_;
    bool quitting_ = false;
    std::thread watcher_;
};

}  // namespace vinkora
