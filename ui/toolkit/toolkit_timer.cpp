// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/toolkit_timer.h"

#include <QTimer>
#include <algorithm>
#include <climits>
#include <utility>

#include "ui/toolkit/error_handler.h"

namespace vinkora {

ToolkitTimer::ToolkitTimer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), interval_(intervalMs), tickMs_(std::max(intervalMs, kShortestTickMs)), timer_(new QTimer(this))
{
    timer_->setInterval(tickMs_);
    // Precise: a coarse timer may tick up to 5 % early, and the clock's first
    // second must be a full one, as the classic platform's timers never came
    // early. The 10 ms floor already keeps the wake-ups few.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &ToolkitTimer::tick);
    setEnabled(enabled);
}

bool ToolkitTimer::enabled() const
{
    return on_;
}

void ToolkitTimer::setEnabled(bool on)
{
    // QTimer::start() would restart a running interval.
    if (on == on_)
        return;
    on_ = on;
    sleeping_ = false;
    if (on)
        timer_->start(tickMs_);
    else
        timer_->stop();
}

void ToolkitTimer::sleepUntil(std::chrono::steady_clock::time_point wake)
{
    if (!on_)
        return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - std::chrono::steady_clock::now());
    if (left.count() <= tickMs_) {
        this->wake();
        return;
    }
    sleeping_ = true;
    timer_->start(static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
}

void ToolkitTimer::sleepUntilWoken()
{
    if (!on_)
        return;
    sleeping_ = true;
    timer_->stop();
}

void ToolkitTimer::wake()
{
    if (!sleeping_)
        return;
    sleeping_ = false;
    timer_->start(tickMs_);
}

int ToolkitTimer::interval() const
{
    return interval_;
}

void ToolkitTimer::setHandler(std::function<void()> onTick)
{
    onTick_ = std::move(onTick);
}

void ToolkitTimer::tick()
{
    wake();  // a sleep ends at its tick: back to the usual rhythm, unless the handler sleeps again
    // A copy: the handler may replace itself while it runs.
    if (const auto onTick = onTick_)
        guarded(onTick);
}

}  // namespace vinkora
