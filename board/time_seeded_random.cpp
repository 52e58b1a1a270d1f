// SPDX-License-Identifier: GPL-3.0-or-later
#include "time_seeded_random.h"

#include <chrono>
#include <ctime>

namespace vinkora {

// Seeds the game's random draws from the local time of day; one engine then carries its state from
// draw to draw, so the same seed repeats the same sequence. At 01:02:03.004 the seed is 3723 *
// 1000 + 4 = 3723004.
std::uint32_t MillisecondOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::int64_t second = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    return static_cast<std::uint32_t>(second * 1000 + millis);
}

TimeSeededRandom::TimeSeededRandom() : engine_(MillisecondOfDay()) {}

int TimeSeededRandom::draw(int n)
{
    // The distribution includes both ends, hence n - 1; draw(1) gives 0.
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

}  // namespace vinkora
