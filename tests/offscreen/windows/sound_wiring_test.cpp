// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sounds as the board and the music timer drive them, on
// recording players: every call to a player and every report, in order.
// What real players make heard of it is window_sound_test.cpp's.

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "recording_player.h"
#include "support/board_rig.h"
#include "support/error_recorder.h"
#include "support/event_loop.h"
#include "ui/toolkit/toolkit_timer.h"
#include "ui/windows/window_sounds.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;
using Sent = std::vector<std::string>;

// The board, its fakes, and the sounds on two recording players with the
// music timer ticking for real.
struct SoundRig : BoardFakes {
    SoundRig()
    {
        musicTimer.setHandler([this] {
            ++musicTicks;
            sounds.keepMusicAlive();
        });
    }

    // Runs a step of the board as the window does: a failure is reported.
    void run(const std::function<void()>& step) { guarded(step); }
    void newGame()
    {
        run([this] { board.StartNewGame(); });
    }
    void click(int cell)
    {
        if (screen.enabled[static_cast<std::size_t>(cell)])
            run([this, cell] { board.RevealCell(cell); });
    }
    void flipBack()
    {
        run([this] { board.FlipBackTick(); });
        run([this] { board.FlipBackTick(); });
    }
    void clearRecords()
    {
        music.sent.clear();
        effects.sent.clear();
        music.modeQueries = effects.modeQueries = 0;
        errors.clear();
    }
    void switchMusic(bool on)
    {
        musicOn = on;
        sounds.musicSwitched();
    }
    void switchEffects(bool on)
    {
        effectsOn = on;
        sounds.effectsSwitched();
    }

    ErrorRecorder errors;
    RecordingPlayer music;
    RecordingPlayer effects;
    bool musicOn = true;
    bool effectsOn = true;
    ToolkitTimer musicTimer{1, true};
    int musicTicks = 0;
    WindowSounds sounds{music, effects, {[this] { return musicOn; }, [this] { return effectsOn; }}, musicTimer};
    CardBoard board{state, {screen, flipTimer, clock, random, sounds, win}};
};

const Sent kStartsTheTune = {"name vinkora.mid", "open", "play"};

struct MusicCase {
    const char* name;
    bool musicOn;
    MediaMode mode;
    Sent atNewGame;
    Sent atKeepAlive;
};

void PrintTo(const MusicCase& row, std::ostream* out)
{
    *out << row.name;
}

class MusicSteps : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicSteps, AsTheSwitchAndThePlayerSay)
{
    const MusicCase& row = GetParam();
    for (const bool atNewGame : {true, false}) {
        SoundRig rig;
        rig.musicOn = row.musicOn;
        rig.music.be(row.mode);
        if (atNewGame)
            rig.sounds.startMusic();
        else
            rig.sounds.keepMusicAlive();
        EXPECT_EQ(rig.music.sent, atNewGame ? row.atNewGame : row.atKeepAlive)
            << (atNewGame ? "new game" : "keep-alive");
        EXPECT_TRUE(rig.effects.sent.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, MusicSteps,
    ::testing::Values(MusicCase{"OnNotOpen", true, MediaMode::NotOpen, kStartsTheTune, {}},
                      MusicCase{"OnStopped", true, MediaMode::Stopped, kStartsTheTune, {"open", "play"}},
                      MusicCase{"OnPlaying", true, MediaMode::Playing, {"name vinkora.mid"}, {}},
                      MusicCase{"OffNotOpen", false, MediaMode::NotOpen, {"name vinkora.mid"}, {"stop"}},
                      MusicCase{"OffStopped", false, MediaMode::Stopped, {"name vinkora.mid"}, {"stop"}},
                      MusicCase{"OffPlaying", false, MediaMode::Playing, {"name vinkora.mid"}, {"stop"}}));

const Sent kMatch = {"name plius.wav", "open", "play"};
const Sent kMiss = {"name minus.wav", "open", "play"};
const Sent kWin = {"name laimejimas.wav", "open", "play"};
const Sent kLoss = {"name pralosimas.wav", "open", "play"};

Sent operator+(Sent first, const Sent& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Sent times(int count, const Sent& each)
{
    Sent out;
    for (int i = 0; i < count; ++i)
        out = out + each;
    return out;
}

struct EffectCase {
    const char* name;
    std::function<void(SoundRig&)> play;
    Sent sent;
};

void PrintTo(const EffectCase& row, std::ostream* out)
{
    *out << row.name;
}

void perfectGame(SoundRig& rig)
{
    for (int cell = 1; cell <= 48; ++cell)
        rig.click(cell);
}

void lossOnScore(SoundRig& rig)
{
    rig.state.Score = 1;
    rig.click(1);
    rig.click(3);
    rig.flipBack();
}

void lossOnTime(SoundRig& rig)
{
    rig.click(1);
    rig.state.ElapsedSeconds = 998;
    rig.run([&rig] { rig.board.ClockTick(); });
}

class EffectPoints : public ::testing::TestWithParam<EffectCase> {};

// Each effect in its turn; with the effects off nothing at all reaches the
// effects player, while the music goes on as before.
TEST_P(EffectPoints, PlayInOrderAndOnlyWhileEffectsAreOn)
{
    const EffectCase& row = GetParam();
    for (const bool effectsOn : {true, false}) {
        SoundRig rig;
        rig.newGame();
        rig.clearRecords();
        rig.effectsOn = effectsOn;
        row.play(rig);
        EXPECT_TRUE(rig.errors.messages().empty());
        EXPECT_EQ(rig.effects.sent, effectsOn ? row.sent : Sent{}) << "effects " << (effectsOn ? "on" : "off");
        if (!effectsOn) {
            EXPECT_EQ(rig.effects.modeQueries, 0);
        }
        EXPECT_EQ(rig.music.mode(), MediaMode::Playing);
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EffectPoints,
                         ::testing::Values(EffectCase{"Match",
                                                      [](SoundRig& rig) {
                                                          rig.click(1);
                                                          rig.click(2);
                                                      },
                                                      kMatch},
                                           EffectCase{"Miss",
                                                      [](SoundRig& rig) {
                                                          rig.click(1);
                                                          rig.click(3);
                                                          rig.flipBack();
                                                      },
                                                      kMiss},
                                           EffectCase{"WinFollowsTheMatchOfThe24thPair", perfectGame,
                                                      times(24, kMatch) + kWin},
                                           EffectCase{"LossFollowsTheMissOnTheLastPoint", lossOnScore, kMiss + kLoss},
                                           EffectCase{"LossAt999Seconds", lossOnTime, kLoss}));

TEST(Sounds, ANewGameLeavesAPlayingTuneAloneAndWithTheMusicOffStartsNone)
{
    SoundRig rig;
    rig.newGame();
    EXPECT_EQ(rig.music.sent, kStartsTheTune);
    rig.newGame();
    EXPECT_EQ(rig.music.sent, kStartsTheTune + Sent{"name vinkora.mid"});

    SoundRig off;
    off.musicOn = false;
    off.newGame();
    off.newGame();
    EXPECT_EQ(off.music.sent, (Sent{"name vinkora.mid", "name vinkora.mid"}));
    EXPECT_EQ(off.music.mode(), MediaMode::NotOpen);
}

// A music file that cannot be opened is reported once a new game, never on
// the ticks of the music timer or the clock.
TEST(Sounds, AMusicFileThatCannotBeOpenedIsReportedOnceANewGame)
{
    SoundRig rig;
    rig.music.failsToOpen = true;
    rig.newGame();
    EXPECT_EQ(rig.errors.messages(), Sent{"Couldn't open vinkora.mid: No such file or directory"});
    EXPECT_EQ(rig.screen.face, "paveiksliukai\\vinkora1.bmp") << "the new game goes on";
    EXPECT_EQ(rig.screen.pictures[1], kBack);
    runEventLoop(150);
    rig.run([&rig] { rig.board.ClockTick(); });
    EXPECT_EQ(rig.errors.messages().size(), 1u);
    EXPECT_EQ(rig.state.ElapsedSeconds, 1) << "the clock's keep-alive finds nothing to do";
    rig.newGame();
    EXPECT_EQ(rig.errors.messages().size(), 2u);
    EXPECT_EQ(std::count(rig.music.sent.begin(), rig.music.sent.end(), "open"), 2);
}

// No audio device: both players fail alike. The machine's failure is told
// once a run; the players are not tried again until their switch is turned
// off and on, and then tell it again if it still fails.
TEST(Sounds, AFailureOfTheMachineIsToldOnceUntilASwitchAsksAgain)
{
    SoundRig rig;
    const MediaError noDevice = machineError("No audio device");
    rig.music.failure = noDevice;
    rig.effects.failure = noDevice;
    const auto opens = [](const RecordingPlayer& player) {
        return std::count(player.sent.begin(), player.sent.end(), "open");
    };
    rig.newGame();
    EXPECT_EQ(rig.errors.messages(), Sent{"No audio device"});
    EXPECT_EQ(rig.screen.pictures[1], kBack) << "dealt";
    rig.click(1);
    rig.click(2);
    rig.click(3);
    rig.click(4);
    rig.newGame();
    rig.run([&rig] { rig.board.ClockTick(); });
    runEventLoop(50);
    EXPECT_EQ(rig.errors.messages().size(), 1u);
    EXPECT_EQ(rig.state.PairsFound, 0) << "the second new game dealt again";
    EXPECT_EQ(opens(rig.music), 1) << "held back";
    EXPECT_EQ(opens(rig.effects), 1);

    rig.switchEffects(false);
    rig.switchEffects(true);
    rig.click(1);
    rig.click(2);
    EXPECT_EQ(rig.errors.messages().size(), 2u) << "told again";
    EXPECT_EQ(opens(rig.effects), 2);
    EXPECT_EQ(opens(rig.music), 1) << "the music waits for its own switch";

    rig.music.failure.reset();  // a headset plugged in
    rig.switchMusic(false);
    rig.switchMusic(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.music.mode() == MediaMode::Playing; }, 1000));
    EXPECT_EQ(rig.errors.messages().size(), 2u);
}

// A failing file is no fault of the machine: every new game tries it, and
// every effect, whatever failed before.
TEST(Sounds, AFailingFileIsToldAtEveryTry)
{
    SoundRig rig;
    rig.music.failsToOpen = true;
    rig.effects.failsToOpen = true;
    rig.newGame();
    rig.click(1);
    rig.click(2);
    rig.click(3);
    rig.click(4);
    rig.newGame();
    EXPECT_EQ(rig.errors.messages().size(), 4u);
}

// The music timer ticks only when a tick could change something, and from
// outside it is as if it ticked every 10 ms.
TEST(Sounds, TheMusicTimerSleepsUntilTheTunesEndAndThenRestartsItAtOnce)
{
    SoundRig rig;
    rig.music.length = 300ms;
    QElapsedTimer clock;
    clock.start();
    rig.newGame();
    rig.clearRecords();
    qint64 reopenedAt = -1;
    rig.musicTimer.setHandler([&] {
        rig.sounds.keepMusicAlive();
        if (reopenedAt < 0 && !rig.music.sent.empty())
            reopenedAt = clock.elapsed();
    });
    EXPECT_TRUE(rig.musicTimer.sleeping());
    runEventLoop(250);
    EXPECT_EQ(rig.music.modeQueries, 0) << "no tick while the tune plays";
    ASSERT_TRUE(QTest::qWaitFor([&] { return reopenedAt >= 0; }, 1000));
    EXPECT_GE(reopenedAt, 300 - 1);
    // Well before FluidSynth's own end, seconds later; a busy machine may be a little late.
    EXPECT_LT(reopenedAt, 300 + 150);
    EXPECT_EQ(rig.music.sent, (Sent{"open", "play"}));
    EXPECT_TRUE(rig.musicTimer.sleeping()) << "asleep till the next end";
}

TEST(Sounds, MusicOffStopsWithinOneTickAndThenTheTimerSleeps)
{
    SoundRig rig;
    rig.newGame();
    rig.clearRecords();
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    rig.musicTimer.setHandler([&] {
        ticks.push_back(clock.elapsed());
        rig.sounds.keepMusicAlive();
    });
    clock.start();
    rig.switchMusic(false);
    runEventLoop(200);
    ASSERT_EQ(ticks.size(), 1u) << "one stop; another would change nothing";
    EXPECT_LT(ticks[0], 10 + 100);  // not asleep: a busy machine may be a little late
    EXPECT_EQ(rig.music.sent, Sent{"stop"});
    EXPECT_EQ(rig.music.mode(), MediaMode::Stopped);

    clock.restart();
    rig.switchMusic(true);
    runEventLoop(50);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_LT(ticks[1], 10 + 100);
    EXPECT_EQ(rig.music.sent, (Sent{"stop", "open", "play"})) << "from the beginning";
}

TEST(Sounds, OffAndOnAgainBetweenTwoTicksChangesNothing)
{
    SoundRig rig;
    rig.newGame();
    rig.clearRecords();
    rig.switchMusic(false);
    rig.switchMusic(true);
    runEventLoop(100);
    EXPECT_TRUE(rig.music.sent.empty());
    EXPECT_EQ(rig.music.mode(), MediaMode::Playing);
}

// The window holds the first music start back until it has been drawn:
// meanwhile nothing reaches the music player and its timer sleeps, while
// effects play at once. The release starts the music as the new game would
// have, with the switch as it is by then, and reports what fails.
struct HoldCase {
    const char* name;
    std::function<void(SoundRig&)> meanwhile;
    Sent atRelease;
    Sent errors;
};

void PrintTo(const HoldCase& row, std::ostream* out)
{
    *out << row.name;
}

class HeldMusicStart : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HeldMusicStart, WaitsForItsRelease)
{
    const HoldCase& row = GetParam();
    SoundRig rig;
    rig.sounds.holdMusicStart();
    rig.newGame();
    row.meanwhile(rig);
    runEventLoop(50);
    EXPECT_TRUE(rig.music.sent.empty());
    EXPECT_EQ(rig.music.modeQueries, 0) << "not even asked";
    EXPECT_TRUE(rig.musicTimer.sleeping());
    EXPECT_TRUE(rig.errors.messages().empty());
    EXPECT_EQ(rig.screen.pictures[48], kBack) << "dealt";
    rig.click(1);
    rig.click(2);
    EXPECT_EQ(rig.effects.sent, kMatch) << "an effect needs no waiting";

    rig.run([&rig] { rig.sounds.releaseMusicStart(); });
    EXPECT_FALSE(rig.sounds.musicStartHeld());
    EXPECT_EQ(rig.music.sent, row.atRelease);
    EXPECT_EQ(rig.errors.messages(), row.errors);
    rig.run([&rig] { rig.sounds.releaseMusicStart(); });
    EXPECT_EQ(rig.music.sent, row.atRelease) << "released once";
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, HeldMusicStart,
    ::testing::Values(
        HoldCase{"StartsTheTune", [](SoundRig&) {}, kStartsTheTune, {}},
        HoldCase{"TwoNewGamesStartItOnce", [](SoundRig& rig) { rig.newGame(); }, kStartsTheTune, {}},
        HoldCase{"MusicSwitchedOffMeanwhile", [](SoundRig& rig) { rig.switchMusic(false); }, {"name vinkora.mid"}, {}},
        HoldCase{"NoDevice",
                 [](SoundRig& rig) { rig.music.failure = machineError("No audio device"); },
                 {"name vinkora.mid", "open"},
                 {"No audio device"}}));

TEST(Sounds, ReleasedWithNoStartAskedForTheMusicTimerWaitsForANewGame)
{
    SoundRig rig;
    rig.sounds.holdMusicStart();
    rig.run([&rig] { rig.sounds.releaseMusicStart(); });
    runEventLoop(50);
    EXPECT_TRUE(rig.music.sent.empty());
    EXPECT_TRUE(rig.musicTimer.sleeping());
    rig.newGame();
    EXPECT_EQ(rig.music.sent, kStartsTheTune);
}

// With nothing that a tick could start or stop the timer sleeps until a new
// game or a switch: here the music file failed to open.
TEST(Sounds, APlayerThatIsNotOpenLetsTheTimerSleepUntilANewGame)
{
    SoundRig rig;
    rig.music.failsToOpen = true;
    rig.newGame();
    EXPECT_TRUE(rig.musicTimer.sleeping());
    runEventLoop(100);
    EXPECT_EQ(rig.musicTicks, 0);
    rig.music.failsToOpen = false;
    rig.newGame();
    EXPECT_EQ(rig.music.mode(), MediaMode::Playing);
    EXPECT_EQ(rig.errors.messages().size(), 1u);
}

}  // namespace
}  // namespace vinkora::testing
