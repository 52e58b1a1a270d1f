// SPDX-License-Identifier: GPL-3.0-or-later
// soundgen: makes the game's tune and sound effects from text, so that every
// sound lives in the repository as a readable, diffable file and the build
// makes the binary files from it.
//
// Usage:
//   soundgen tune SCORE OUTPUT.mid     a Standard MIDI File (format: tune.h)
//   soundgen effect TEXT OUTPUT.wav    a 16-bit PCM WAVE file (format: effect.h)
//
// The output is the same for the same input. A mistake in the input is
// reported as "INPUT:LINE: what is wrong" (or "INPUT: what is wrong" when it
// is about the file as a whole) on stderr with exit status 1, and no OUTPUT
// written, so a typo stops the build instead of producing a broken file.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "effect.h"
#include "midi_file.h"
#include "text_input.h"
#include "tune.h"
#include "wave_file.h"

namespace {

std::string make(std::string_view kind, std::istream& in)
{
    using namespace soundgen;
    if (kind == "tune")
        return midiFile(parseTune(in));
    return waveFile(render(parseEffect(in)), Effect::kSampleRate);
}

// Written whole or not at all, so a failed run leaves no half file that the
// build would take as up to date.
bool writeWhole(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "soundgen: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "soundgen: cannot rename " << temporary << " to " << path << "\n";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if (kind != "tune" && kind != "effect") {
        std::cerr << "usage: soundgen tune SCORE OUTPUT.mid\n"
                     "       soundgen effect TEXT OUTPUT.wav\n";
        return 2;
    }
    const std::string input = argv[2], output = argv[3];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "soundgen: cannot read " << input << "\n";
        return 1;
    }
    std::string bytes;
    try {
        bytes = make(kind, in);
    } catch (const soundgen::InputError& e) {
        std::cerr << input;
        if (e.line > 0)
            std::cerr << ":" << e.line;
        std::cerr << ": " << e.what() << "\n";
        return 1;
    }
    return writeWhole(output, bytes) ? 0 : 1;
}
