// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with its own two media players: what a player hears,
// captured by SDL's disk driver, and what the failing sounds leave. When
// the window starts, stops and reports its players is the wiring's, tested
// once on recording players in sound_wiring_test.cpp.

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>

#include "modal_script.h"
#include "sound/audio_output.h"
#include "sound/output_meter.h"
#include "support/event_loop.h"
#include "support/sound_fixture.h"
#include "ui/windows/window_sounds.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

using ::testing::HasSubstr;

constexpr std::int64_t kBuffer = kOutputFrames;
constexpr std::int64_t kTick = framesOf(ToolkitTimer::kShortestTickMs + 50);  // and some for a busy machine

// Each effect a steady offset of its own, which the mean of the mix shows.
std::int16_t levelOf(Effect effect)
{
    static constexpr std::int16_t levels[] = {4000, -4000, 8000, -8000};
    return levels[static_cast<int>(effect)];
}

// The window with its own sounds in a game folder that holds the test tune
// and the four test effects. The disk driver, started first, captures them.
struct SoundWindow {
    SoundWindow()
    {
        writeFile(kMusicFile, testTune());
        for (const Effect effect : {Effect::Match, Effect::Miss, Effect::Win, Effect::Loss})
            writeFile(EffectFile(effect), steadyWave(levelOf(effect), 400));
    }

    // The window made and dealt; its music waits for its first frame.
    TForm1& make()
    {
        rig.form = std::make_unique<TForm1>(rig.state, TForm1::Services{rig.random, rig.results, nullptr, &rig.win});
        return *rig.form;
    }
    // Shown, drawn, and its music started.
    TForm1& show()
    {
        rig.form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(rig.form.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !rig.form->musicStartHeld(); }, 2000));
        startedAt = mixedFrames();
        return *rig.form;
    }
    TForm1& open()
    {
        make();
        return show();
    }
    // Closes the window, and with it the players and the device.
    Capture close()
    {
        rig.form.reset();
        return audio.capture();
    }

    DiskAudio audio;
    WindowRig rig;
    std::int64_t startedAt = 0;  // where the music start was made
};

TEST(WindowSound, TheMusicPlaysFromStartUpAndLoops)
{
    SoundWindow window;
    TForm1& form = window.open();
    EXPECT_TRUE(window.rig.errors.messages().empty());
    EXPECT_EQ(form.MediaPlayer1.fileName(), "vinkora.mid");
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::Playing);
    EXPECT_TRUE(form.Timer3.enabled());
    EXPECT_TRUE(form.Timer3.sleeping()) << "no ticks while the tune plays";
    // As long as the device takes for it: on a busy machine it may fall behind the clock.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return mixedFrames() >= window.startedAt + framesOf(2 * kTestTuneMs + 400); }, 10'000));
    const Capture out = window.close();

    const auto start = out.firstSound(0);
    ASSERT_TRUE(start) << "nothing heard";
    EXPECT_LE(*start, window.startedAt + kBuffer) << "the tune starts with the window";
    for (const auto& [from, to] : out.silences(framesOf(2)))
        ADD_FAILURE() << "a gap of " << msOf(to - from) << " ms at " << msOf(from - *start) << " ms";
    EXPECT_GE(msOf(out.soundEnd() - *start), 2 * kTestTuneMs + 300) << "two passes and a third going";
}

// The board is on the screen before anything of the sound is waited for:
// when the window is first drawn the tune is not open and the device is
// closed. The music starts right after, with the window still built.
TEST(WindowSound, TheBoardIsDrawnBeforeTheMusicStarts)
{
    SoundWindow window;
    TForm1& form = window.make();
    struct FirstPaint : QObject {
        TForm1& form;
        SoundWindow& window;
        bool seen = false;
        MediaMode music = MediaMode::Playing;
        bool deviceOpen = true;
        bool dealt = false;
        FirstPaint(TForm1& f, SoundWindow& w) : form(f), window(w) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !std::exchange(seen, true)) {
                music = form.MediaPlayer1.mode();
                deviceOpen = audioDeviceOpen();
                dealt = window.rig.showsFile(48, "paveiksliukai\\knopka.bmp");
            }
            return false;
        }
    } paint(form, window);
    form.installEventFilter(&paint);
    EXPECT_TRUE(form.musicStartHeld());
    window.show();
    ASSERT_TRUE(paint.seen);
    EXPECT_EQ(paint.music, MediaMode::NotOpen);
    EXPECT_FALSE(paint.deviceOpen);
    EXPECT_TRUE(paint.dealt);
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::Playing);
    EXPECT_TRUE(window.rig.errors.messages().empty());
    form.removeEventFilter(&paint);
}

// A pair found before the music has started, the window not yet drawn,
// sounds its effect at once; the music follows once the window is drawn.
TEST(WindowSound, AnEffectBeforeTheMusicStartsIsHeard)
{
    SoundWindow window;
    TForm1& form = window.make();
    const std::int64_t pairAt = mixedFrames();
    form.CellClick(1);
    form.CellClick(2);
    EXPECT_EQ(form.MediaPlayer2.mode(), MediaMode::Playing);
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::NotOpen) << "the music still waits";
    runEventLoop(500);  // past the effect: the window is not drawn meanwhile
    window.show();
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::Playing);
    runEventLoop(300);
    const Capture out = window.close();

    const std::int64_t during = pairAt + kBuffer + framesOf(50);
    EXPECT_NEAR(out.mean(during, during + framesOf(150)), levelOf(Effect::Match), 100.0) << "the effect alone";
    const auto music = out.firstSound(pairAt + framesOf(450));
    ASSERT_TRUE(music) << "no music after the effect";
    EXPECT_LE(*music, window.startedAt + kBuffer) << "the music once the window is drawn";
}

// Modal windows and error boxes run event loops of their own; the music
// timer ticks in them too.
TEST(WindowSound, TheMusicLoopsWhileAModalWindowIsOpen)
{
    SoundWindow window;
    TForm1& form = window.open();
    QDialog modal;  // application modal: the main window takes no input
    QTimer::singleShot(kTestTuneMs + 400, &modal, &QDialog::accept);
    modal.exec();
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::Playing);
    const Capture out = window.close();
    const auto start = *out.firstSound(0);
    for (const auto& [from, to] : out.silences(framesOf(2)))
        ADD_FAILURE() << "a gap of " << msOf(to - from) << " ms at " << msOf(from - start) << " ms";
    EXPECT_GE(msOf(out.soundEnd() - start), kTestTuneMs + 300) << "the second pass plays";
}

// With both switches off the device sleeps, and the window's timers do not
// wake it; "Muzika" on again brings the tune back from its start.
TEST(WindowSound, WithAllSoundOffTheDeviceSleepsUntilTheMusicIsOnAgain)
{
    SoundWindow window;
    TForm1& form = window.open();
    runEventLoop(300);
    form.Muzika1->trigger();
    form.Garsas1->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !audioDeviceOpen(); }, static_cast<int>(AudioOutput::kLinger.count()) + 3000));
    runEventLoop(500);
    EXPECT_FALSE(audioDeviceOpen()) << "woken at rest";
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::Stopped);
    form.Muzika1->trigger();
    runEventLoop(500);
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::Playing);
    const Capture out = window.close();

    const auto start = *out.firstSound(0);
    const auto rest = out.firstSilence(start, framesOf(1000));
    ASSERT_TRUE(rest);
    const auto again = out.firstSound(*rest);
    ASSERT_TRUE(again) << "not on again";
    const double loud = out.levelAt(start + framesOf(100));
    EXPECT_NEAR(out.levelAt(*again + framesOf(100)), loud, 0.2 * loud) << "the loud first note again";
}

// However the silence came, the device closes once nothing has been heard
// for its linger, and stays closed while the clock ticks on: only a sound
// that is heard keeps it open.
struct RestCase {
    const char* name;
    std::function<void(SoundWindow&)> play;
};

void PrintTo(const RestCase& row, std::ostream* out)
{
    *out << row.name;
}

class SilenceHowever : public ::testing::TestWithParam<RestCase> {};

// The longest a test effect or a fade rings after the order's last step,
// and the linger; a busy machine may be late to close.
constexpr int kRestLimitMs = 400 + static_cast<int>(AudioOutput::kLinger.count()) + 2500;

bool restsWithin(int ms)
{
    return QTest::qWaitFor([] { return !audioDeviceOpen(); }, ms);
}

TEST_P(SilenceHowever, ClosesTheDeviceWithinItsLinger)
{
    SoundWindow window;
    TForm1& form = window.open();
    runEventLoop(200);
    GetParam().play(window);
    EXPECT_TRUE(window.rig.errors.messages().empty());
    ASSERT_TRUE(restsWithin(kRestLimitMs)) << "the device never rested";
    // Two ticks of the clock, if it runs, and the music timer's.
    runEventLoop(2200);
    EXPECT_FALSE(audioDeviceOpen()) << "woken with nothing to hear";
    EXPECT_NE(form.MediaPlayer1.mode(), MediaMode::Playing);
}

void musicOff(SoundWindow& w)
{
    w.rig.form->Muzika1->trigger();
}
void effectsOff(SoundWindow& w)
{
    w.rig.form->Garsas1->trigger();
}
void turnTheFirstCard(SoundWindow& w)
{
    w.rig.clickCell(1);
}
void findAPair(SoundWindow& w)
{
    w.rig.clickCell(1);
    w.rig.clickCell(2);
}
void missAPair(SoundWindow& w)
{
    w.rig.clickCell(3);
    w.rig.clickCell(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.rig.form->Timer1.enabled(); }, 3000));
}

// Each order ends with everything silent, the clock running unless said.
RestCase restCase(const char* name, std::vector<void (*)(SoundWindow&)> steps)
{
    return {name, [steps](SoundWindow& w) {
                for (const auto step : steps)
                    step(w);
            }};
}

INSTANTIATE_TEST_SUITE_P(
    WindowSound, SilenceHowever,
    ::testing::Values(restCase("MusicOffBeforeTheGame", {musicOff}),
                      restCase("MusicOffBeforeTheGameThenACard", {musicOff, turnTheFirstCard}),
                      restCase("MusicOffDuringTheGame", {turnTheFirstCard, musicOff}),
                      restCase("MusicOffDuringTheGameWithEffectsOff", {effectsOff, turnTheFirstCard, musicOff}),
                      restCase("EffectsOffThenMusicOffDuringTheGame", {turnTheFirstCard, effectsOff, musicOff}),
                      restCase("MusicOffOnAndOffDuringTheGame", {turnTheFirstCard, musicOff,
                                                                 [](SoundWindow& w) {
                                                                     musicOff(w);  // on again: the tune restarts
                                                                     runEventLoop(300);
                                                                     EXPECT_EQ(w.rig.form->MediaPlayer1.mode(),
                                                                               MediaMode::Playing);
                                                                     musicOff(w);
                                                                 }}),
                      restCase("APairWithTheMusicOff", {musicOff, findAPair}),
                      restCase("AMissWithTheMusicOff", {musicOff, missAPair}),
                      restCase("APairAndAMissWithTheMusicOff", {musicOff, findAPair, missAPair}),
                      restCase("AWinWithTheMusicOff", {musicOff, [](SoundWindow& w) { w.rig.clickEveryCell(); }}),
                      restCase("ALossWithTheMusicOff", {musicOff,
                                                        [](SoundWindow& w) {
                                                            w.rig.state.Score = 1;
                                                            missAPair(w);
                                                            EXPECT_TRUE(w.rig.state.GameLost);
                                                        }}),
                      restCase("ANewGameWithTheMusicOff", {turnTheFirstCard, musicOff,
                                                           [](SoundWindow& w) {
                                                               w.rig.form->Naujas1->trigger();  // F2
                                                               EXPECT_EQ(w.rig.state.ElapsedSeconds, 0);
                                                           }}),
                      restCase("AWindowOpenedWithTheMusicOff",
                               {turnTheFirstCard, musicOff, [](SoundWindow& w) {
                                    // The help window's own event loop runs the clock's
                                    // and the music timer's ticks while it is open.
                                    ModalScript script;
                                    bool restedInside = false;
                                    script.then([&](QDialog&) { restedInside = restsWithin(kRestLimitMs); });
                                    w.rig.form->Kaipzaisti1->trigger();
                                    EXPECT_EQ(script.openings().size(), 1u);
                                    EXPECT_TRUE(restedInside) << "not while the window was open";
                                }})));

TEST(WindowSound, AnEffectSoundsOverTheMusicWhileEffectsAreOn)
{
    SoundWindow window;
    TForm1& form = window.open();
    runEventLoop(200);
    const std::int64_t pairAt = mixedFrames();
    window.rig.clickCell(1);
    window.rig.clickCell(2);
    runEventLoop(300);
    EXPECT_EQ(form.MediaPlayer2.fileName(), "plius.wav");
    form.Garsas1->trigger();
    const std::int64_t secondPairAt = mixedFrames();
    window.rig.clickCell(3);
    window.rig.clickCell(4);
    runEventLoop(300);
    EXPECT_EQ(window.rig.state.PairsFound, 2);
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::Playing);
    const Capture out = window.close();

    const std::int64_t during = pairAt + kBuffer + framesOf(50);
    EXPECT_NEAR(out.mean(during, during + framesOf(150)), levelOf(Effect::Match), 300.0) << "the effect";
    // Silence spreads by nothing; the soft test tune by a few hundred.
    EXPECT_GT(out.spread(during, during + framesOf(150)), 50.0) << "and the music with it";
    const std::int64_t after = secondPairAt + kBuffer + framesOf(150);
    EXPECT_NEAR(out.mean(after, after + framesOf(150)), 0.0, 300.0) << "no effect with the effects off";
    EXPECT_GT(out.spread(after, after + framesOf(150)), 50.0) << "the music goes on";
}

// The game's ends, each followed by its effect: the second of two effects
// cuts the first off.
struct EndCase {
    const char* name;
    std::function<void(SoundWindow&)> play;
    Effect last;
};

void PrintTo(const EndCase& row, std::ostream* out)
{
    *out << row.name;
}

class EndEffect : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndEffect, IsHeard)
{
    const EndCase& row = GetParam();
    SoundWindow window;
    TForm1& form = window.open();
    form.Muzika1->trigger();  // the effects alone
    row.play(window);
    const std::int64_t endAt = mixedFrames();
    EXPECT_EQ(form.MediaPlayer2.fileName(), EffectFile(row.last));
    runEventLoop(300);
    EXPECT_TRUE(window.rig.errors.messages().empty());
    const Capture out = window.close();
    const std::int64_t during = endAt + kBuffer + framesOf(50);
    EXPECT_NEAR(out.mean(during, during + framesOf(150)), levelOf(row.last), 100.0);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSound, EndEffect,
    ::testing::Values(EndCase{"WinAfterThe24thPair", [](SoundWindow& w) { w.rig.clickEveryCell(); }, Effect::Win},
                      EndCase{"LossOnScore",
                              [](SoundWindow& w) {
                                  w.rig.state.Score = 1;
                                  w.rig.clickCell(1);
                                  w.rig.clickCell(3);
                                  ASSERT_TRUE(QTest::qWaitFor([&] { return w.rig.state.GameLost; }, 2000));
                              },
                              Effect::Loss},
                      EndCase{"LossAt999Seconds",
                              [](SoundWindow& w) {
                                  w.rig.clickCell(1);
                                  w.rig.state.ElapsedSeconds = 998;
                                  w.rig.form->Timer2Timer();
                                  EXPECT_TRUE(w.rig.state.GameLost);
                              },
                              Effect::Loss}));

// A music file that cannot be played: one error each new game, at start-up
// too, and none from the timers.
struct MusicFault {
    const char* name;
    std::function<void()> spoil;
    const char* message;
};

void PrintTo(const MusicFault& row, std::ostream* out)
{
    *out << row.name;
}

class FaultyMusicFile : public ::testing::TestWithParam<MusicFault> {};

TEST_P(FaultyMusicFile, IsReportedOnceANewGame)
{
    const MusicFault& row = GetParam();
    SoundWindow window;
    row.spoil();
    TForm1& form = window.open();
    ASSERT_EQ(window.rig.errors.messages().size(), 1u);
    EXPECT_EQ(window.rig.errors.messages()[0], row.message);
    runEventLoop(200);
    form.Timer2Timer();
    EXPECT_EQ(window.rig.errors.messages().size(), 1u) << "none from the timers";
    form.Naujas1->trigger();
    EXPECT_EQ(window.rig.errors.messages().size(), 2u);
    EXPECT_EQ(form.MediaPlayer1.mode(), MediaMode::NotOpen);
    const Capture out = window.close();
    EXPECT_FALSE(out.firstSound(0)) << "nothing played, not for a moment";
}

INSTANTIATE_TEST_SUITE_P(WindowSound, FaultyMusicFile,
                         ::testing::Values(MusicFault{"Missing", [] { std::remove(kMusicFile); },
                                                      "Couldn't open vinkora.mid: No such file or directory"},
                                           MusicFault{"Empty", [] { writeFile(kMusicFile, {}); },
                                                      "vinkora.mid: not a MIDI tune (no MThd header)"},
                                           MusicFault{"CutShort",
                                                      [] {
                                                          Bytes tune = testTune();
                                                          tune.resize(tune.size() - 4);
                                                          writeFile(kMusicFile, tune);
                                                      },
                                                      "vinkora.mid: MIDI tune cut short"}));

// A missing effect file at each of the four points: reported there, and the
// game goes on as the rules say; a win is still won and saved.
struct EffectFault {
    const char* name;
    Effect missing;
    std::function<void(SoundWindow&)> play;
    int errors;
    std::function<void(SoundWindow&)> check;
};

void PrintTo(const EffectFault& row, std::ostream* out)
{
    *out << row.name;
}

class MissingEffectFile : public ::testing::TestWithParam<EffectFault> {};

TEST_P(MissingEffectFile, IsReportedAtItsStep)
{
    const EffectFault& row = GetParam();
    SoundWindow window;
    std::remove(EffectFile(row.missing));
    window.open();
    window.rig.log.clear();
    row.play(window);
    const auto& errors = window.rig.errors.messages();
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(row.errors));
    for (const std::string& message : errors)
        EXPECT_EQ(message, std::string("Couldn't open ") + EffectFile(row.missing) + ": No such file or directory");
    row.check(window);
    EXPECT_EQ(window.rig.form->MediaPlayer1.mode(), MediaMode::Playing) << "the music goes on";
}

void missAndTurnBack(SoundWindow& w, int first, int second)
{
    w.rig.clickCell(first);
    w.rig.clickCell(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.rig.form->Timer1.enabled(); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(
    WindowSound, MissingEffectFile,
    ::testing::Values(EffectFault{"Match", Effect::Match, [](SoundWindow& w) { w.rig.clickEveryCell(); }, 24,
                                  [](SoundWindow& w) {
                                      EXPECT_EQ(w.rig.state.PairsFound, 24);
                                      EXPECT_EQ(w.rig.state.Score, 97);
                                      EXPECT_TRUE(w.rig.state.GameWon);
                                      EXPECT_TRUE(Logs(w.rig.log, "save 97 0"));
                                      EXPECT_TRUE(Logs(w.rig.log, "best-five"));
                                  }},
                      EffectFault{"Miss", Effect::Miss,
                                  [](SoundWindow& w) {
                                      missAndTurnBack(w, 1, 3);
                                      missAndTurnBack(w, 1, 3);  // the turn is not stuck
                                  },
                                  2,
                                  [](SoundWindow& w) {
                                      EXPECT_EQ(w.rig.state.Score, 23);
                                      EXPECT_TRUE(w.rig.form->Image(1)->isEnabled());
                                      EXPECT_TRUE(w.rig.form->Image(3)->isEnabled());
                                      EXPECT_TRUE(w.rig.showsFile(3, "paveiksliukai\\knopka.bmp"));
                                  }},
                      EffectFault{"Win", Effect::Win, [](SoundWindow& w) { w.rig.clickEveryCell(); }, 1,
                                  [](SoundWindow& w) {
                                      EXPECT_TRUE(w.rig.state.GameWon);
                                      EXPECT_FALSE(w.rig.form->Timer2.enabled());
                                      EXPECT_TRUE(Logs(w.rig.log, "save 97 0"));
                                      EXPECT_TRUE(Logs(w.rig.log, "best-five"));
                                  }},
                      EffectFault{"Loss", Effect::Loss,
                                  [](SoundWindow& w) {
                                      w.rig.state.Score = 1;
                                      missAndTurnBack(w, 1, 3);
                                  },
                                  1,
                                  [](SoundWindow& w) {
                                      EXPECT_TRUE(w.rig.state.GameLost);
                                      EXPECT_FALSE(w.rig.form->Timer2.enabled());
                                      for (int cell = 1; cell <= 48; ++cell)
                                          EXPECT_FALSE(w.rig.form->Image(cell)->isEnabled()) << cell;
                                  }}));

// Without a soundfont the music fails once a run; the effects play.
TEST(WindowSound, WithoutASoundfontTheMusicFailsOnceAndTheEffectsPlay)
{
    const Soundfonts none({"/nonexistent/default-GM.sf2"});
    SoundWindow window;
    TForm1& form = window.open();
    ASSERT_EQ(window.rig.errors.messages().size(), 1u);
    EXPECT_THAT(window.rig.errors.messages()[0], HasSubstr("No General MIDI soundfont found"));
    runEventLoop(100);
    form.Naujas1->trigger();
    const std::int64_t pairAt = mixedFrames();
    window.rig.clickCell(1);
    window.rig.clickCell(2);
    EXPECT_EQ(form.MediaPlayer2.mode(), MediaMode::Playing);
    runEventLoop(300);
    EXPECT_EQ(window.rig.errors.messages().size(), 1u);
    const Capture out = window.close();
    const std::int64_t during = pairAt + kBuffer + framesOf(50);
    EXPECT_NEAR(out.mean(during, during + framesOf(150)), levelOf(Effect::Match), 100.0);
}

// A school PC without sound: the game is dealt and won, and the missing
// device is told once, until a switch turned off and on asks again.
TEST(WindowSound, WithoutAnAudioDeviceTheGameIsWonAndTheDeviceToldOnce)
{
    const ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    WindowRig rig;
    writeFile(kMusicFile, testTune());
    for (const Effect effect : {Effect::Match, Effect::Miss, Effect::Win, Effect::Loss})
        writeFile(EffectFile(effect), steadyWave(1000, 100));
    rig.form = std::make_unique<TForm1>(rig.state, TForm1::Services{rig.random, rig.results, nullptr, &rig.win});
    TForm1& form = *rig.form;
    EXPECT_TRUE(rig.errors.messages().empty()) << "not before the window is drawn";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.musicStartHeld(); }, 2000));
    const std::string noDevice = "Audio target 'nonexistent' not available";
    const auto told = [&] { return std::count(rig.errors.messages().begin(), rig.errors.messages().end(), noDevice); };
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{noDevice});
    for (int cell = 1; cell <= kCellCount; ++cell)
        EXPECT_TRUE(rig.showsFile(cell, "paveiksliukai\\knopka.bmp")) << "dealt: cell " << cell;

    rig.clickCell(1);
    rig.clickCell(3);  // a miss, and its effect when the pair turns back
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Timer1.enabled(); }, 2000));
    rig.clickEveryCell();
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_TRUE(std::any_of(rig.log.begin(), rig.log.end(),
                            [](const std::string& entry) { return entry.rfind("save 96 ", 0) == 0; }));
    EXPECT_TRUE(Logs(rig.log, "best-five"));
    form.Naujas1->trigger();
    runEventLoop(100);
    EXPECT_EQ(rig.errors.messages().size(), 1u) << "once a run, not at every effect and new game";

    // Each switch, off and on again, tries its player once more.
    form.Garsas1->trigger();
    form.Garsas1->trigger();
    rig.clickCell(1);
    rig.clickCell(2);
    EXPECT_EQ(told(), 2);
    rig.clickCell(3);
    rig.clickCell(4);
    EXPECT_EQ(told(), 2);
    EXPECT_EQ(rig.state.Score, 31) << "the effects' failure stops no step";
    form.Muzika1->trigger();
    form.Muzika1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told() == 3; }, 2000)) << "the music not tried again";
    form.Naujas1->trigger();
    runEventLoop(100);
    EXPECT_EQ(rig.errors.messages().size(), 3u);
}

}  // namespace
}  // namespace vinkora::testing
