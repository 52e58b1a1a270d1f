// SPDX-License-Identifier: GPL-3.0-or-later
// The device sleeps while nothing sounds, and wakes whole for the next sound.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "sound/audio_output.h"
#include "sound/media_player.h"
#include "sound/output_meter.h"
#include "support/sound_fixture.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

// The context switches of this process's threads but the calling one, and
// whether one of them is SDL's.
struct Threads {
    long long switches = 0;
    bool sdl = false;
};

Threads otherThreads()
{
    Threads threads;
    const std::string self = std::to_string(::gettid());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self)
            continue;
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads.sdl = threads.sdl || name.rfind("SDL", 0) == 0;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                threads.switches += std::stoll(line.substr(line.find(':') + 1));
    }
    return threads;
}

struct LastSound {
    const char* label;
    bool music;  // a tune stopped, or else an effect that ended by itself
};

std::ostream& operator<<(std::ostream& out, const LastSound& last)
{
    return out << last.label;
}

class DeviceAtRest : public ::testing::TestWithParam<LastSound> {};

// Open, SDL's audio thread wakes 43 times a second whatever it plays: at
// rest the process must not wake at all.
TEST_P(DeviceAtRest, SleepsAndWakesNothing)
{
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", "/dev/null");
    TempFolder files;
    const std::string name = files.path(GetParam().music ? "tune.mid" : "effect.wav");
    writeFile(name, GetParam().music ? testTune() : steadyWave(3000, 100));
    MediaPlayer player;
    player.setFileName(name);
    player.open();
    player.play();
    std::this_thread::sleep_for(200ms);
    if (GetParam().music)
        player.stop();
    const auto quiet = MediaClock::now();
    ASSERT_TRUE(audioDeviceOpen());
    ASSERT_TRUE(waitUntil([] { return !audioDeviceOpen(); }, AudioOutput::kLinger + 3s));
    EXPECT_GE(MediaClock::now() - quiet, AudioOutput::kLinger - 200ms) << "it lingers first";

    std::this_thread::sleep_for(100ms);
    const Threads before = otherThreads();
    std::this_thread::sleep_for(2s);
    const Threads after = otherThreads();
    EXPECT_FALSE(after.sdl) << "SDL's audio thread is gone";
    EXPECT_LT(after.switches - before.switches, 4) << "wake-ups in 2 s, where an open device makes 86";
    EXPECT_EQ(player.mode(), MediaMode::Stopped) << "the player stays open";
}

INSTANTIATE_TEST_SUITE_P(Sound, DeviceAtRest,
                         ::testing::Values(LastSound{"AfterAnEffect", false}, LastSound{"AfterTheMusicStopped", true}),
                         [](const auto& row) { return std::string(row.param.label); });

// Every frame of an effect played on a sleeping device is heard, after
// silence and with nothing before it.
TEST(DeviceAsleep, AnEffectAfterARestIsHeardWhole)
{
    DiskAudio audio;
    TempFolder files;
    const std::string first = files.path("first.wav");
    const std::string second = files.path("second.wav");
    writeFile(first, steadyWave(3000, 100));
    writeFile(second, steadyWave(-6000, 300));
    {
        MediaPlayer effects;
        effects.setFileName(first);
        effects.open();
        effects.play();
        ASSERT_TRUE(waitUntil([] { return !audioDeviceOpen(); }, AudioOutput::kLinger + 3s));
        std::this_thread::sleep_for(500ms);
        effects.setFileName(second);
        effects.open();
        effects.play();
        ASSERT_TRUE(waitUntil([&] { return effects.mode() == MediaMode::Stopped; }));
        std::this_thread::sleep_for(100ms);
    }
    const Capture out = audio.capture();
    std::int64_t whole = 0;
    std::optional<std::int64_t> onset;
    for (std::int64_t frame = 0; frame < out.frames(); ++frame) {
        if (out.mean(frame, frame + 1) != -6000.0)
            continue;
        onset = onset.value_or(frame);
        ++whole;
    }
    ASSERT_TRUE(onset) << "not heard";
    EXPECT_EQ(whole, framesOf(300)) << "every frame of it";
    EXPECT_EQ(out.peak(*onset - framesOf(200), *onset), 0) << "silence before it";
}

// Sounds closer together than the linger find the device open.
TEST(DeviceAsleep, StaysOpenBetweenSoundsCloseTogether)
{
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", "/dev/null");
    TempFolder files;
    const std::string effect = files.path("effect.wav");
    writeFile(effect, steadyWave(3000, 100));
    MediaPlayer effects;
    effects.setFileName(effect);
    for (int i = 0; i < 3; ++i) {
        effects.open();
        effects.play();
        EXPECT_FALSE(waitUntil([] { return !audioDeviceOpen(); }, AudioOutput::kLinger / 2)) << "closed after " << i;
    }
}

}  // namespace
}  // namespace vinkora::testing
