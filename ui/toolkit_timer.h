#pragma once

#include <QObject>
#include <functional>

#include "board/ports.h"

class QTimer;

namespace vinkora {

// A repeating timer with the classic toolkit's rules: switching on a stopped
// timer starts a full interval from that moment; switching on a running one,
// or off a stopped one, changes nothing; switching off stops its ticks.
// Each tick runs the handler through guarded(): a failure is reported and the
// timer goes on, unless the handler switched it off.
//
// As on the classic platform the window system ticks at most every 10 ms:
// a shorter interval ticks at 10 ms. The game's 1 ms music timer thus wakes
// the machine a hundred times a second, not a thousand.
class ToolkitTimer : public QObject, public Switchable {
    Q_OBJECT

public:
    static constexpr int kShortestTickMs = 10;

    ToolkitTimer(int intervalMs, bool enabled, QObject* parent = nullptr);

    bool enabled() const override;
    void setEnabled(bool on) override;
    // The interval as given, before the 10 ms floor.
    int interval() const;
    void setHandler(std::function<void()> onTick);

private:
    void tick();

    int interval_;
    QTimer* timer_;
    std::function<void()> onTick_;
};

}  // namespace vinkora
