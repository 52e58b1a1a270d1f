// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both of soundgen's input formats share: words of a line, numbers with
// their allowed range, note names, and the error that names the line.

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

// A mistake in the input, with the line it was found on (0: the whole file).
struct InputError : std::runtime_error {
    int line;
    InputError(int at, const std::string& what) : std::runtime_error(what), line(at) {}
};

// One line of input in words, without its comment: from a word that starts
// with '#' to the end of the line.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

// Every line that holds a word, numbered from 1.
std::vector<Line> readLines(std::istream& in);

std::string quoted(std::string_view word);

int wholeNumber(std::string_view word, int low, int high, int line, const char* what);
double decimalNumber(std::string_view word, double low, double high, int line, const char* what);

// A note name in scientific pitch: a letter A to G, then '#' or 'b' at most
// once, then the octave (C4 is middle C, MIDI key 60, A4 is 440 Hz). The key
// must lie in 0..127.
bool isNoteName(std::string_view word);
int midiKey(std::string_view word, int line);

// The frequency of a MIDI key in equal temperament, A4 = 440 Hz.
double keyFrequency(int key);

}  // namespace soundgen
