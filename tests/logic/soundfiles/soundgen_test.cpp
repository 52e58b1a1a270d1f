// SPDX-License-Identifier: GPL-3.0-or-later
// The sound tool: a broken score or effect stops it with a message naming
// the file, the line and what is wrong, and no file written, so a typo fails
// the build; and the same text makes the same files again.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sound_files.h"

namespace vinkora::testing {
namespace {

namespace fs = std::filesystem;

// Runs the real sound tool as a child process and judges it by its exit code, its error output and
// the file it leaves. Each test gets a fresh temporary directory for input, output and captured
// errors, removed afterwards. One test first proves that a good score passes, then feeds in the
// table of broken texts; the other makes the staged files again from their sources and compares
// the bytes.
class SoundgenTest : public ::testing::Test {
protected:
    struct Run {
        // Stays -1 for a tool that did not exit by itself, such as one ended by a signal, so a
        // crash matches neither the expected 0 nor the expected 1.
        int exitCode = -1;
        std::string errors;
    };

    void SetUp() override
    {
        // mkdtemp replaces the six X in place with a unique ending, so the string must be writable
        // and is read back as the directory's name.
        std::string pattern = (fs::temp_directory_path() / "soundgen_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    void TearDown() override
    {
        // With an error code remove_all reports a failure there instead of throwing, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    Run soundgen(const std::string& kind, const fs::path& input, const fs::path& output) const
    {
        const fs::path errors = dir / "errors.txt";
        // The single quotes keep paths with spaces whole for the shell. The error output goes to a
        // file that each run overwrites, so it holds the messages of the latest run only.
        const std::string command = "'" VINKORA_SOUNDGEN "' " + kind + " '" + input.string() + "' '" + output.string() +
                                    "' 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileBytes(errors.string())};
    }

    fs::path dir;
};

// A score that the tool takes; each broken one below changes a line of it.
const std::string kTempo = "tempo 120\n", kMeter = "meter 4/4\n", kVoice = "voice lead channel 1 program 74\n",
                  kSection = "section A\n", kBars = "lead: C5/4 D5 E5 F5\n", kForm = "form A\n";
const std::string kGoodScore = kTempo + kMeter + kVoice + kSection + kBars + kForm;  // bars on line 5

const std::string kTone = "tone bell\npartial 1 1\nattack 0.01\nrelease 0.05\n";  // lines 2 to 5

struct Broken {
    const char* what;
    const char* kind;
    std::string text;
    std::string message;  // part of what the tool must say, after the file name
};

// Built from the strings above, which must stay defined before it in this file to be initialized
// first. The line numbers in the messages count the joined pieces, so a line added to one of them
// shifts the numbers expected here. In 4/4 a note of /4 lasts one beat and a note without a length
// takes the one before: "C5/4 D5 E5" is 3 beats.
const Broken kBroken[] = {
    {"a bar too long", "tune", kTempo + kMeter + kVoice + kSection + "lead: C5/4 D5 E5 F5 G5\n" + kForm,
     ":5: bar 1 of \"lead\" in section \"A\" lasts 5 beats, the meter asks for 4"},
    {"a bar too short", "tune", kTempo + kMeter + kVoice + kSection + "lead: C5/4 D5 E5/2 | C5/4 D5 E5\n" + kForm,
     ":5: bar 2 of \"lead\" in section \"A\" lasts 3 beats"},
    {"a misspelt note", "tune", kTempo + kMeter + kVoice + kSection + "lead: C5/4 D5 H5 F5\n" + kForm,
     ":5: \"H5\" is no note name"},
    {"a first note without a length", "tune", kTempo + kMeter + kVoice + kSection + "lead: C5 D5/4 E5/2\n" + kForm,
     ":5: \"C5\" needs a length"},
    {"a voice not declared", "tune", kGoodScore + "section B\nbass: C3/1\n", ":8: no voice \"bass\""},
    {"voices of different lengths", "tune",
     kTempo + kMeter + kVoice + "voice bass channel 2 program 34\n" + kSection + kBars + "bass: C3/1 | C3/1\n" + kForm,
     ":5: in section \"A\" voice \"bass\" has 2 bars, voice \"lead\" 1"},
    {"a section not written", "tune", kTempo + kMeter + kVoice + kSection + kBars + "form A B\n",
     ":6: the form names section \"B\", which is not written"},
    {"an end in silence", "tune", kTempo + kMeter + kVoice + kSection + "lead: C5/4 D5 E5 r\n" + kForm,
     ":6: the tune falls silent before the end of its last bar"},
    {"a program for the drums", "tune", kTempo + kMeter + "voice drums channel 10 program 1\n",
     ":3: channel 10 is percussion and takes no program"},
    {"no form", "tune", kTempo + kMeter + kVoice + kSection + kBars, ": no form line"},
    {"a note past the end of the effect", "effect", "length 0.1\n" + kTone + "note 0 0.2 C5 bell\n",
     ": a note ends at 0.2 s, after the sound's length of 0.1 s"},
    {"a tone that would click", "effect", "length 0.5\ntone bell\npartial 1 1\nnote 0 0.2 C5 bell\n",
     ":2: tone \"bell\" needs an attack and a release"},
    {"a tone not described", "effect", "length 0.5\n" + kTone + "note 0 0.2 C5 horn\n", ":6: no tone \"horn\""},
};

TEST_F(SoundgenTest, RefusesBrokenScoresAndEffectsWritingNothing)
{
    const fs::path input = dir / "input.txt", output = dir / "output";
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the tool runs.
        std::ofstream(input) << kGoodScore;
    }
    const Run good = soundgen("tune", input, output);
    ASSERT_EQ(good.exitCode, 0) << good.errors;  // the broken ones fail for their fault alone
    for (const Broken& broken : kBroken) {
        SCOPED_TRACE(broken.what);
        // Clears the good run's output, or what a failed case left, so that a file found
        // afterwards can only come from this run.
        fs::remove(output);
        {
            std::ofstream(input) << broken.text;
        }
        const Run run = soundgen(broken.kind, input, output);
        EXPECT_EQ(run.exitCode, 1);
        // The message must follow the input's full path directly, which checks the file name and
        // the line number together.
        EXPECT_NE(run.errors.find(input.string() + broken.message), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(output));
    }
}

// The build's files come from the text in the repository and from nothing
// else: made again, they are the same bytes.
TEST_F(SoundgenTest, MakesTheStagedFilesAgainByteForByte)
{
    const struct {
        const char* kind;
        const char* source;
        const char* staged;
    } made[] = {
        {"tune", "vinkora_tune.txt", "vinkora.mid"},    {"effect", "plius.txt", "plius.wav"},
        {"effect", "minus.txt", "minus.wav"},           {"effect", "laimejimas.txt", "laimejimas.wav"},
        {"effect", "pralosimas.txt", "pralosimas.wav"},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.staged);
        const fs::path output = dir / m.staged;
        const Run run = soundgen(m.kind, fs::path(VINKORA_SOUND_SOURCES) / m.source, output);
        // Stops the test at the first file that cannot be made, as there would be nothing to
        // compare.
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::string staged = fileBytes(stagedSound(m.staged));
        // Two empty strings would be equal, so a missing staged file has to be caught on its own.
        EXPECT_FALSE(staged.empty());
        const std::string again = fileBytes(output.string());
        // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not the binary
        // contents.
        EXPECT_TRUE(again == staged) << "made again: " << again.size() << " bytes unlike the staged " << staged.size();
    }
}

}  // namespace
}  // namespace vinkora::testing
