// SPDX-License-Identifier: GPL-3.0-or-later
// The staged effects against the staged tune as the game's synthesizer
// renders it (FluidSynth with its default settings at the device's rate and
// the soundfont the game picks first): an effect stands out from the music
// by a few dB, never by so much that a player who can hear the tune is
// startled, and the two together never reach full scale.

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <fluidsynth.h>
#include <memory>
#include <sys/stat.h>

#include "midi_reader.h"
#include "sound/audio_output.h"
#include "sound_files.h"
#include "wave_reader.h"

namespace vinkora::testing {
namespace {

// How a listener hears an effect: its loudest 0.4 s, over the music's
// level across the whole loop.
constexpr double kMoment = 0.4;
constexpr double kLeastLead = 3, kMostLead = 10;  // dB
constexpr double kQuietestMusic = -28;            // dBFS RMS

struct Rendered {
    std::vector<double> samples;  // interleaved stereo, -1..1
    std::string fault;
};

// One pass of the tune, as long as the tune, rendered the way the game's
// synthesizer plays it.
Rendered renderTune(const std::string& soundfont, const std::string& bytes)
{
    const MidiFile midi = readMidi(bytes);
    if (!midi.fault.empty())
        return {{}, midi.fault};
    const auto deleteSettings = [](fluid_settings_t* s) { delete_fluid_settings(s); };
    const auto deleteSynth = [](fluid_synth_t* s) { delete_fluid_synth(s); };
    const auto deletePlayer = [](fluid_player_t* p) { delete_fluid_player(p); };
    std::unique_ptr<fluid_settings_t, decltype(deleteSettings)> settings(new_fluid_settings(), deleteSettings);
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kOutputRate);
    std::unique_ptr<fluid_synth_t, decltype(deleteSynth)> synth(new_fluid_synth(settings.get()), deleteSynth);
    if (fluid_synth_sfload(synth.get(), soundfont.c_str(), 1) == FLUID_FAILED)
        return {{}, "cannot read " + soundfont};
    std::unique_ptr<fluid_player_t, decltype(deletePlayer)> player(new_fluid_player(synth.get()), deletePlayer);
    fluid_player_add_mem(player.get(), bytes.data(), bytes.size());
    fluid_player_play(player.get());

    const auto frames = static_cast<std::size_t>(midi.seconds(midi.endTick()) * kOutputRate);
    std::vector<std::int16_t> block(static_cast<std::size_t>(kOutputFrames * kOutputChannels));
    Rendered tune;
    tune.samples.reserve(frames * kOutputChannels);
    for (std::size_t done = 0; done < frames; done += kOutputFrames) {
        fluid_synth_write_s16(synth.get(), kOutputFrames, block.data(), 0, kOutputChannels, block.data(), 1,
                              kOutputChannels);
        for (const std::int16_t s : block)
            tune.samples.push_back(s / 32768.0);
    }
    return tune;
}

double peakOf(const std::vector<double>& samples)
{
    return std::pow(10.0, peakDb(samples) / 20);
}

class Balance : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        // The one the game takes: the first of its places that holds one.
        const std::vector<std::string>& candidates = soundfontCandidates();
        const auto found = std::find_if(candidates.begin(), candidates.end(), [](const std::string& path) {
            struct stat status {};
            return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
        });
        ASSERT_NE(found, candidates.end()) << "no soundfont in " << candidates.front() << " and the rest";
        const std::string soundfont = *found;
        const std::string bytes = fileBytes(stagedSound("vinkora.mid"));
        ASSERT_FALSE(bytes.empty()) << "no " << stagedSound("vinkora.mid");
        music = new Rendered(renderTune(soundfont, bytes));
    }
    static void TearDownTestSuite()
    {
        delete music;
        music = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(music, nullptr);
        ASSERT_EQ(music->fault, "");
        ASSERT_FALSE(music->samples.empty());
        const std::string bytes = fileBytes(stagedSound(GetParam()));
        ASSERT_FALSE(bytes.empty()) << "no " << stagedSound(GetParam());
        effect = readWave(bytes);
        ASSERT_EQ(effect.fault, "");
        ASSERT_FALSE(effect.samples.empty());
    }

    static Rendered* music;
    WaveFile effect;
};

Rendered* Balance::music = nullptr;

TEST_P(Balance, EffectStandsAFewDbOverTheMusic)
{
    const double musicDb = rmsDb(music->samples);
    EXPECT_GE(musicDb, kQuietestMusic) << "a tune this quiet has the player turn the volume up";
    const double effectDb = loudestMomentDb(effect.samples, effect.sampleRate, 1, kMoment);
    EXPECT_GE(effectDb - musicDb, kLeastLead) << "effect " << effectDb << " dBFS, music " << musicDb << " dBFS";
    EXPECT_LE(effectDb - musicDb, kMostLead) << "effect " << effectDb << " dBFS, music " << musicDb << " dBFS";
}

// The mixer adds the effect to the music: their peaks meeting must stay
// below full scale, with the music's own rendering unclipped.
TEST_P(Balance, EffectOverTheLoudestMusicNeverClips)
{
    const double together = peakOf(effect.samples) + peakOf(music->samples);
    EXPECT_LT(20 * std::log10(together), -0.5)
        << "effect peak " << peakDb(effect.samples) << " dBFS, music peak " << peakDb(music->samples) << " dBFS";
}

// The measure finds a short burst in a long silence at the burst's level.
TEST(LoudestMoment, IsTheLevelOfTheLoudestStretch)
{
    constexpr int kRate = 1000;
    std::vector<double> samples(2000, 0.0);
    for (std::size_t i = 1500; i < 1700; ++i)  // 0.2 s, alternating +-0.5
        samples[i] = i % 2 ? 0.5 : -0.5;
    EXPECT_NEAR(loudestMomentDb(samples, kRate, 1, 0.4), 20 * std::log10(0.5) + 10 * std::log10(0.5), 0.01);
    EXPECT_NEAR(loudestMomentDb(samples, kRate, 1, 0.2), 20 * std::log10(0.5), 0.01);
    EXPECT_NEAR(loudestMomentDb(samples, kRate, 1, 5), rmsDb(samples), 0.01);  // longer than the sound
}

INSTANTIATE_TEST_SUITE_P(Staged, Balance,
                         ::testing::Values("plius.wav", "minus.wav", "laimejimas.wav", "pralosimas.wav"),
                         [](const ::testing::TestParamInfo<const char*>& effect) {
                             const std::string file = effect.param;
                             return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace vinkora::testing
