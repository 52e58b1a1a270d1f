#include "toolkit_timer.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "error_handler.h"

namespace vinkora {

ToolkitTimer::ToolkitTimer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), interval_(intervalMs), timer_(new QTimer(this))
{
    timer_->setInterval(std::max(intervalMs, kShortestTickMs));
    // Precise: a coarse timer may tick up to 5 % early, and the clock's first
    // second must be a full one, as the classic platform's timers never came
    // early. The 10 ms floor already keeps the wake-ups few.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &ToolkitTimer::tick);
    setEnabled(enabled);
}

bool ToolkitTimer::enabled() const
{
    return timer_->isActive();
}

void ToolkitTimer::setEnabled(bool on)
{
    // QTimer::start() would restart a running interval.
    if (on && !timer_->isActive())
        timer_->start();
    else if (!on)
        timer_->stop();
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
    // A copy: the handler may replace itself while it runs.
    if (const auto onTick = onTick_)
        guarded(onTick);
}

}  // namespace vinkora
