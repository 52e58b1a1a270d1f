// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <fluidsynth.h>
#include <memory>
#include <thread>
#include <vector>

namespace vinkora {

class Synthesizer;

// One pass of a tune synthesized once into the device's format, and the
// sound that rings on after it: the notes released and the reverberation
// dying away, which a looping synthesizer would lay over the start of the
// next pass. Rendered on a thread of its own, far faster than it plays, so
// that playing can begin at once from the frames already there.
class RenderedTune {
public:
    // Renders `bytes`, a checked MIDI file of `passFrames` frames, on
    // `synth`, which is freed, soundfont and all, once the tail is done.
    RenderedTune(std::vector<std::uint8_t> bytes, std::int64_t passFrames, std::unique_ptr<Synthesizer> synth);
    ~RenderedTune();  // waits for the rendering to end
    RenderedTune(const RenderedTune&) = delete;
    RenderedTune& operator=(const RenderedTune&) = delete;

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::int64_t passFrames() const { return passFrames_; }
    std::int64_t tailFrames() const { return tailFrames_; }
    // Frames ready so far, the pass first, then its tail.
    std::int64_t ready() const { return ready_.load(std::memory_order_acquire); }
    // Frame `frame` of the pass and its tail, interleaved left and right;
    // only frames already ready are read.
    const std::int16_t* frame(std::int64_t frame) const { return samples_.get() + 2 * frame; }

    // The ringing after the pass, laid over the next one: one second is
    // where the soundfont's reverberation has died into the dither.
    static constexpr std::int64_t kTailFrames = 44100;

private:
    // Renders and publishes the pass up to frame `end`.
    void renderPass(fluid_synth_t* fs, std::int64_t end);
    // The rest of the pass and its tail, on the worker; `player` plays the tune on `synth`.
    void render(std::unique_ptr<Synthesizer> synth, fluid_player_t* player);

    const std::vector<std::uint8_t> bytes_;
    const std::int64_t passFrames_;
    const std::int64_t tailFrames_ = kTailFrames;
    std::unique_ptr<std::int16_t[]> samples_;  // written once, front to back, as rendered
    std::atomic<std::int64_t> ready_{0};
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

}  // namespace vinkora
