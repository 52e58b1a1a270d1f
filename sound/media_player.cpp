// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <utility>

#include "sound/audio_output.h"
#include "sound/media_error.h"
#include "sound/midi_tune.h"
#include "sound/rendered_tune.h"
#include "sound/sound_file.h"
#include "sound/wave_decoding.h"

namespace vinkora {

class MediaPlayer::Media {
public:
    virtual ~Media() = default;  // silences it
    virtual void play() = 0;     // from the beginning
    virtual void stop() = 0;
    virtual bool playing() = 0;
    virtual MediaClock::duration length() const = 0;
    // How far into its pass a play found it: a pass that was already
    // sounding goes on from there.
    virtual MediaClock::duration position() { return {}; }
    // Takes over what `last`, the player's media before this, still sounds.
    virtual void takeOver(Media& last) { (void)last; }
};

namespace {

// MIDI music synthesized once and looped from memory: the output plays the
// rendering, and a next pass follows the last one's end at once.
class RenderedLoop final : public MediaPlayer::Media {
public:
    RenderedLoop(AudioOutput& output, std::shared_ptr<const RenderedTune> rendered, MediaClock::duration length)
        : output_(output), rendered_(std::move(rendered)), length_(length)
    {}
    ~RenderedLoop() override { output_.stopMusic(owner_, true); }
    RenderedLoop(const RenderedLoop&) = delete;
    RenderedLoop& operator=(const RenderedLoop&) = delete;

    void play() override
    {
        try {
            output_.playMusic(rendered_, owner_);
        } catch (const MediaError&) {
            // a failure to start is not reported
        }
    }
    void stop() override { output_.stopMusic(owner_, true); }
    bool playing() override { return output_.musicPlaying(owner_); }
    MediaClock::duration length() const override { return length_; }
    MediaClock::duration position() override
    {
        return std::chrono::microseconds(output_.musicPosition(owner_) * 1'000'000 / kOutputRate);
    }
    // The same tune reopened after its pass ended: its next pass, already
    // sounding, is this one's to keep.
    void takeOver(Media& last) override
    {
        auto* loop = dynamic_cast<RenderedLoop*>(&last);
        if (loop && loop->rendered_ == rendered_)
            std::swap(owner_, loop->owner_);
    }

private:
    static std::uint64_t nextOwner()
    {
        static std::atomic<std::uint64_t> owners{0};
        return ++owners;
    }

    AudioOutput& output_;
    std::shared_ptr<const RenderedTune> rendered_;
    MediaClock::duration length_;
    std::uint64_t owner_ = nextOwner();
};

// MIDI music too long to keep: a new FluidSynth file player on the one
// synthesizer for every pass, fed the tune from memory.
class StreamedTune final : public MediaPlayer::Media {
public:
    StreamedTune(AudioOutput& output, MidiTune tune)
        : output_(output), synth_(output.synthesizer()), tune_(std::move(tune))
    {}
    ~StreamedTune() override { silence(); }
    StreamedTune(const StreamedTune&) = delete;
    StreamedTune& operator=(const StreamedTune&) = delete;

    void play() override
    {
        silence();
        std::unique_lock<std::mutex> device;
        try {
            device = output_.startSound();
        } catch (const MediaError&) {
            return;
        }
        const auto lock = output_.lockMusic();
        player_ = new_fluid_player(synth_);
        if (player_ && fluid_player_add_mem(player_, tune_.bytes.data(), tune_.bytes.size()) == FLUID_OK)
            fluid_player_play(player_);
        output_.muteMusic(false);
    }
    void stop() override { silence(); }
    bool playing() override
    {
        if (!player_)
            return false;
        // FluidSynth's own player goes on for seconds after the last event,
        // waiting for the notes to die away: the tune ends at its last event.
        if (fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING &&
            fluid_player_get_current_tick(player_) < tune_.ticks)
            return true;
        silence();
        return false;
    }
    MediaClock::duration length() const override { return tune_.length; }

private:
    void silence()
    {
        if (!player_)
            return;
        {
            const auto lock = output_.lockMusic();
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
            fluid_synth_all_sounds_off(synth_, -1);
        }
        output_.muteMusic(true);  // and the reverberation with them
    }

    AudioOutput& output_;
    fluid_synth_t* synth_;
    MidiTune tune_;
    fluid_player_t* player_ = nullptr;
};

// Wave sound: decoded at open into the device's format, played on a mixer
// channel of its own.
class Wave final : public MediaPlayer::Media {
public:
    Wave(AudioOutput& output, std::vector<std::uint8_t> samples) : output_(output), samples_(std::move(samples))
    {
        chunk_.abuf = samples_.data();
        chunk_.alen = static_cast<Uint32>(samples_.size());
        chunk_.volume = MIX_MAX_VOLUME;
    }
    ~Wave() override { stop(); }  // the samples are ours, not the mixer's
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;

    void play() override
    {
        try {
            const auto device = output_.startSound();
            if (playingNow())
                Mix_HaltChannel(channel_);
            channel_ = Mix_PlayChannel(-1, &chunk_, 0);
            session_ = output_.session();
        } catch (const MediaError&) {
            // a failure to start is not reported
        }
    }
    void stop() override
    {
        const auto device = output_.lockDevice();
        if (playingNow())
            Mix_HaltChannel(channel_);
    }
    bool playing() override
    {
        const auto device = output_.lockDevice();
        return playingNow();
    }
    MediaClock::duration length() const override
    {
        constexpr long long bytesPerSecond = sizeof(std::int16_t) * kOutputRate * kOutputChannels;
        return std::chrono::microseconds(chunk_.alen * 1'000'000LL / bytesPerSecond);
    }

private:
    // With the device's lock held. Its channels are gone once it has closed.
    bool playingNow()
    {
        return channel_ >= 0 && session_ == output_.session() && Mix_Playing(channel_) &&
               Mix_GetChunk(channel_) == &chunk_;
    }

    AudioOutput& output_;
    std::vector<std::uint8_t> samples_;
    Mix_Chunk chunk_{};
    int channel_ = -1;
    std::uint64_t session_ = 0;
};

std::string extensionOf(const std::string& name)
{
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos)
        return "";
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer()
{
    close();
}

void MediaPlayer::setFileName(const std::string& name)
{
    fileName_ = name;
}

void MediaPlayer::open()
{
    // A file that plays is closed first, which silences it. A tune whose
    // pass is over already sounds its next pass: that is kept for the new
    // open to take over, and cut off if the open fails.
    std::unique_ptr<Media> last = std::move(media_);
    startedAt_.reset();
    if (last && last->playing())
        last.reset();
    try {
        openNew();
    } catch (...) {
        if (last)
            last->stop();
        throw;
    }
    if (last)
        media_->takeOver(*last);
}

void MediaPlayer::openNew()
{
    const std::string extension = extensionOf(fileName_);
    if (extension != "mid" && extension != "wav")
        throw mediaError("Unknown sound file extension (." + extension + ")");
    // The file is read and checked before the device is asked for.
    std::vector<std::uint8_t> bytes =
        readSoundFile(fileName_, extension == "mid" ? kMaxTuneFileBytes : kMaxWaveFileBytes);
    std::optional<MidiTune> tune;
    std::vector<std::uint8_t> samples;
    // A wave is decoded before the device is woken, so that the first effect
    // after a rest can reach the device's first buffer.
    if (extension == "mid")
        tune = readMidiTune(fileName_, std::move(bytes));
    else
        samples = DecodeWave(fileName_, bytes);
    if (output_)
        output_->wake();
    else
        output_ = AudioOutput::acquire();
    if (!tune) {
        media_ = std::make_unique<Wave>(*output_, std::move(samples));
    } else if (auto rendered = output_->rendering(*tune)) {
        media_ = std::make_unique<RenderedLoop>(*output_, std::move(rendered), tune->length);
    } else {
        media_ = std::make_unique<StreamedTune>(*output_, std::move(*tune));
    }
}

void MediaPlayer::play()
{
    if (!media_)
        return;
    media_->play();
    startedAt_ = MediaClock::now() - media_->position();
}

void MediaPlayer::stop()
{
    if (media_)
        media_->stop();
    startedAt_.reset();
}

MediaMode MediaPlayer::mode()
{
    if (!media_)
        return MediaMode::NotOpen;
    return media_->playing() ? MediaMode::Playing : MediaMode::Stopped;
}

std::optional<MediaClock::time_point> MediaPlayer::playsUntil() const
{
    if (!media_ || !startedAt_)
        return std::nullopt;
    return *startedAt_ + media_->length();
}

void MediaPlayer::close()
{
    media_.reset();
    startedAt_.reset();
}

}  // namespace vinkora
