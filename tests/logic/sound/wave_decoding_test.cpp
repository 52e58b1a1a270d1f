// SPDX-License-Identifier: GPL-3.0-or-later
// Waves at low rates, which SDL's conversion to the device's rate grows the
// most: each decodes to its length at the device's rate or is refused, never
// wrapping SDL's sizes nor taking gigabytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "sound/media_error.h"
#include "sound/wave_decoding.h"
#include "support/sound_fixture.h"

namespace vinkora::testing {
namespace {

using ::testing::HasSubstr;

struct LowRateWave {
    const char* label;
    WaveFormat format;
    std::uint32_t frames;
    bool plays;  // false: refused as too long to convert
};
void PrintTo(const LowRateWave& row, std::ostream* out)
{
    *out << row.label;
}

constexpr std::int16_t kLevel = 8192;

const LowRateWave kLowRateWaves[] = {
    {"OneHertz8BitMono", {1, 8, 1}, 20, true},
    {"OneHertz16BitStereo", {1, 16, 2}, 20, true},
    // 3.5 kB whose growth of 705,600 wrapped SDL's int
    {"OneHertz8BitMonoLong", {1, 8, 1}, 3500, false},
    {"OneHertz16BitStereoLong", {1, 16, 2}, 1000, false},
    {"TenHertz16BitStereo", {10, 16, 2}, 100, true},
    {"TenHertz8BitStereo", {10, 8, 2}, 1000, true},
    // the 31,044 bytes of a plius.wav that crashed at the first pair
    {"TenHertz8BitMonoLong", {10, 8, 1}, 31000, false},
    {"FourKilohertz8BitMono", {4000, 8, 1}, 4000, true},
    {"FourKilohertz16BitStereo", {4000, 16, 2}, 4000, true},
    // a megabyte of 4 kHz would have been worked on in 192 MB
    {"FourKilohertz8BitMonoLong", {4000, 8, 1}, 1'000'000, false},
    {"EightKilohertz8BitMono", {8000, 8, 1}, 8000, true},
    {"EightKilohertz8BitStereo", {8000, 8, 2}, 8000, true},
    {"EightKilohertz16BitMono", {8000, 16, 1}, 8000, true},
    {"EightKilohertz16BitStereo", {8000, 16, 2}, 8000, true},
    {"DeviceRate16BitStereo", {44100, 16, 2}, 44100, true},
};

long peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class LowRate : public ::testing::TestWithParam<LowRateWave> {};

TEST_P(LowRate, DecodesToItsLengthOrIsRefused)
{
    const LowRateWave& row = GetParam();
    const Bytes wave = pcmWave(row.format, row.frames, kLevel);
    if (!row.plays) {
        try {
            DecodeWave("low.wav", wave);
            ADD_FAILURE() << "decoded";
        } catch (const MediaError& error) {
            EXPECT_THAT(error.what(), HasSubstr("low.wav: the wave sound is too long at " +
                                                std::to_string(row.format.rate) + " Hz to convert (over 128 MB)"));
        }
    } else {
        const Bytes pcm = DecodeWave("low.wav", wave);
        ASSERT_EQ(pcm.size() % 4, 0u) << "16-bit stereo frames";
        const auto frames = static_cast<std::int64_t>(pcm.size() / 4);
        const std::int64_t expected = std::int64_t{row.frames} * 44100 / row.format.rate;
        EXPECT_LE(std::abs(frames - expected), 2) << frames << " frames, not " << expected;
        // The middle of a steady wave stays at its level on both channels.
        const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.data());
        for (const std::int64_t channel : {0, 1})
            EXPECT_NEAR(samples[(frames / 2) * 2 + channel], kLevel, kLevel / 50) << "channel " << channel;
    }
    EXPECT_LT(peakMegabytes(), 1024) << "no gigabytes, whatever the rate";
}

INSTANTIATE_TEST_SUITE_P(Waves, LowRate, ::testing::ValuesIn(kLowRateWaves),
                         [](const auto& row) { return std::string(row.param.label); });

// The address space the process has mapped, in bytes.
std::uint64_t mappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The address space limited to what is mapped now and 256 MB more, while it lives.
class SmallAddressSpace {
public:
    SmallAddressSpace()
    {
        ::getrlimit(RLIMIT_AS, &old_);
        rlimit small = old_;
        small.rlim_cur = mappedBytes() + (rlim_t{256} << 20);
        limited_ = ::setrlimit(RLIMIT_AS, &small) == 0;
    }
    ~SmallAddressSpace() { ::setrlimit(RLIMIT_AS, &old_); }
    SmallAddressSpace(const SmallAddressSpace&) = delete;
    SmallAddressSpace& operator=(const SmallAddressSpace&) = delete;
    bool limited() const { return limited_; }

private:
    rlimit old_{};
    bool limited_ = false;
};

// A wave cut short whose data chunk still claims 2.7 GB: SDL would allocate
// the claim before reading what is there.
TEST(ChunkLongerThanTheFile, IsDecodedAsFarAsItGoesInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps its shadow beyond any small limit";
#else
    Bytes wave = pcmWave({44100, 16, 2}, 1000, kLevel);
    for (const std::size_t at : {40u, 41u, 42u, 43u})
        wave[at] = at == 40 ? 0x10 : 0xA0;  // the data chunk's length: A0A0A010
    const SmallAddressSpace space;
    ASSERT_TRUE(space.limited());
    const Bytes pcm = DecodeWave("cut.wav", wave);
    EXPECT_EQ(pcm.size(), 1000u * 4);
#endif
}

}  // namespace
}  // namespace vinkora::testing
