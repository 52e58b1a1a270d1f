// The music and the effects switched from the menu, heard through SDL's
// disk audio driver, which writes what the game plays to a file in real time.

#include <chrono>

#include "end_to_end.h"
#include "memory_player.h"
#include "sound_fixture.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

// Loud enough to be a tune or an effect, not the dither of a silent synthesizer.
constexpr int kAudible = 1000;

class EndToEndSound : public EndToEnd {
protected:
    void SetUp() override
    {
        QProcessEnvironment audio;
        audio.insert("SDL_AUDIODRIVER", "disk");
        audio.insert("SDL_DISKAUDIOFILE", file_);
        ASSERT_EQ(game.start({}, audio), "");
    }

    Capture capture() const { return Capture(file_.toStdString()); }
    std::int64_t frames() const { return capture().frames(); }

    // The capture once it holds `ms` more than `from`.
    Capture captureUntil(std::int64_t from, int ms) const
    {
        const std::int64_t until = from + framesOf(ms);
        GameOnScreen::waitFor([&] { return frames() >= until; }, std::chrono::milliseconds(ms) + 10s);
        return capture();
    }

    // "&Parinktys" is the second menu; M is "&Muzika", G is "&Garsas".
    void menuOption(const char* key) { game.mainWindowKeys({"alt+zcaron", "Right", key}); }

    // Turns cards as a careful player does until it knows a pair it has not
    // yet turned; a pair found on the way is turned at once.
    void learnAPair(MemoryPlayer& player)
    {
        while (!player.knowsPair() && !HasFatalFailure())
            ASSERT_EQ(player.turn(), "");
    }

    const QString file_ = game.path("audio.raw");
};

TEST_F(EndToEndSound, MusicAndEffectsFollowTheirMenuSwitches)
{
    // The music plays from the start, and goes on until "Muzika" is unchecked.
    const Capture start = captureUntil(0, 3000);
    ASSERT_GE(start.frames(), framesOf(3000)) << "the disk driver captured no sound";
    EXPECT_GE(start.peak(framesOf(1000), framesOf(3000)), kAudible) << "no music";
    menuOption("m");
    const std::int64_t musicOff = frames();
    const Capture off = captureUntil(musicOff, 1500);
    EXPECT_GE(off.peak(musicOff - framesOf(1000), musicOff), kAudible) << "no music before the switch";
    EXPECT_LT(off.peak(musicOff + framesOf(300), musicOff + framesOf(1500)), kSilence) << "music after the switch";

    // With "Garsas" unchecked a pair and the misses before it are silent.
    menuOption("g");
    const std::int64_t effectsOff = frames();
    MemoryPlayer player(game);
    ASSERT_NO_FATAL_FAILURE(learnAPair(player));
    ASSERT_EQ(player.turn(), "");
    const std::int64_t silentPair = frames();
    EXPECT_LT(captureUntil(silentPair, 1000).peak(effectsOff + framesOf(300), silentPair + framesOf(1000)), kSilence)
        << "an effect with Garsas off";

    // Checked again, the next pair is heard.
    ASSERT_NO_FATAL_FAILURE(learnAPair(player));
    menuOption("g");
    const std::int64_t effectsOn = frames();
    EXPECT_LT(captureUntil(effectsOn, 300).peak(effectsOn, effectsOn + framesOf(300)), kSilence);
    const int pairs = player.pairs();
    ASSERT_EQ(player.turn(), "");
    ASSERT_EQ(player.pairs(), pairs + 1);
    EXPECT_GE(captureUntil(effectsOn, 2000).peak(effectsOn, effectsOn + framesOf(2000)), kAudible)
        << "no effect for a pair with Garsas on";

    // And the music comes back with its switch.
    menuOption("m");
    const std::int64_t musicOn = frames();
    EXPECT_GE(captureUntil(musicOn, 3000).peak(musicOn + framesOf(1000), musicOn + framesOf(3000)), kAudible)
        << "no music after the switch";
}

}  // namespace
}  // namespace vinkora::testing
