// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <pthread.h>

#include "sound/media_error.h"
#include "sound/midi_tune.h"
#include "sound/output_meter.h"
#include "sound/rendered_tune.h"

namespace vinkora {

namespace {

using Clock = std::chrono::steady_clock;

// The output whose device is open, for the mixer's channel notices.
std::atomic<AudioOutput*> listening{nullptr};

std::int16_t clamped(std::int32_t sample)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(sample, INT16_MIN, INT16_MAX));
}

}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::acquire()
{
    static std::weak_ptr<AudioOutput> current;
    if (auto output = current.lock())
        return output;
    std::shared_ptr<AudioOutput> output(new AudioOutput);
    output->wake();
    current = output;
    return output;
}

AudioOutput::AudioOutput()
{
    watcher_ = std::thread([this] { watch(); });
    pthread_setname_np(watcher_.native_handle(), "vinkora-sound");
}

AudioOutput::~AudioOutput()
{
    {
        const std::lock_guard lock(watch_);
        quitting_ = true;
    }
    poked_.notify_all();
    watcher_.join();
    const auto device = lockDevice();
    if (open_)
        closeDevice();
}

std::unique_lock<std::mutex> AudioOutput::lockDevice(bool open)
{
    auto device = lockDevice();
    if (open && !open_)
        openDevice();
    return device;
}

std::unique_lock<std::mutex> AudioOutput::startSound()
{
    auto device = lockDevice(true);
    heard();
    return device;
}

void AudioOutput::openDevice()
{
    // SDL would catch SIGINT and SIGTERM for an event loop that the game
    // does not have: the game could then no longer be ended by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw machineError(SDL_GetError());
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kOutputFrames, nullptr, 0) != 0) {
        const MediaError error = machineError(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw error;
    }
    meter::deviceOpened();
    listening = this;
    Mix_ChannelFinished(&AudioOutput::channelFinished);
    Mix_HookMusic(&AudioOutput::mixMusic, this);
    open_ = true;
    ++session_;
    heard();  // a rest begins now, unless a sound is started
}

void AudioOutput::closeDevice()
{
    // Until it has closed the device takes a buffer or two more: they are
    // silence, and counted, without this output, which may be gone by the
    // time the device opens again.
    Mix_HookMusic(&meter::countSilence, nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    meter::deviceClosed();
    listening = nullptr;
    open_ = false;
    ++session_;
}

bool AudioOutput::sounding()
{
    if (Mix_Playing(-1) > 0)
        return true;
    const std::lock_guard lock(music_);
    return musicSounding();
}

bool AudioOutput::musicSounding()
{
    return phase_ != Phase::Silent || fadeLeft_ > 0 || (synth_ && !musicMuted_);
}

void AudioOutput::heard()
{
    {
        const std::lock_guard lock(watch_);
        heardAt_ = Clock::now();
        ++pokes_;
    }
    poked_.notify_one();
}

void AudioOutput::poke()
{
    {
        const std::lock_guard lock(watch_);
        ++pokes_;
    }
    poked_.notify_one();
}

void AudioOutput::channelFinished(int)
{
    if (AudioOutput* output = listening.load())
        output->heard();
}

AudioOutput::Tunes AudioOutput::unheld()
{
    Tunes out;
    const auto played = [this](const std::shared_ptr<const RenderedTune>& tune) {
        return tune.get() == voice_.tune || tune.get() == fading_.tune;
    };
    const auto kept = std::partition(held_.begin(), held_.end(), played);
    std::move(kept, held_.end(), std::back_inserter(out));
    held_.erase(kept, held_.end());
    return out;
}

// Closes the device once nothing has been heard for kLinger, and frees the
// tunes that the mixing has let go. It sleeps on its condition while the
// device is closed or something sounds: the ends of sounds poke it, and so
// does a voice let go. A poke never puts the closing off; only heard() does.
void AudioOutput::watch()
{
    std::unique_lock lock(watch_);
    while (!quitting_) {
        const std::uint64_t seen = pokes_;
        const auto pokedSince = [&] { return quitting_ || pokes_ != seen; };
        lock.unlock();
        {
            Tunes unplayed;  // freed here, with no lock held
            {
                const auto music = lockMusic();
                unplayed = unheld();
            }
        }
        bool quiet = false;
        {
            const auto device = lockDevice();
            quiet = open_ && !sounding();
        }
        lock.lock();
        if (!quiet) {
            poked_.wait(lock, pokedSince);
            continue;
        }
        if (poked_.wait_until(lock, heardAt_ + kLinger, pokedSince))
            continue;
        lock.unlock();
        {
            const auto device = lockDevice();
            bool rested = false;
            {
                const std::lock_guard watch(watch_);
                rested = pokes_ == seen && Clock::now() >= heardAt_ + kLinger;
            }
            if (open_ && rested && !sounding())
                closeDevice();
        }
        lock.lock();
    }
}

fluid_synth_t* AudioOutput::synthesizer()
{
    if (!synth_) {
        std::unique_ptr<Synthesizer> synth = std::make_unique<Synthesizer>();
        const auto lock = lockMusic();
        synth_ = std::move(synth);
    }
    return synth_->get();
}

void AudioOutput::muteMusic(bool muted)
{
    musicMuted_ = muted;
    if (muted)
        heard();  // silent from now
}

std::shared_ptr<const RenderedTune> AudioOutput::rendering(const MidiTune& tune)
{
    const std::int64_t frames = tune.length.count() * kOutputRate / 1'000'000;
    if (frames > kLongestRenderedFrames)
        return nullptr;
    if (rendered_ && rendered_->bytes() == tune.bytes)
        return rendered_;
    auto rendered = std::make_shared<const RenderedTune>(tune.bytes, frames, std::make_unique<Synthesizer>());
    rendered_ = rendered;
    return rendered;
}

void AudioOutput::playMusic(std::shared_ptr<const RenderedTune> tune, std::uint64_t owner)
{
    Tunes unplayed;  // freed last, with no lock held
    const auto device = startSound();
    const auto lock = lockMusic();
    owner_ = owner;
    if (phase_ == Phase::NextPass && voice_.tune == tune.get()) {
        phase_ = Phase::Playing;
        return;
    }
    if (phase_ != Phase::Silent)
        fadeOut();
    if (std::none_of(held_.begin(), held_.end(), [&](const auto& kept) { return kept == tune; }))
        held_.push_back(tune);
    voice_ = Voice{tune.get()};
    phase_ = Phase::Playing;
    unplayed = unheld();
}

void AudioOutput::stopMusic(std::uint64_t owner, bool evenTheNextPass)
{
    const auto lock = lockMusic();
    if (owner_ != owner)
        return;
    if (phase_ == Phase::Playing || (phase_ == Phase::NextPass && evenTheNextPass))
        fadeOut();
}

bool AudioOutput::musicPlaying(std::uint64_t owner)
{
    const auto lock = lockMusic();
    return owner_ == owner && phase_ == Phase::Playing;
}

std::int64_t AudioOutput::musicPosition(std::uint64_t owner)
{
    const auto lock = lockMusic();
    return owner_ == owner && phase_ == Phase::Playing ? voice_.at : 0;
}

void AudioOutput::fadeOut()
{
    fading_ = voice_;
    fadeLeft_ = kFadeFrames;
    voice_ = Voice{};
    phase_ = Phase::Silent;
}

void AudioOutput::mixRendered(std::int16_t* out, int frames)
{
    if (phase_ == Phase::Silent && fadeLeft_ == 0)
        return;
    // What is ready is read once: it only grows.
    const auto readyOf = [](const Voice& voice) { return voice.tune ? voice.tune->ready() : 0; };
    const std::int64_t voiceReady = readyOf(voice_);
    std::int64_t fadingReady = readyOf(fading_);
    // One frame of `voice`, with the tail of the pass before it under it;
    // false when it is not rendered yet.
    const auto sampleOf = [](const Voice& voice, std::int64_t ready, std::int32_t& left, std::int32_t& right) {
        const RenderedTune& tune = *voice.tune;
        if (voice.at >= ready)
            return false;
        const std::int16_t* frame = tune.frame(voice.at);
        left = frame[0];
        right = frame[1];
        if (voice.overTail && voice.at < tune.tailFrames() && ready >= tune.passFrames() + tune.tailFrames()) {
            const std::int16_t* tail = tune.frame(tune.passFrames() + voice.at);
            left += tail[0];
            right += tail[1];
        }
        return true;
    };
    // Moves `voice` a frame on; true where a pass ends.
    const auto step = [](Voice& voice) {
        if (++voice.at < voice.tune->passFrames())
            return false;
        voice.at = 0;
        voice.overTail = true;
        return true;
    };
    // Frames from `at` on that the voice plays alone, with no pass end, no
    // fade and no step in the tail under it: added in one plain loop, the
    // way most of every buffer goes.
    const auto steadyRun = [&](std::int64_t from) -> std::int64_t {
        if (fadeLeft_ > 0 || phase_ == Phase::Silent || voice_.at >= voiceReady)
            return 0;
        const RenderedTune& tune = *voice_.tune;
        std::int64_t run =
            std::min<std::int64_t>({frames - from, voiceReady - voice_.at, tune.passFrames() - 1 - voice_.at});
        if (phase_ == Phase::NextPass)
            run = std::min(run, nextPassLeft_ - 1);
        if (voice_.overTail && voice_.at < tune.tailFrames())
            run = std::min(run, tune.tailFrames() - voice_.at);
        return std::max<std::int64_t>(run, 0);
    };
    for (std::int64_t i = 0; i < frames;) {
        if (const std::int64_t run = steadyRun(i); run > 0) {
            const RenderedTune& tune = *voice_.tune;
            std::int16_t* to = out + 2 * i;
            const std::int16_t* from = tune.frame(voice_.at);
            const bool tail =
                voice_.overTail && voice_.at < tune.tailFrames() && voiceReady >= tune.passFrames() + tune.tailFrames();
            if (tail) {
                const std::int16_t* under = tune.frame(tune.passFrames() + voice_.at);
                for (std::int64_t k = 0; k < 2 * run; ++k)
                    to[k] = clamped(std::int32_t{to[k]} + from[k] + under[k]);
            } else {
                for (std::int64_t k = 0; k < 2 * run; ++k)
                    to[k] = clamped(std::int32_t{to[k]} + from[k]);
            }
            voice_.at += run;
            if (phase_ == Phase::NextPass)
                nextPassLeft_ -= run;
            i += run;
            continue;
        }
        std::int32_t left = out[2 * i];
        std::int32_t right = out[2 * i + 1];
        std::int32_t l = 0;
        std::int32_t r = 0;
        if (fadeLeft_ > 0) {
            if (sampleOf(fading_, fadingReady, l, r)) {
                left += static_cast<std::int32_t>(l * fadeLeft_ / kFadeFrames);
                right += static_cast<std::int32_t>(r * fadeLeft_ / kFadeFrames);
                step(fading_);
            }
            if (--fadeLeft_ == 0)
                fading_ = Voice{};  // the watcher lets its tune go
        }
        if (phase_ != Phase::Silent && sampleOf(voice_, voiceReady, l, r)) {
            left += l;
            right += r;
            if (step(voice_) && phase_ == Phase::Playing) {
                phase_ = Phase::NextPass;
                nextPassLeft_ = kNextPassFrames;
            }
            if (phase_ == Phase::NextPass && --nextPassLeft_ <= 0) {
                fadeOut();
                fadingReady = voiceReady;
            }
        }
        out[2 * i] = clamped(left);
        out[2 * i + 1] = clamped(right);
        ++i;
    }
}

void AudioOutput::mixMusic(void* output, std::uint8_t* stream, int length)
{
    const meter::Mixing mixing;
    auto& self = *static_cast<AudioOutput*>(output);
    const int frames = length / (kOutputChannels * static_cast<int>(sizeof(std::int16_t)));
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    bool quietNow = false;
    bool letGo = false;
    {
        const std::lock_guard lock(self.music_);
        // The mixer hands over silence; only the streamed music's
        // synthesizer writes over it.
        if (self.synth_) {
            fluid_synth_write_s16(self.synth_->get(), frames, out, 0, kOutputChannels, out, 1, kOutputChannels);
            if (self.musicMuted_)
                std::fill_n(stream, length, std::uint8_t{0});
        }
        const bool fading = self.fadeLeft_ > 0;
        self.mixRendered(out, frames);
        letGo = fading && self.fadeLeft_ == 0;
        const bool sounding = self.musicSounding();
        quietNow = self.wasSounding_ && !sounding;
        self.wasSounding_ = sounding;
        // Counted under the lock: a stop that took it after this mixing
        // finds these frames counted, and its fade in the frames after.
        meter::mixed(frames);
    }
    if (quietNow)
        self.heard();
    else if (letGo)
        self.poke();
}

}  // namespace vinkora
