// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/won_results.h"

namespace vinkora {

WonResults::WonResults(std::chrono::milliseconds patience) : patience_(patience) {}
WonResults::~WonResults() = default;

void WonResults::setWindowHooks(WindowHooks hooks)
{
    hooks_ = std::move(hooks);
}

void WonResults::saveLastResult(std::int32_t, std::int32_t) {}

void WonResults::showBestFive()
{
    if (hooks_.showBestFive)
        hooks_.showBestFive();
}

Offer WonResults::offer()
{
    return {};
}

void WonResults::save(const Offer&, const std::string&) {}

void WonResults::reset() {}

void WonResults::flush() {}

}  // namespace vinkora
