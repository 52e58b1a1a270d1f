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
    // Coarse, Qt's default: it may move a tick by up to 5 % of the interval
    // so that wake-ups can be shared. The classic platform's timers were no
    // finer, and none of the game's needs more: the flip-back pause, the
    // seconds of the clock, and the music's keep-alive.
    timer_->setTimerType(Qt::CoarseTimer);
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
