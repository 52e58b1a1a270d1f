// SPDX-License-Identifier: GPL-3.0-or-later
#include "tune.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "text_input.h"

namespace soundgen {

namespace {

// General MIDI percussion keys, by the names a score uses for them.
struct Drum {
    const char* name;
    int key;
};
constexpr Drum kDrums[] = {
    {"kick", 36},       {"stick", 37},   {"snare", 38},     {"clap", 39},     {"hat", 42},    {"pedalhat", 44},
    {"lowtom", 45},     {"openhat", 46}, {"midtom", 48},    {"crash", 49},    {"hitom", 50},  {"ride", 51},
    {"tambourine", 54}, {"cowbell", 56}, {"woodblock", 76}, {"triangle", 81}, {"shaker", 82},
};

constexpr int kPercussionChannel = 9;  // channel 10 as musicians count

// One thing played in a bar: its length and the keys struck (none: a rest).
struct Stroke {
    // In ticks.
    int length = 0;
    std::vector<int> keys;
};
using Bar = std::vector<Stroke>;

struct Section {
    int line = 0;
    // Ordered by index, so the earliest declared voice of a section is the one layOut() measures
    // the others against. The indexes stay valid because voices are only ever appended.
    std::map<std::size_t, std::vector<Bar>> bars;  // by voice index
};

// Reads a score in two passes. The statements, in line order, fill the voices, chords and
// sections, with bars kept apart from any place in time; layOut() then follows the form and writes
// the notes at absolute ticks. Voices and chords must therefore be declared before bars use them,
// while a form may name a section written further down.
class ScoreReader {
public:
    Tune read(const std::vector<Line>& lines);

private:
    void tempo(const Line& line);
    void meter(const Line& line);
    void voice(const Line& line);
    void chord(const Line& line);
    void section(const Line& line);
    void form(const Line& line);
    void bars(const Line& line);

    std::size_t voiceIndex(const std::string& name, int line) const;
    int barTicks() const { return beatTicks() * tune.beatsPerBar; }
    // A beat unit of 4 makes a beat one quarter long, a unit of 8 half of that. Bar checks and
    // section starts both rest on this value, so they agree with each other.
    int beatTicks() const { return 4 * Tune::kTicksPerQuarter / tune.beatUnit; }
    int noteLength(std::string_view text, int line) const;
    std::vector<int> pitches(std::string_view text, bool percussion, int line) const;
    void closeBar(Bar& bar, bool repeat, std::vector<Bar>& bars, const std::string& voice, int line) const;
    void layOut();

    Tune tune;
    bool haveTempo = false, haveMeter = false;
    std::map<std::string, std::vector<int>> chords;
    std::map<std::string, Section> sections;
    // Empty while no section is open, which is when bars() refuses its line.
    std::string currentSection;
    // The line is kept because an unknown section is noticed only in layOut(), after the reading
    // is over.
    std::vector<std::pair<std::string, int>> order;  // the form: section and line
};

Tune ScoreReader::read(const std::vector<Line>& lines)
{
    using Statement = void (ScoreReader::*)(const Line&);
    static const std::map<std::string, Statement> kStatements = {
        {"tempo", &ScoreReader::tempo}, {"meter", &ScoreReader::meter},     {"voice", &ScoreReader::voice},
        {"chord", &ScoreReader::chord}, {"section", &ScoreReader::section}, {"form", &ScoreReader::form},
    };
    for (const Line& line : lines) {
        const std::string& first = line.words[0];
        if (const auto it = kStatements.find(first); it != kStatements.end())
            (this->*it->second)(line);
        else if (first.size() > 1 && first.back() == ':')
            bars(line);
        else
            throw InputError(line.number,
                             "expected tempo, meter, voice, chord, section, form or \"VOICE:\" "
                             "and bars, not " +
                                 quoted(first));
    }
    // Must wait for the last line, since sections may follow the form that names them.
    layOut();
    // A member is not moved from on return by itself, hence the std::move. It leaves the reader
    // spent, so each score needs a new one.
    return std::move(tune);
}

void ScoreReader::tempo(const Line& line)
{
    if (line.words.size() != 2)
        throw InputError(line.number, "expected \"tempo BPM\"");
    if (haveTempo)
        throw InputError(line.number, "the tempo is given twice");
    tune.tempo = wholeNumber(line.words[1], 20, 300, line.number, "the tempo");
    haveTempo = true;
}

void ScoreReader::meter(const Line& line)
{
    // A wrong number of words becomes an empty text, which has no slash, so one error serves both
    // mistakes.
    const std::string_view text = line.words.size() == 2 ? std::string_view(line.words[1]) : "";
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        throw InputError(line.number, "expected \"meter N/D\", such as \"meter 4/4\"");
    if (haveMeter)
        throw InputError(line.number, "the meter is given twice");
    // closeBar() measures each bar with the meter known at that moment; a later change would leave
    // bars already accepted with the wrong length.
    if (!sections.empty())
        throw InputError(line.number, "the meter must come before the sections");
    tune.beatsPerBar = wholeNumber(text.substr(0, slash), 1, 16, line.number, "the beats of a bar");
    tune.beatUnit = wholeNumber(text.substr(slash + 1), 1, 16, line.number, "the beat's note value");
    // A power of two has a single bit set: 8 & 7 is 0 and passes, 6 & 5 is 4 and is refused.
    if (tune.beatUnit & (tune.beatUnit - 1))
        throw InputError(line.number, "the beat's note value must be 1, 2, 4, 8 or 16");
    haveMeter = true;
}

void ScoreReader::voice(const Line& line)
{
    // The keyword and the name are two words and each setting adds two more, so a good line has an
    // even count.
    if (line.words.size() < 2 || line.words.size() % 2 != 0)
        throw InputError(line.number, "expected \"voice NAME channel C\" and settings, each a name and a number");
    Voice v;
    v.name = line.words[1];
    for (const Voice& other : tune.voices)
        if (other.name == v.name)
            throw InputError(line.number, "voice " + quoted(v.name) + " is declared twice");
    std::optional<int> channel;
    for (std::size_t i = 2; i + 1 < line.words.size(); i += 2) {
        const std::string& key = line.words[i];
        const std::string& value = line.words[i + 1];
        // Channels and programs are counted from 1 in the score but from 0 in the MIDI bytes, so
        // channel 10 is kept as 9. A setting given twice on the line keeps its last value.
        if (key == "channel")
            channel = wholeNumber(value, 1, 16, line.number, "the channel") - 1;
        else if (key == "program")
            v.program = wholeNumber(value, 1, 128, line.number, "the program") - 1;
        else if (key == "velocity")
            v.velocity = wholeNumber(value, 1, 127, line.number, "the velocity");
        else if (key == "volume")
            v.volume = wholeNumber(value, 0, 127, line.number, "the volume");
        else if (key == "pan")
            v.pan = wholeNumber(value, 0, 127, line.number, "the pan");
        else if (key == "reverb")
            v.reverb = wholeNumber(value, 0, 127, line.number, "the reverb");
        else
            throw InputError(line.number,
                             "a voice has channel, program, velocity, volume, pan and reverb, not " + quoted(key));
    }
    if (!channel)
        throw InputError(line.number, "voice " + quoted(v.name) + " needs a channel");
    v.channel = *channel;
    // Program, volume, pan and reverb act on a whole channel, so two voices sharing one would
    // override each other's settings.
    for (const Voice& other : tune.voices)
        if (other.channel == v.channel)
            throw InputError(line.number, "channel " + std::to_string(v.channel + 1) + " is already voice " +
                                              quoted(other.name) + "'s");
    if (v.channel == kPercussionChannel && v.program)
        throw InputError(line.number, "channel 10 is percussion and takes no program");
    if (v.channel != kPercussionChannel && !v.program)
        throw InputError(line.number, "voice " + quoted(v.name) + " needs a program");
    // The voice's position in this list is the index under which sections store its bars.
    tune.voices.push_back(std::move(v));
}

void ScoreReader::chord(const Line& line)
{
    if (line.words.size() < 3)
        throw InputError(line.number, "expected \"chord NAME NOTE NOTE ...\"");
    if (chords.contains(line.words[1]))
        throw InputError(line.number, "chord " + quoted(line.words[1]) + " is defined twice");
    std::vector<int> keys;
    for (std::size_t i = 2; i < line.words.size(); ++i)
        keys.push_back(midiKey(line.words[i], line.number));
    // The names become keys here, so a pitch in <> later copies finished keys, and a wrong note is
    // reported at the chord's own line.
    chords[line.words[1]] = keys;
}

void ScoreReader::section(const Line& line)
{
    if (line.words.size() != 2)
        throw InputError(line.number, "expected \"section NAME\"");
    if (sections.contains(line.words[1]))
        throw InputError(line.number, "section " + quoted(line.words[1]) + " is written twice");
    currentSection = line.words[1];
    // This creates the entry even if no bars follow, so a form naming an empty section gets the
    // message that it has no bars, with this line, rather than that it is not written.
    sections[currentSection].line = line.number;
}

void ScoreReader::form(const Line& line)
{
    if (line.words.size() < 2)
        throw InputError(line.number, "expected \"form SECTION SECTION ...\"");
    // Several form lines add up, each continuing the order of the one before.
    for (std::size_t i = 1; i < line.words.size(); ++i)
        order.emplace_back(line.words[i], line.number);
    // Closes the open section: bars after a form need a new section line first.
    currentSection.clear();
}

std::size_t ScoreReader::voiceIndex(const std::string& name, int line) const
{
    for (std::size_t i = 0; i < tune.voices.size(); ++i)
        if (tune.voices[i].name == name)
            return i;
    throw InputError(line, "no voice " + quoted(name) + ": declare it with a voice line first");
}

int ScoreReader::noteLength(std::string_view text, int line) const
{
    // The dot has to come off first, as wholeNumber() refuses trailing characters.
    const bool dotted = text.ends_with('.');
    if (dotted)
        text.remove_suffix(1);
    const int fraction = wholeNumber(text, 1, 64, line, "a note's length (/N of a whole note), N");
    const int whole = 4 * Tune::kTicksPerQuarter;
    int ticks = whole / fraction;
    // Lengths must be exact in ticks, as a rounded one would make its bar miss the meter. The dot
    // adds half the length, so a dotted note also needs an even number of ticks.
    if (whole % fraction != 0 || (dotted && ticks % 2 != 0))
        throw InputError(line, "a note of /" + std::string(text) + (dotted ? "." : "") + " does not fit the clock of " +
                                   std::to_string(Tune::kTicksPerQuarter) + " ticks a quarter");
    // A dotted quarter, "/4.", thus lasts one and a half times kTicksPerQuarter.
    if (dotted)
        ticks += ticks / 2;
    return ticks;
}

// The keys of a pitch: "r", a note, a drum, <chord> or [a b c].
std::vector<int> ScoreReader::pitches(std::string_view text, bool percussion, int line) const
{
    // No keys: the stroke still takes up its time in the bar, but layOut() makes no note from it.
    if (text == "r")
        return {};
    if (text.starts_with('<') && text.ends_with('>')) {
        const std::string name(text.substr(1, text.size() - 2));
        const auto it = chords.find(name);
        if (it == chords.end())
            throw InputError(line, "no chord " + quoted(name) + ": define it with a chord line first");
        return it->second;
    }
    std::vector<std::string_view> names;
    if (text.starts_with('[') && text.ends_with(']')) {
        std::string_view inside = text.substr(1, text.size() - 2);
        while (!inside.empty()) {
            // bars() joins the words of a bracketed chord with single spaces, so "[C4 E4 G4]" is
            // cut into three names here. With no space left, the find gives npos and substr takes
            // the rest.
            const auto space = inside.find(' ');
            names.push_back(inside.substr(0, space));
            inside = space == std::string_view::npos ? "" : inside.substr(space + 1);
        }
        if (names.empty())
            throw InputError(line, "an empty chord \"[]\"");
    } else {
        names.push_back(text);
    }
    std::vector<int> keys;
    for (const std::string_view name : names) {
        // -1 stands for a name not found, as no drum has a negative key.
        int key = -1;
        if (percussion) {
            for (const Drum& drum : kDrums)
                if (name == drum.name)
                    key = drum.key;
            if (key < 0)
                throw InputError(line, quoted(name) + " is no drum of channel 10 (kick, snare, hat, ...)");
        } else {
            key = midiKey(name, line);
        }
        // Compares keys, not spellings: C#4 and Db4 are both 61 and cannot sound together in one
        // voice. The note-off of one would not tell which of the two it ends.
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            throw InputError(line, quoted(name) + " is struck twice at once");
        keys.push_back(key);
    }
    return keys;
}

// Finishes `bar`, checks it against the meter and moves it to the end of `voiceBars`, leaving
// `bar` empty for the next one. With `repeat` set the caller passes an empty bar, which is filled
// from the one before.
void ScoreReader::closeBar(Bar& bar, bool repeat, std::vector<Bar>& voiceBars, const std::string& voice, int line) const
{
    if (repeat) {
        if (voiceBars.empty())
            throw InputError(line, "\"%\" has no bar before it to repeat");
        // `voiceBars` holds this voice's bars of the current section alone, so "%" can repeat a
        // bar from an earlier line of the section but never one from another section.
        bar = voiceBars.back();
    }
    int ticks = 0;
    for (const Stroke& stroke : bar)
        ticks += stroke.length;
    // The sum must match exactly. A bar with nothing in it sums to 0 and is refused as well, so
    // silence has to be written as rests.
    if (ticks != barTicks()) {
        char beats[32];
        // Shown in beats, as the writer counts them: in 4/4, three quarters and an eighth read as
        // 3.5.
        std::snprintf(beats, sizeof beats, "%g", static_cast<double>(ticks) / beatTicks());
        throw InputError(line, "bar " + std::to_string(voiceBars.size() + 1) + " of " + quoted(voice) + " in section " +
                                   quoted(currentSection) + " lasts " + beats + " beats, the meter asks for " +
                                   std::to_string(tune.beatsPerBar));
    }
    // The move leaves the bar's content unspecified; clearing it makes it certainly empty for the
    // next strokes.
    voiceBars.push_back(std::move(bar));
    bar.clear();
}

void ScoreReader::bars(const Line& line)
{
    const std::string name = line.words[0].substr(0, line.words[0].size() - 1);
    if (currentSection.empty())
        throw InputError(line.number, "bars of " + quoted(name) + " must follow a section line");
    const std::size_t index = voiceIndex(name, line.number);
    const bool percussion = tune.voices[index].channel == kPercussionChannel;
    // Made on first use and appended to afterwards, so a voice may spread its bars of one section
    // over several lines.
    std::vector<Bar>& voiceBars = sections[currentSection].bars[index];

    Bar bar;
    bool repeat = false;
    std::optional<int> length;  // carried from note to note along the line
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        std::string word = line.words[i];
        if (word == "|") {
            closeBar(bar, repeat, voiceBars, name, line.number);
            repeat = false;
            continue;
        }
        if (word == "%") {
            // Catches "%" after a note or another "%"; a note that comes after "%" is caught
            // further down.
            if (repeat || !bar.empty())
                throw InputError(line.number, "\"%\" repeats a whole bar and stands alone in it");
            repeat = true;
            continue;
        }
        // A chord in brackets spans words up to the one with "]".
        if (word.starts_with('[')) {
            // readLines() has split the chord at its spaces, so its words are joined again until
            // one holds the bracket. The index moves along with them, and the outer loop goes on
            // after the chord.
            while (word.find(']') == std::string::npos && i + 1 < line.words.size())
                word += " " + line.words[++i];
            if (word.find(']') == std::string::npos)
                throw InputError(line.number, "a chord \"[\" without its \"]\"");
        }
        const auto close = word.find_first_of("]>");
        // The search starts at the closing bracket so that a slash inside a chord's name is not
        // taken for a length: in "<C/G>/2" the bracket is at 4 and the slash found is the one at
        // 5.
        const auto slash = word.find('/', close == std::string::npos ? 0 : close);
        const std::string_view text(word);
        // The new length stays for the words after it: in "C4/8 D4 E4/4" the D4 is an eighth too.
        // It outlasts bar lines but not the end of the text line.
        if (slash != std::string::npos)
            length = noteLength(text.substr(slash + 1), line.number);
        else if (!length)
            throw InputError(line.number, quoted(word) + " needs a length, such as " + quoted(word + "/4") +
                                              ": it is the first on its line");
        if (repeat)
            throw InputError(line.number, "\"%\" repeats a whole bar and stands alone in it");
        // Without a slash, substr takes the whole word as the pitch.
        bar.push_back({*length, pitches(text.substr(0, slash), percussion, line.number)});
    }
    // The last bar needs no "|" after it, and a bar cannot run on into the next line: what is left
    // here must already fill the meter.
    if (!bar.empty() || repeat)
        closeBar(bar, repeat, voiceBars, name, line.number);
}

// Places the sections one after another as the form lists them and appends their notes to the
// voices. A section named twice is laid out twice, from the same bars.
void ScoreReader::layOut()
{
    if (order.empty())
        throw InputError(0, "no form line: the tune has no sections to play");
    int sectionStart = 0;
    for (const auto& [name, line] : order) {
        const auto it = sections.find(name);
        if (it == sections.end())
            throw InputError(line, "the form names section " + quoted(name) + ", which is not written");
        const Section& section = it->second;
        std::size_t count = 0;
        std::string counted;
        for (const auto& [index, voiceBars] : section.bars) {
            const std::string& voice = tune.voices[index].name;
            // The first voice in the section sets the number of bars; each later one must match
            // it, or the voices would drift apart from the next section on.
            if (counted.empty()) {
                count = voiceBars.size();
                counted = voice;
            } else if (voiceBars.size() != count) {
                throw InputError(section.line, "in section " + quoted(name) + " voice " + quoted(voice) + " has " +
                                                   std::to_string(voiceBars.size()) + " bars, voice " +
                                                   quoted(counted) + " " + std::to_string(count));
            }
        }
        if (count == 0)
            throw InputError(section.line, "section " + quoted(name) + " has no bars");
        // A voice without bars in this section gets no notes and is silent for its length. The
        // others still come in on time later, as ticks are counted from the section's start.
        for (const auto& [index, voiceBars] : section.bars) {
            Voice& voice = tune.voices[index];
            // Each voice begins again at the section's start, so that they sound together.
            int tick = sectionStart;
            for (const Bar& bar : voiceBars) {
                for (const Stroke& stroke : bar) {
                    for (const int key : stroke.keys)
                        voice.notes.push_back({tick, stroke.length, key, voice.velocity});
                    tick += stroke.length;
                }
            }
        }
        // All voices here have `count` bars and closeBar() let through only full ones, so this is
        // where each of them stopped.
        sectionStart += static_cast<int>(count) * barTicks();
    }
    tune.end = sectionStart;

    // Strokes stay within their bars, so this can reach tune.end but not pass it. Rests leave no
    // notes and do not count.
    int lastEnd = 0;
    for (const Voice& voice : tune.voices)
        for (const Note& note : voice.notes)
            lastEnd = std::max(lastEnd, note.start + note.length);
    // One voice sounding to the end is enough; the others may rest. If all of them rest at the
    // end, the score is refused, and the error points to the form line that names the last
    // section.
    if (lastEnd != tune.end)
        throw InputError(order.back().second, "the tune falls silent before the end of its last bar, in section " +
                                                  quoted(order.back().first) +
                                                  ": the loop would come late; let a note sound to the end");
}

}  // namespace

Tune parseTune(std::istream& in)
{
    return ScoreReader().read(readLines(in));
}

}  // namespace soundgen
