// SPDX-License-Identifier: GPL-3.0-or-later
// The music and the effects switched from the menu, heard through SDL's
// disk audio driver, which writes what the game plays in real time to a
// sound card of the test's that keeps the time while the device sleeps. A loaded machine may take its time over a command, so the checks
// wait for what they listen for rather than for a fixed time.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unistd.h>

#include "end_to_end.h"
#include "memory_player.h"
#include "screen_table.h"
#include "support/sound_fixture.h"
#include "support/test_tools.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

// Loud enough to be a tune or an effect, not the dither of a silent synthesizer.
constexpr int kAudible = 1000;
// Longer than any rest of the tune: the music has stopped.
constexpr int kStoppedMs = 3000;

class EndToEndSound : public EndToEnd {
protected:
    void SetUp() override
    {
        QProcessEnvironment audio;
        audio.insert("SDL_AUDIODRIVER", "disk");
        audio.insert("SDL_DISKAUDIOFILE", QString::fromStdString(card_.fifo()));
        ASSERT_EQ(game.start({}, audio), "");
    }

    Capture capture() const { return Capture(file_.toStdString()); }
    // Without reading the capture: it grows by 176 kB a second.
    std::int64_t frames() const
    {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file_.toStdString(), error);
        return error ? 0 : static_cast<std::int64_t>(bytes / 4);
    }

    // The capture once it holds `ms` past the frame `from`.
    Capture captureUntil(std::int64_t from, int ms) const
    {
        const std::int64_t until = from + framesOf(ms);
        GameOnScreen::waitFor([&] { return frames() >= until; }, std::chrono::milliseconds(ms) + 10s);
        return capture();
    }

    // The frame the capture shows something at, once it does.
    std::optional<std::int64_t> waitInCapture(
        const std::function<std::optional<std::int64_t>(const Capture&)>& find) const
    {
        std::optional<std::int64_t> found;
        GameOnScreen::waitFor([&] { return (found = find(capture())).has_value(); }, 20s);
        return found;
    }

    // "&Parinktys" is the second menu; M is "&Muzika", G is "&Garsas".
    void menuOption(const char* key) { game.mainWindowKeys({"alt+zcaron", "Right", key}); }

    const QString file_ = game.path("audio.raw");
    // The device sleeps while nothing sounds: the card keeps the file's time.
    const SoundCard card_{game.path("audio.fifo").toStdString(), file_.toStdString()};
};

TEST_F(EndToEndSound, MusicAndEffectsFollowTheirMenuSwitches)
{
    // The music plays from the start, and goes on until "Muzika" is unchecked.
    const Capture start = captureUntil(0, 3000);
    ASSERT_GE(start.frames(), framesOf(3000)) << "the disk driver captured no sound";
    EXPECT_GE(start.peak(framesOf(1000), framesOf(3000)), kAudible) << "no music";
    menuOption("m");
    const std::int64_t musicOff = frames();
    EXPECT_GE(capture().peak(musicOff - framesOf(1000), musicOff), kAudible) << "no music before the switch";
    const std::optional<std::int64_t> stopped =
        waitInCapture([&](const Capture& c) { return c.firstSilence(musicOff, framesOf(kStoppedMs)); });
    ASSERT_TRUE(stopped) << "the music goes on after the switch";

    // With "Garsas" unchecked a pair and the misses before it are silent.
    menuOption("g");
    ScreenTable table(game);
    MemoryPlayer player(table);
    ASSERT_EQ(player.learnAPair(), "");
    ASSERT_EQ(player.turn(), "");
    const std::int64_t silentPair = frames();
    EXPECT_LT(captureUntil(silentPair, 1000).peak(*stopped, silentPair + framesOf(1000)), kSilence)
        << "an effect with Garsas off";

    // Checked again, the next pair is heard: its effect starts before its
    // second card shows.
    ASSERT_EQ(player.learnAPair(), "");
    menuOption("g");
    const std::int64_t effectsOn = frames();
    const int pairs = player.pairs();
    ASSERT_EQ(player.turn(), "");
    ASSERT_EQ(player.pairs(), pairs + 1);
    const std::int64_t paired = frames();
    EXPECT_GE(captureUntil(paired, 1000).peak(effectsOn, paired + framesOf(1000)), kAudible)
        << "no effect for a pair with Garsas on";

    // And the music comes back with its switch.
    menuOption("m");
    const std::int64_t musicOn = frames();
    const std::optional<std::int64_t> back = waitInCapture([&](const Capture& c) { return c.firstSound(musicOn); });
    ASSERT_TRUE(back) << "no music after the switch";
    EXPECT_GE(captureUntil(*back, 2000).peak(*back, *back + framesOf(2000)), kAudible);
}

// The soundfont only in a folder of XDG_DATA_DIRS, under the name other
// systems give it, the system's sound folders hidden from the game by a
// private mount namespace: the music plays, and no box says it cannot.
class SoundfontOnTheSearchPath : public EndToEndSound {
protected:
    void SetUp() override {}  // the test starts the game
};

TEST_F(SoundfontOnTheSearchPath, TheMusicPlaysWithNoBox)
{
    const QString system = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_UNSHARE, "unshare");
    if (!QFileInfo(system).isFile())
        GTEST_SKIP() << system.toStdString() << " is not installed (timgm6mb-soundfont)";
    QTemporaryDir data;
    ASSERT_TRUE(QDir().mkpath(data.filePath("share/soundfonts")));
    ASSERT_TRUE(QDir().mkpath(data.filePath("empty")));
    ASSERT_TRUE(QFile::copy(system, data.filePath("share/soundfonts/TimGM6mb.sf2")));
    // As root a mount namespace of its own; otherwise in a user namespace too.
    game.startThrough({QStringLiteral(VINKORA_UNSHARE), ::geteuid() == 0 ? "-m" : "-rm", "--propagation", "private",
                       "sh", "-c", "mount --bind \"$1\" /usr/share/sounds && shift && exec \"$@\"", "sh",
                       data.filePath("empty")});
    QProcessEnvironment environment;
    environment.insert("SDL_AUDIODRIVER", "disk");
    environment.insert("SDL_DISKAUDIOFILE", QString::fromStdString(card_.fifo()));
    environment.insert("XDG_DATA_DIRS", data.filePath("share") + ":/usr/share");
    ASSERT_EQ(game.start({}, environment), "");

    const Capture start = captureUntil(0, 3000);
    ASSERT_GE(start.frames(), framesOf(3000)) << "the disk driver captured no sound";
    EXPECT_GE(start.peak(framesOf(1000), framesOf(3000)), kAudible) << "no music";
    EXPECT_EQ(game.titles(), QStringList{"Vinkora"}) << "a box besides the main window";
}

}  // namespace
}  // namespace vinkora::testing
