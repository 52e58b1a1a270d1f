// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/rendered_tune.h"

#include <algorithm>
#include <pthread.h>

#include "sound/audio_output.h"
#include "sound/output_meter.h"
#include "sound/synthesizer.h"

namespace vinkora {

namespace {

// Rendered in steps of this many frames, each one published as soon as done.
constexpr std::int64_t kStepFrames = 1024;
// Rendered before the worker starts, in well under a millisecond: the first
// buffers the device asks for are there even when a busy machine is slow to
// run the worker, so the tune's first notes are never late.
constexpr std::int64_t kFirstFrames = 2 * kStepFrames;
// The tail's end fades to nothing over this many frames, so that it stops
// without a step.
constexpr std::int64_t kTailFadeFrames = 441;

}  // namespace

RenderedTune::RenderedTune(std::vector<std::uint8_t> bytes, std::int64_t passFrames, std::unique_ptr<Synthesizer> synth)
    : bytes_(std::move(bytes)),
      passFrames_(std::max<std::int64_t>(passFrames, 1)),
      // Not zeroed: each page is first touched when its frames are rendered.
      samples_(new std::int16_t[static_cast<std::size_t>(2 * (passFrames_ + tailFrames_))])
{
    fluid_player_t* player = new_fluid_player(synth->get());
    if (player && fluid_player_add_mem(player, bytes_.data(), bytes_.size()) == FLUID_OK)
        fluid_player_play(player);
    renderPass(synth->get(), std::min(kFirstFrames, passFrames_));
    worker_ = std::thread([this, s = std::move(synth), player]() mutable { render(std::move(s), player); });
    pthread_setname_np(worker_.native_handle(), "vinkora-render");
}

RenderedTune::~RenderedTune()
{
    cancelled_ = true;
    worker_.join();
    meter::tuneReleased();
}

void RenderedTune::renderPass(fluid_synth_t* fs, std::int64_t end)
{
    for (std::int64_t at = ready(); at < end && !cancelled_; at = ready()) {
        const auto count = static_cast<int>(std::min(kStepFrames, end - at));
        std::int16_t* out = samples_.get() + 2 * at;
        fluid_synth_write_s16(fs, count, out, 0, kOutputChannels, out, 1, kOutputChannels);
        ready_.store(at + count, std::memory_order_release);
    }
}

void RenderedTune::render(std::unique_ptr<Synthesizer> synth, fluid_player_t* player)
{
    fluid_synth_t* const fs = synth->get();
    renderPass(fs, passFrames_);
    if (player) {
        fluid_player_stop(player);
        delete_fluid_player(player);
    }
    // The tune is over: its notes are let go as a player's end would, and
    // ring out.
    fluid_synth_all_notes_off(fs, -1);
    // The tail is faded before it is published, so it is rendered whole first.
    const std::int64_t end = passFrames_ + tailFrames_;
    for (std::int64_t at = passFrames_; at < end && !cancelled_;) {
        const auto count = static_cast<int>(std::min(kStepFrames, end - at));
        std::int16_t* out = samples_.get() + 2 * at;
        fluid_synth_write_s16(fs, count, out, 0, kOutputChannels, out, 1, kOutputChannels);
        at += count;
    }
    for (std::int64_t i = 0; i < kTailFadeFrames; ++i)
        for (int channel = 0; channel < kOutputChannels; ++channel) {
            std::int16_t& sample = samples_[static_cast<std::size_t>(2 * (end - 1 - i) + channel)];
            sample = static_cast<std::int16_t>(sample * i / kTailFadeFrames);
        }
    synth.reset();  // the soundfont is no longer needed
    if (!cancelled_)
        ready_.store(end, std::memory_order_release);
}

}  // namespace vinkora
