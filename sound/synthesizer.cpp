// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/synthesizer.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

#include "sound/audio_output.h"
#include "sound/media_error.h"

namespace vinkora {

namespace {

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
    throw machineError("No General MIDI soundfont found for the music (looked for " + tried + ")");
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

std::vector<std::string> soundfontSearchPath(const char* dataDirs)
{
    // Debian's timgm6mb-soundfont first, whatever the system's default: the
    // tune is balanced for it, and it is 6 MB where FluidR3 (which a machine
    // may well make the default) holds 148 MB in memory while it is loaded.
    // Then the system's default and the usual names elsewhere.
    static const char* const kNames[] = {
        "sounds/sf2/TimGM6mb.sf2",   "sounds/sf3/default-GM.sf3", "sounds/sf2/default-GM.sf2",
        "sounds/sf2/FluidR3_GM.sf2", "soundfonts/TimGM6mb.sf2",   "soundfonts/default.sf2",
        "soundfonts/FluidR3_GM.sf2",
    };
    const std::string path = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    for (std::string::size_type start = 0; start <= path.size();) {
        const std::string::size_type end = std::min(path.find(':', start), path.size());
        std::string folder = path.substr(start, end - start);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (folder.starts_with('/'))
            folders.push_back(folder == "/" ? std::string() : folder);
        start = end + 1;
    }
    folders.emplace_back("/usr/share");  // whatever the search path says
    std::vector<std::string> candidates;
    for (const std::string& folder : folders) {
        for (const char* name : kNames) {
            std::string candidate = folder + "/" + name;
            if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
                candidates.push_back(std::move(candidate));
        }
    }
    return candidates;
}

std::vector<std::string>& soundfontCandidates()
{
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before any thread of ours sets the environment
    static std::vector<std::string> candidates = soundfontSearchPath(std::getenv("XDG_DATA_DIRS"));
    return candidates;
}

Synthesizer::Synthesizer()
{
    const std::string soundfont = findSoundfont();
    settings_ = new_fluid_settings();
    if (!settings_)
        throw machineError("");
    fluid_settings_setnum(settings_, "synth.sample-rate", kOutputRate);
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
        delete_fluid_settings(settings_);
        throw machineError("");
    }
    readSamplesOnThisThread();
    if (fluid_synth_sfload(synth_, soundfont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
        throw machineError("Couldn't read the soundfont " + soundfont);
    }
}

Synthesizer::~Synthesizer()
{
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
}

}  // namespace vinkora
