// SPDX-License-Identifier: GPL-3.0-or-later
// The four staged effects read back: sound 16-bit PCM files as long as
// their moment in the game wants, free of clicks, their pitch moving the
// way the event says (how loud they are against the music: balance_test).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sound_files.h"
#include "wave_reader.h"

namespace vinkora::testing {
namespace {

enum class Pitch { Rises, Falls, Low };

struct EffectCase {
    const char* file;
    double shortest, longest;  // seconds
    Pitch pitch;
};

const EffectCase kEffects[] = {
    {"plius.wav", 0.3, 0.5, Pitch::Rises},       // a bright rising chime: a pair
    {"minus.wav", 0.2, 0.4, Pitch::Low},         // a low short buzz: a miss
    {"laimejimas.wav", 1.5, 2.5, Pitch::Rises},  // a fanfare: a win
    {"pralosimas.wav", 1.0, 1.5, Pitch::Falls},  // a falling phrase: a loss
};

void PrintTo(const EffectCase& effect, std::ostream* out)
{
    *out << effect.file;
}

class EffectFileTest : public ::testing::TestWithParam<EffectCase> {
protected:
    void SetUp() override
    {
        const std::string bytes = fileBytes(stagedSound(GetParam().file));
        ASSERT_FALSE(bytes.empty()) << "no " << stagedSound(GetParam().file);
        wave = readWave(bytes);
        ASSERT_EQ(wave.fault, "");
        ASSERT_FALSE(wave.samples.empty());
    }

    std::vector<double> part(double from, double to) const
    {
        const auto at = [&](double fraction) {
            return wave.samples.begin() + static_cast<long>(fraction * static_cast<double>(wave.samples.size()));
        };
        return {at(from), at(to)};
    }

    WaveFile wave;
};

TEST_P(EffectFileTest, IsSixteenBitPcmAt44100Hz)
{
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_EQ(wave.sampleRate, 44100);
}

TEST_P(EffectFileTest, LastsAsLongAsItsMomentWants)
{
    EXPECT_GE(wave.seconds(), GetParam().shortest);
    EXPECT_LE(wave.seconds(), GetParam().longest);
}

// A sound that starts or stops away from silence clicks.
TEST_P(EffectFileTest, StartsAndEndsInSilence)
{
    const double peak = std::pow(10.0, peakDb(wave.samples) / 20);
    const std::size_t millisecond = static_cast<std::size_t>(wave.sampleRate / 1000);
    EXPECT_LT(std::abs(wave.samples.front()), 0.01);
    EXPECT_LT(std::abs(wave.samples.back()), 0.01);
    const auto loudest = [](auto from, auto to) {
        double most = 0;
        for (auto it = from; it != to; ++it)
            most = std::max(most, std::abs(*it));
        return most;
    };
    const auto& s = wave.samples;
    EXPECT_LT(loudest(s.begin(), s.begin() + static_cast<long>(millisecond)), 0.25 * peak) << "the first ms";
    EXPECT_LT(loudest(s.end() - static_cast<long>(millisecond), s.end()), 0.25 * peak) << "the last ms";
}

TEST_P(EffectFileTest, PitchMovesTheWayItsMomentSays)
{
    const double first = dominantFrequency(part(0, 0.25), wave.sampleRate);
    const double last = dominantFrequency(part(0.75, 1), wave.sampleRate);
    const double wholeTone = std::pow(2.0, 2.0 / 12);
    switch (GetParam().pitch) {
    case Pitch::Rises: EXPECT_GT(last, first * wholeTone) << "from " << first << " Hz to " << last << " Hz"; break;
    case Pitch::Falls: EXPECT_LT(last * wholeTone, first) << "from " << first << " Hz to " << last << " Hz"; break;
    case Pitch::Low:
        EXPECT_LT(first, 300.0);
        EXPECT_LT(last, 300.0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Staged, EffectFileTest, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& effect) {
                             const std::string file = effect.param.file;
                             return file.substr(0, file.find('.'));
                         });

TEST(WaveReader, RefusesSpoiledCopiesOfAnEffect)
{
    const std::string good = fileBytes(stagedSound("plius.wav"));
    ASSERT_GE(good.size(), 44u);
    ASSERT_EQ(good.substr(12, 4), "fmt ");
    std::string floats = good, eightBits = good;
    floats[20] = 3;     // IEEE float samples
    eightBits[34] = 8;  // bits a sample
    expectRefused(readWave, {
                                {"cut short", good.substr(0, good.size() - 2), "does not match"},
                                {"float samples", floats, "not PCM"},
                                {"eight bits", eightBits, "not 16"},
                            });
}

}  // namespace
}  // namespace vinkora::testing
