// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "tune.h"

namespace soundgen {

// A Standard MIDI File of format 1: a first track with the tempo and the
// meter, then one track a voice with its name, program and controllers and
// its notes. Every track ends at the tune's end, the last note-off, so that
// a player that loops on the end of the file restarts in time.
std::string midiFile(const Tune& tune);

}  // namespace soundgen
