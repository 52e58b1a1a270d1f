#include "sound/media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <utility>

#include "sound/audio_output.h"
#include "sound/media_error.h"
#include "sound/midi_tune.h"
#include "sound/sound_file.h"

namespace vinkora {

class MediaPlayer::Media {
public:
    virtual ~Media() = default;  // silences it
    virtual void play() = 0;     // from the beginning
    virtual void stop() = 0;
    virtual bool playing() = 0;
    virtual MediaClock::duration length() const = 0;
};

namespace {

// MIDI music: a new FluidSynth file player on the one synthesizer for every
// pass, fed the tune from memory.
class Tune final : public MediaPlayer::Media {
public:
    Tune(AudioOutput& output, MidiTune tune)
        : output_(output), synth_(output.synthesizer()), tune_(std::move(tune))
    {
    }
    ~Tune() override { silence(); }
    Tune(const Tune&) = delete;
    Tune& operator=(const Tune&) = delete;

    void play() override
    {
        silence();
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
        const auto lock = output_.lockMusic();
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
        fluid_synth_all_sounds_off(synth_, -1);
        output_.muteMusic(true);  // and the reverberation with them
    }

    AudioOutput& output_;
    fluid_synth_t* synth_;
    MidiTune tune_;
    fluid_player_t* player_ = nullptr;
};

bool isWave(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Wave sound: decoded at open into the device's format, played on a mixer
// channel of its own.
class Wave final : public MediaPlayer::Media {
public:
    Wave(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        if (bytes.size() > INT_MAX)
            throw mediaError(name + ": the wave sound is too long");
        chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk_) {
            const std::string text = SDL_GetError();
            throw mediaError(text.empty() ? text : name + ": " + text);
        }
    }
    ~Wave() override
    {
        stop();
        Mix_FreeChunk(chunk_);
    }
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;

    void play() override
    {
        stop();
        channel_ = Mix_PlayChannel(-1, chunk_, 0);
    }
    void stop() override
    {
        if (playing())
            Mix_HaltChannel(channel_);
    }
    bool playing() override { return channel_ >= 0 && Mix_Playing(channel_) && Mix_GetChunk(channel_) == chunk_; }
    MediaClock::duration length() const override
    {
        constexpr long long bytesPerSecond = kOutputRate * kOutputChannels * sizeof(std::int16_t);
        return std::chrono::microseconds(chunk_->alen * 1'000'000LL / bytesPerSecond);
    }

private:
    Mix_Chunk* chunk_ = nullptr;
    int channel_ = -1;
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

MediaPlayer::~MediaPlayer() { close(); }

void MediaPlayer::setFileName(const std::string& name) { fileName_ = name; }

void MediaPlayer::open()
{
    close();
    const std::string extension = extensionOf(fileName_);
    if (extension != "mid" && extension != "wav")
        throw mediaError("Unknown sound file extension (." + extension + ")");
    // The file is read and checked before the device is asked for.
    std::vector<std::uint8_t> bytes = readSoundFile(fileName_);
    std::optional<MidiTune> tune;
    if (extension == "mid")
        tune = readMidiTune(fileName_, std::move(bytes));
    else if (!isWave(bytes))
        throw mediaError(fileName_ + ": not a wave sound (no RIFF WAVE header)");
    if (!output_)
        output_ = AudioOutput::acquire();
    if (tune)
        media_ = std::make_unique<Tune>(*output_, std::move(*tune));
    else
        media_ = std::make_unique<Wave>(fileName_, bytes);
}

void MediaPlayer::play()
{
    if (!media_)
        return;
    media_->play();
    startedAt_ = MediaClock::now();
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
