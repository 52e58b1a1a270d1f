// SPDX-License-Identifier: GPL-3.0-or-later
// The tune looped from its rendering: a pass as the synthesizer plays it,
// the seam between passes, a file that changes or goes between passes, and
// a tune too long to keep, which streams.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "sound/audio_output.h"
#include "sound/media_error.h"
#include "sound/media_player.h"
#include "sound/output_meter.h"
#include "support/sound_fixture.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kBuffer = kOutputFrames;

// The resident memory of this process, in MB.
double residentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The tune of most tests, then a rest to `endMs` before its end.
Bytes testTuneEndingAt(int endMs)
{
    return midiTune({{0, 400, 72, 127}, {400, 800, 60, 64}, {800, kTestTuneMs, 67, 127}, {endMs - 1, endMs, 20, 1}});
}

class MusicLoop : public ::testing::Test {
protected:
    std::string file(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = files.path(name);
        writeFile(path, bytes);
        return path;
    }
    // Plays `path` from its start for `ms`, and what was heard.
    Capture playFor(const std::string& path, int ms)
    {
        {
            MediaPlayer player;
            player.setFileName(path);
            player.open();
            player.play();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        return audio.capture();
    }
    // The game's loop: a mode query every 10 ms and a reopen when the pass
    // is over, `passes` times; before each reopen `between` runs. Where the
    // device stood after each reopen's play goes to `reopenedAt`.
    void loop(MediaPlayer& player, int passes, const std::function<void(int pass)>& between = {})
    {
        player.play();
        for (int pass = 1; pass < passes;) {
            std::this_thread::sleep_for(10ms);
            if (player.mode() != MediaMode::Stopped)
                continue;
            if (between)
                between(pass);
            player.open();
            player.play();
            reopenedAt.push_back(mixedFrames());
            ++pass;
        }
    }

    std::vector<std::int64_t> reopenedAt;
    DiskAudio audio;
    TempFolder files;
    const std::string tune = file("tune.mid", testTune());
};

// How far apart two stretches of sound are: the spread of their difference
// against the spread of the first.
double difference(const Capture& a, std::int64_t atA, const Capture& b, std::int64_t atB, std::int64_t frames)
{
    double apart = 0;
    double level = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double x = a.mean(atA + i, atA + i + 1);
        apart += std::pow(x - b.mean(atB + i, atB + i + 1), 2);
        level += x * x;
    }
    return level > 0 ? std::sqrt(apart / level) : 1.0;
}

// The same notes rendered once and synthesized as they play (a tune too long
// to keep) sound the same: the synthesizer is the same, fresh each time.
TEST_F(MusicLoop, ARenderedPassSoundsAsTheSynthesizerPlaysIt)
{
    const Capture rendered = playFor(tune, kTestTuneMs + 100);
    DiskAudio second;
    const std::string streamedPath = file("long.mid", testTuneEndingAt(4 * 60 * 1000));
    {
        MediaPlayer player;
        player.setFileName(streamedPath);
        player.open();
        player.play();
        std::this_thread::sleep_for(std::chrono::milliseconds(kTestTuneMs + 100));
    }
    const Capture streamed = second.capture();
    const auto a = rendered.firstSound(0);
    const auto b = streamed.firstSound(0);
    ASSERT_TRUE(a && b);
    EXPECT_LT(difference(rendered, *a, streamed, *b, framesOf(kTestTuneMs - 20)), 0.05);
    EXPECT_GT(rendered.levelAt(*a + framesOf(200)), 300.0) << "and it is the tune";
}

// At the seam the next pass's start lies over the last pass's ringing, as a
// synthesizer that went on would play it: the samples step there about as
// much as the music's own onsets make them.
TEST_F(MusicLoop, ThePassesJoinWithoutAStep)
{
    // On a vibraphone, whose notes ring on long after they are let go: the
    // last one still rings at the tune's end.
    Bytes held = testTune();
    const Bytes organ = {0xC0, 16};
    *(std::search(held.begin(), held.end(), organ.begin(), organ.end()) + 1) = 11;
    const std::string heldOver = file("held.mid", held);
    {
        MediaPlayer player;
        player.setFileName(heldOver);
        player.open();
        loop(player, 3);
        const std::int64_t last = mixedFrames();
        ASSERT_TRUE(waitUntil([&] { return mixedFrames() >= last + framesOf(300); }));
    }
    const Capture out = audio.capture();
    const std::int64_t start = *out.firstSound(0) - 2;  // an attack begins a sample or two in
    const auto largestStep = [&](std::int64_t from, std::int64_t to) {
        int step = 0;
        for (std::int64_t f = from + 1; f < to; ++f)
            step = std::max(step, static_cast<int>(std::abs(out.mean(f, f + 1) - out.mean(f - 1, f))));
        return step;
    };
    // The ringing is smooth; the next pass's onset steps as the first one
    // did. A cut at the seam would step by as much as the ringing's peak.
    const int onset = largestStep(start - framesOf(3), start + framesOf(3));
    for (int pass = 1; pass <= 2; ++pass) {
        const std::int64_t seam = start + framesOf(pass * kTestTuneMs);
        const int ringing = out.peak(seam - framesOf(10), seam - framesOf(3));
        EXPECT_LT(largestStep(seam - framesOf(3), seam + framesOf(3)), onset + ringing / 3) << "at seam " << pass;
        EXPECT_GT(out.levelAt(seam + framesOf(100)), 0.8 * out.levelAt(start + framesOf(100)))
            << "the loud first note follows at once";
    }
    EXPECT_TRUE(out.silences(framesOf(2)).empty());
}

// A reopening that comes late, as when the device's clock runs ahead of the
// machine's, still finds the next pass sounding, and the player then
// foresees the end of the pass where it really is.
TEST_F(MusicLoop, ALateReopeningKeepsTheLoopWhole)
{
    {
        MediaPlayer player;
        player.setFileName(tune);
        player.open();
        loop(player, 3, [](int) { std::this_thread::sleep_for(400ms); });
        const auto left = *player.playsUntil() - MediaClock::now();
        EXPECT_LT(left, std::chrono::milliseconds(kTestTuneMs - 300)) << "the pass began 400 ms ago";
        EXPECT_GT(left, std::chrono::milliseconds(kTestTuneMs - 500));
        const std::int64_t last = mixedFrames();
        ASSERT_TRUE(waitUntil([&] { return mixedFrames() >= last + framesOf(300); }));
    }
    const Capture out = audio.capture();
    for (const auto& [from, to] : out.silences(framesOf(2)))
        ADD_FAILURE() << "a gap of " << msOf(to - from) << " ms";
}

TEST_F(MusicLoop, ATuneChangedBetweenPassesIsHeardChangedAtTheNext)
{
    std::int64_t changedAt = 0;
    {
        MediaPlayer player;
        player.setFileName(tune);
        player.open();
        // The new tune rests for 600 ms before its one note.
        loop(player, 2, [&](int) {
            writeFile(tune, midiTune({{600, 1000, 67, 127}}));
            changedAt = mixedFrames();
        });
        ASSERT_TRUE(waitUntil([&] { return mixedFrames() >= reopenedAt[0] + framesOf(1100); }));
    }
    const Capture out = audio.capture();
    const std::int64_t start = *out.firstSound(0);
    const double loud = out.levelAt(start + framesOf(100));
    EXPECT_LE(start + framesOf(kTestTuneMs), changedAt + kBuffer) << "the reopen comes when the pass ends";
    // The new tune starts at its play, which waits for the new rendering's
    // synthesizer: on a busy machine reading the soundfont takes a while.
    const std::int64_t next = reopenedAt[0];
    EXPECT_LT(out.levelAt(next + framesOf(300)), 0.05 * loud) << "the old tune's first note";
    EXPECT_GT(out.levelAt(next + framesOf(800)), 0.5 * loud) << "the new tune's note";
}

TEST_F(MusicLoop, ATuneGoneBeforeTheNextPassFailsAsAnyMissingFileAndFallsSilent)
{
    std::int64_t failedAt = 0;
    {
        MediaPlayer player;
        player.setFileName(tune);
        player.open();
        player.play();
        std::filesystem::remove(tune);
        ASSERT_TRUE(waitUntil([&] { return player.mode() == MediaMode::Stopped; }));
        try {
            player.open();
            ADD_FAILURE() << "opened";
        } catch (const MediaError& error) {
            EXPECT_EQ(std::string(error.what()), "Couldn't open " + tune + ": No such file or directory");
        }
        failedAt = mixedFrames();
        EXPECT_EQ(player.mode(), MediaMode::NotOpen);
        std::this_thread::sleep_for(600ms);
    }
    const Capture out = audio.capture();
    const auto silence = out.firstSilence(*out.firstSound(0) + framesOf(kTestTuneMs), framesOf(100));
    ASSERT_TRUE(silence);
    EXPECT_LE(*silence, failedAt + AudioOutput::kNextPassFrames + AudioOutput::kFadeFrames + kBuffer);
    EXPECT_FALSE(out.firstSound(*silence)) << "nothing after";
}

// A tune that only the mixing still sounds, fading out, is let go by the
// output's watcher, never by the audio thread: freeing it there would join
// its rendering thread and free megabytes while the device waits.
TEST_F(MusicLoop, ATuneLetGoWhileItFadesIsFreedOffTheAudioThread)
{
    const std::int64_t before = tunesReleased();
    const std::int64_t beforeMixing = tunesReleasedWhileMixing();
    MediaPlayer player;
    player.setFileName(tune);
    for (int ms : {1000, 700, 500}) {
        player.open();
        player.play();
        std::this_thread::sleep_for(200ms);
        // Another tune: the one before fades out under it, and only the
        // mixing holds it.
        writeFile(tune, midiTune({{0, ms, 67, 127}}));
    }
    player.open();
    player.play();
    EXPECT_TRUE(waitUntil([&] { return tunesReleased() == before + 3; })) << "the tunes let go are kept";
    EXPECT_EQ(tunesReleasedWhileMixing(), beforeMixing);
}

// A rendered tune needs no synthesizer again: the same bytes play without
// a soundfont, and other bytes need one to be rendered.
TEST_F(MusicLoop, TheSameTuneAgainNeedsNoSoundfontAndAnotherDoes)
{
    MediaPlayer player;
    player.setFileName(tune);
    player.open();
    const Soundfonts none({files.path("missing.sf2")});
    player.open();
    player.play();
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    writeFile(tune, midiTune({{0, 500, 60, 100}}));
    EXPECT_THROW(player.open(), MediaError);
}

// Ten hours of tune would be 6 GB rendered: it is synthesized as it plays.
TEST_F(MusicLoop, ATuneTooLongToKeepStreamsInBoundedMemory)
{
    const std::string endless = file("endless.mid", testTuneEndingAt(10 * 3600 * 1000));
    const double before = residentMb();
    {
        MediaPlayer player;
        player.setFileName(endless);
        player.open();
        player.play();
        EXPECT_GT(*player.playsUntil(), MediaClock::now() + 9h);
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(player.mode(), MediaMode::Playing);
        EXPECT_LT(residentMb() - before, 40.0) << "the synthesizer and its soundfont, no more";
    }
    const Capture out = audio.capture();
    const auto heard = out.firstSound(0);
    ASSERT_TRUE(heard) << "nothing heard";
    EXPECT_GT(out.levelAt(*heard + framesOf(200)), 300.0);
}

}  // namespace
}  // namespace vinkora::testing
