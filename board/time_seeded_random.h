// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

#include "ports.h"

namespace vinkora {

// The run's one generator, seeded once from the time of day to the millisecond.
class TimeSeededRandom final : public RandomDraw {
public:
    TimeSeededRandom();
    explicit TimeSeededRandom(std::uint32_t seed) : engine_(seed) {}
    int draw(int n) override;

private:
    std::mt19937 engine_;
};

// Milliseconds since local midnight.
std::uint32_t MillisecondOfDay();

}  // namespace vinkora
