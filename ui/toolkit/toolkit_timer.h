// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <chrono>
#include <functional>

class QTimer;

namespace vinkora {

// A repeating timer with the classic toolkit's rules: switching on a stopped
// timer starts a full interval from that moment; switching on a running one,
// or off a stopped one, changes nothing; switching off stops its ticks.
// Each tick runs the handler through guarded(): a failure is reported and the
// timer goes on, unless the handler switched it off.
//
// As on the classic platform the window system ticks at most every 10 ms:
// a shorter interval ticks at 10 ms.
//
// A timer may sleep while it stays on: its handler tells it that the ticks
// until some moment cannot do anything the last one did not, so they need
// not wake the machine. From outside it is as if they had come: the next
// tick comes at that moment, or when the timer is woken, within one tick.
class ToolkitTimer : public QObject {
    Q_OBJECT

public:
    static constexpr int kShortestTickMs = 10;

    ToolkitTimer(int intervalMs, bool enabled, QObject* parent = nullptr);

    bool enabled() const;
    void setEnabled(bool on);
    // The interval as given, before the 10 ms floor.
    int interval() const;
    void setHandler(std::function<void()> onTick);

    // Skips the ticks before `wake`; the next one comes then. A moment
    // sooner than one tick away keeps the usual rhythm. Only a timer that is
    // on sleeps; switching it on or off ends the sleep.
    void sleepUntil(std::chrono::steady_clock::time_point wake);
    // Skips every tick until wake().
    void sleepUntilWoken();
    // Ticks again on the usual rhythm, the next tick one full tick from now.
    // A timer that does not sleep goes on as it was.
    void wake();
    bool sleeping() const { return sleeping_; }

private:
    void tick();

    int interval_;
    int tickMs_;  // the interval after the floor
    bool on_ = false;
    bool sleeping_ = false;
    QTimer* timer_;
    std::function<void()> onTick_;
};

}  // namespace vinkora
