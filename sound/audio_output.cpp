#include "sound/audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <dlfcn.h>
#include <future>
#include <system_error>
#include <sys/stat.h>

#include "sound/media_error.h"

namespace vinkora {

namespace {

std::atomic<std::int64_t> framesMixed{0};

bool isSoundfont(const std::string& path)
{
    // A regular file first: the check below reads it.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && fluid_is_soundfont(path.c_str());
}

std::string findSoundfont()
{
    std::string tried;
    for (const std::string& path : soundfontCandidates()) {
        if (isSoundfont(path))
            return path;
        tried += (tried.empty() ? "" : ", ") + path;
    }
    throw mediaError("No General MIDI soundfont found for the music (looked for " + tried + ")");
}

// FluidSynth reads a soundfont's samples with an OpenMP team as wide as the
// machine, whose threads spin on every core for a while and then stay for
// the whole run. One thread reads our 6 MB soundfont sooner (37 ms against
// 55 ms on 15 cores) and the window is not kept waiting by the spinning.
// The setting is the calling thread's; the runtime is looked up where
// FluidSynth linked it, and a FluidSynth without OpenMP has none.
void readSamplesOnThisThread()
{
    using SetNumThreads = void (*)(int);
    if (const auto set = reinterpret_cast<SetNumThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        set(1);
}

}  // namespace

std::vector<std::string>& soundfontCandidates()
{
    // Debian's timgm6mb-soundfont first, whatever the system's default: the
    // tune is balanced for it, and it is 6 MB where FluidR3 (which a machine
    // may well make the default) holds 148 MB in memory for the whole run.
    // Then the system's default and the usual places elsewhere.
    static std::vector<std::string> candidates = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
    };
    return candidates;
}

std::int64_t mixedFrames() { return framesMixed.load(); }

// FluidSynth at the device's rate, with the soundfont read.
class Synthesizer {
public:
    Synthesizer();  // throws a media error
    ~Synthesizer()
    {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;
    fluid_synth_t* get() const { return synth_; }

private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
};

Synthesizer::Synthesizer()
{
    const std::string soundfont = findSoundfont();
    settings_ = new_fluid_settings();
    if (!settings_)
        throw mediaError("");
    fluid_settings_setnum(settings_, "synth.sample-rate", kOutputRate);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
        delete_fluid_settings(settings_);
        throw mediaError("");
    }
    readSamplesOnThisThread();
    if (fluid_synth_sfload(synth_, soundfont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
        throw mediaError("Couldn't read the soundfont " + soundfont);
    }
}

namespace {

// What prepareSynthesizer() is making or has made, until a tune takes it.
std::future<std::unique_ptr<Synthesizer>>& prepared()
{
    static std::future<std::unique_ptr<Synthesizer>> synth;
    return synth;
}

}  // namespace

void AudioOutput::prepareSynthesizer()
{
    if (prepared().valid())
        return;
    try {
        prepared() = std::async(std::launch::async, [] { return std::make_unique<Synthesizer>(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first tune reads the soundfont itself.
    }
}

std::shared_ptr<AudioOutput> AudioOutput::acquire()
{
    static std::weak_ptr<AudioOutput> current;
    if (auto output = current.lock())
        return output;
    std::shared_ptr<AudioOutput> output = open();
    current = output;
    return output;
}

std::shared_ptr<AudioOutput> AudioOutput::open()
{
    // SDL would catch SIGINT and SIGTERM for an event loop that the game
    // does not have: the game could then no longer be ended by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw mediaError(SDL_GetError());
    framesMixed = 0;
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kOutputFrames, nullptr, 0) != 0) {
        const MediaError error = mediaError(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw error;
    }
    return std::shared_ptr<AudioOutput>(new AudioOutput);
}

AudioOutput::AudioOutput()
{
    Mix_HookMusic(&AudioOutput::mixMusic, this);
}

AudioOutput::~AudioOutput()
{
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    framesMixed = 0;
}

fluid_synth_t* AudioOutput::synthesizer()
{
    if (!synth_) {
        std::unique_ptr<Synthesizer> synth = prepared().valid() ? prepared().get() : std::make_unique<Synthesizer>();
        const auto lock = lockMusic();
        synth_ = std::move(synth);
    }
    return synth_->get();
}

std::unique_lock<std::mutex> AudioOutput::lockMusic() { return std::unique_lock(music_); }

void AudioOutput::mixMusic(void* output, std::uint8_t* stream, int length)
{
    auto& self = *static_cast<AudioOutput*>(output);
    const int frames = length / (kOutputChannels * static_cast<int>(sizeof(std::int16_t)));
    {
        const std::lock_guard lock(self.music_);
        if (self.synth_)
            fluid_synth_write_s16(self.synth_->get(), frames, stream, 0, kOutputChannels, stream, 1, kOutputChannels);
    }
    if (self.musicMuted_)
        std::fill_n(stream, length, std::uint8_t{0});
    framesMixed += frames;
}

}  // namespace vinkora
