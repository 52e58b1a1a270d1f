// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_input.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "common/words.h"

namespace soundgen {

namespace {

std::string range(double low, double high)
{
    const auto text = [](double v) {
        std::string s = std::to_string(v);
        // std::to_string writes six decimals: 0.050000 is cut to 0.05, and 10.000000 to "10.",
        // which then loses its point. The zeros of a whole 10 survive because the point stops the
        // search.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    return " from " + text(low) + " to " + text(high);
}

}  // namespace

std::vector<Line> readLines(std::istream& in)
{
    std::vector<Line> lines;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A comment starts with a word that starts with '#', so F#4 stays a note.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw.erase(i);
                break;
            }
        }
        // std::getline removes only the line feed, so a line ended by CR LF still carries its
        // carriage return unless a comment took it away.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::vector<std::string_view> words = tools::Words(raw);
        // The words are copied into strings of their own, since `raw` is overwritten by the next
        // line.
        Line line{number, {words.begin(), words.end()}};
        // Lines without words are dropped but still counted, so callers may read words[0]
        // unchecked and error messages name the true line.
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

std::string quoted(std::string_view word)
{
    return "\"" + std::string(word) + "\"";
}

int wholeNumber(std::string_view word, int low, int high, int line, const char* what)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Parsing must use up the whole word, so "12x" is refused, and so is an empty word, which
    // holds no number.
    if (ec != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        throw InputError(line,
                         std::string(what) + " must be a whole number" + range(low, high) + ", not " + quoted(word));
    return value;
}

double decimalNumber(std::string_view word, double low, double high, int line, const char* what)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The comparison is written as a negation so that "nan", which std::from_chars accepts, fails
    // it too.
    if (ec != std::errc{} || end != word.data() + word.size() || !(value >= low && value <= high))
        throw InputError(line, std::string(what) + " must be a number" + range(low, high) + ", not " + quoted(word));
    return value;
}

bool isNoteName(std::string_view word)
{
    if (word.size() < 2 || word[0] < 'A' || word[0] > 'G')
        return false;
    std::size_t i = 1;
    if (word[i] == '#' || word[i] == 'b')
        ++i;
    if (i < word.size() && word[i] == '-')
        ++i;
    // A letter with just an accidental or a minus sign, such as "C#", has no octave yet.
    if (i == word.size())
        return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9')
            return false;
    return true;
}

int midiKey(std::string_view word, int line)
{
    if (!isNoteName(word))
        throw InputError(line, quoted(word) + " is no note name (such as C4, F#5 or Bb3)");
    // Semitones of C D E F G A B above C.
    constexpr int kStep[] = {9, 11, 0, 2, 4, 5, 7};
    // The table is indexed by letter from A, so A finds 9 and C finds 0.
    int key = kStep[word[0] - 'A'];
    std::size_t i = 1;
    if (word[i] == '#')
        ++key, ++i;
    else if (word[i] == 'b')
        --key, ++i;
    int octave = 0;
    const auto digits = word.substr(i);
    std::from_chars(digits.data(), digits.data() + digits.size(), octave);
    // Octave -1 begins at key 0, so C4 is 0 + 5 * 12 = 60. The octave belongs to the letter, not
    // to the sounding key: Cb4 is 59, just below C4.
    key += (octave + 1) * 12;
    // An accidental alone can cross the border: Cb-1 would be -1 and G#9 would be 128.
    if (key < 0 || key > 127)
        throw InputError(line, quoted(word) + " lies outside the MIDI keys C-1 to G9");
    return key;
}

double keyFrequency(int key)
{
    // Twelve keys double the frequency: key 69 gives 440 Hz, key 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

}  // namespace soundgen
