// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fluidsynth.h>
#include <string>
#include <vector>

namespace vinkora {

// FluidSynth at the device's rate with the General MIDI soundfont read, its
// file players timed by the samples it renders, so that it renders as fast
// as it is asked to as well as in step with the device.
class Synthesizer {
public:
    Synthesizer();  // throws a media error when no soundfont can be found or read
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;
    fluid_synth_t* get() const { return synth_; }

private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
};

// Where the General MIDI soundfont is looked for, the first one found taken:
// soundfontSearchPath of the environment's XDG_DATA_DIRS. Tests may change
// the list before the first tune.
std::vector<std::string>& soundfontCandidates();
// The soundfonts looked for in each folder of a search path as XDG_DATA_DIRS
// gives it (null or empty: /usr/local/share:/usr/share; relative folders
// are passed over), in its order: each folder's sounds/sf2/ (Debian's) and
// soundfonts/ (other systems'), then the fixed places of /usr/share.
std::vector<std::string> soundfontSearchPath(const char* dataDirs);

}  // namespace vinkora
