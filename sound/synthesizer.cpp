// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/synthesizer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

bool addressSpaceLimited()
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// FluidSynth checks few of its allocations while it makes a synthesizer and
// reads a soundfont, and one that fails there crashes the game: under a
// limit of the address space (ulimit -v) it did, from 150 MB to 325 MB. So
// with a limit the soundfont is first read in a child process, a copy of
// this one with as much mapped and the same limit: whether it is read there
// whole tells whether it can be here. The child first puts kHeadroom of
// its address space out of reach: what the game's other threads map
// meanwhile, and the rendering of the tune after it, are kept room for.
// Without a limit nothing is tried.
constexpr std::size_t kHeadroom = std::size_t{48} << 20;

bool readsInAChild(const std::string& soundfont)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::mmap(nullptr, kHeadroom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) == MAP_FAILED)
            ::_exit(1);
        fluid_settings_t* settings = new_fluid_settings();
        fluid_synth_t* synth = settings ? new_fluid_synth(settings) : nullptr;
        readSamplesOnThisThread();
        ::_exit(synth && fluid_synth_sfload(synth, soundfont.c_str(), 1) != FLUID_FAILED ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    if (addressSpaceLimited() && !readsInAChild(soundfont))
        throw machineError("Out of memory: couldn't read the soundfont " + soundfont);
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
