// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <vector>

#include "errors/error.h"
#include "support/error_recorder.h"
#include "support/event_loop.h"
#include "ui/toolkit/toolkit_timer.h"

namespace vinkora::testing {
namespace {

// A timer whose ticks are noted by the milliseconds since the clock started.
struct TickLog {
    QElapsedTimer clock;
    std::vector<qint64> ticks;

    TickLog() { clock.start(); }
    void attach(ToolkitTimer& timer)
    {
        timer.setHandler([this] { ticks.push_back(clock.elapsed()); });
    }
    std::size_t count() const { return ticks.size(); }
    // Runs the event loop until `n` ticks have come, or a second has passed.
    bool waitFor(std::size_t n)
    {
        return QTest::qWaitFor([&] { return count() >= n; }, 1000);
    }
};

// Runs the event loop itself for a while: QTest::qWait sleeps 10 ms between
// its rounds, which would hide ticks that come oftener.
TEST(ToolkitTimer, StartsAsToldAndKeepsItsInterval)
{
    ToolkitTimer on(150, true);
    ToolkitTimer off(1000, false);
    EXPECT_TRUE(on.enabled());
    EXPECT_FALSE(off.enabled());
    EXPECT_EQ(on.interval(), 150);
    EXPECT_EQ(off.interval(), 1000);
}

TEST(ToolkitTimer, TicksRepeatedlyOnceEnabledAndStopsWhenDisabled)
{
    ToolkitTimer timer(20, false);
    TickLog log;
    log.attach(timer);
    runEventLoop(60);
    EXPECT_EQ(log.count(), 0u) << "a disabled timer does not tick";
    timer.setEnabled(false);
    EXPECT_FALSE(timer.enabled()) << "disabling a stopped timer";

    timer.setEnabled(true);
    ASSERT_TRUE(log.waitFor(3));
    timer.setEnabled(false);
    EXPECT_FALSE(timer.enabled());
    const std::size_t ticks = log.count();
    runEventLoop(80);
    EXPECT_EQ(log.count(), ticks);
}

TEST(ToolkitTimer, EnablingAStoppedTimerStartsAFullInterval)
{
    ToolkitTimer timer(50, false);
    TickLog log;
    log.attach(timer);
    runEventLoop(30);
    const qint64 enabledAt = log.clock.elapsed();
    timer.setEnabled(true);
    ASSERT_TRUE(log.waitFor(1));
    // Less the coarse timer's 5 % and a millisecond of rounding.
    EXPECT_GE(log.ticks[0] - enabledAt, 50 - 4);
}

// Enabling it again late in its interval does not put its tick off: the tick
// comes at the end of the interval that was running, 100 ms on, not 400.
TEST(ToolkitTimer, EnablingARunningTimerDoesNotPostponeItsTick)
{
    TickLog log;
    ToolkitTimer timer(400, true);
    log.attach(timer);
    qint64 reEnabledAt = -1;
    QTimer::singleShot(300, Qt::PreciseTimer, [&] {
        reEnabledAt = log.clock.elapsed();
        timer.setEnabled(true);
    });
    ASSERT_TRUE(log.waitFor(1));
    ASSERT_GE(reEnabledAt, 0) << "ticked before the second enabling";
    EXPECT_TRUE(timer.enabled());
    EXPECT_LT(log.ticks[0] - reEnabledAt, 300);
}

TEST(ToolkitTimer, ReportsAFailingTickAndGoesOn)
{
    ErrorRecorder errors;
    ToolkitTimer timer(10, true);
    int ticks = 0;
    timer.setHandler([&] {
        ++ticks;
        throw Error("Cannot open file muzika\\daina.mid");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 1000));
    EXPECT_TRUE(timer.enabled());
    ASSERT_GE(errors.messages().size(), 3u);
    EXPECT_EQ(errors.messages()[0], "Cannot open file muzika\\daina.mid");
}

class HandlerThatStopsItsTimer : public ::testing::TestWithParam<bool> {};

TEST_P(HandlerThatStopsItsTimer, StopsIt)
{
    const bool throws = GetParam();
    ErrorRecorder errors;
    ToolkitTimer timer(10, true);
    int ticks = 0;
    timer.setHandler([&] {
        ++ticks;
        timer.setEnabled(false);
        if (throws)
            throw Error("Stopped");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, 1000));
    runEventLoop(60);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(errors.messages(), throws ? std::vector<std::string>{"Stopped"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ReturningOrFailing, HandlerThatStopsItsTimer, ::testing::Bool());

// The music timer asks for 1 ms; it gets the window system's 10 ms.
TEST(ToolkitTimer, TicksNoOftenerThanEveryTenMilliseconds)
{
    ToolkitTimer timer(1, false);
    TickLog log;
    log.attach(timer);
    const qint64 start = log.clock.elapsed();
    timer.setEnabled(true);
    runEventLoop(200);
    timer.setEnabled(false);
    const qint64 spell = log.clock.elapsed() - start;
    EXPECT_EQ(timer.interval(), 1);
    EXPECT_GE(log.count(), 1u);
    EXPECT_LE(static_cast<qint64>(log.count()), spell / 10 + 2);
}

// A sleeping timer stays on and skips its ticks until the moment it was
// given, then ticks on its usual rhythm again.
TEST(ToolkitTimer, SleepsUntilTheMomentItWasGiven)
{
    ToolkitTimer timer(1, true);
    TickLog log;
    log.attach(timer);
    const qint64 asleepAt = log.clock.elapsed();
    timer.sleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(150));
    EXPECT_TRUE(timer.enabled());
    EXPECT_TRUE(timer.sleeping());
    runEventLoop(100);
    EXPECT_EQ(log.count(), 0u);
    ASSERT_TRUE(log.waitFor(4));
    EXPECT_GE(log.ticks[0] - asleepAt, 150 - 1);
    EXPECT_LT(log.ticks[0] - asleepAt, 150 + 100);  // a busy machine may be late
    EXPECT_FALSE(timer.sleeping());
    EXPECT_LT(log.ticks[3] - log.ticks[0], 3 * 10 + 100) << "the usual rhythm again";
}

TEST(ToolkitTimer, SleepsUntilWokenAndTicksOneTickAfterWaking)
{
    ToolkitTimer timer(1, true);
    TickLog log;
    log.attach(timer);
    timer.sleepUntilWoken();
    runEventLoop(150);
    EXPECT_EQ(log.count(), 0u);
    EXPECT_TRUE(timer.enabled());
    const qint64 wokenAt = log.clock.elapsed();
    timer.wake();
    ASSERT_TRUE(log.waitFor(1));
    EXPECT_GE(log.ticks[0] - wokenAt, 10 - 1);
    EXPECT_LT(log.ticks[0] - wokenAt, 10 + 100);
}

TEST(ToolkitTimer, ASleepTooShortForATickKeepsTheRhythm)
{
    ToolkitTimer timer(1, true);
    TickLog log;
    log.attach(timer);
    timer.sleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    EXPECT_FALSE(timer.sleeping());
    timer.sleepUntil(std::chrono::steady_clock::now() - std::chrono::milliseconds(5));
    EXPECT_FALSE(timer.sleeping());
    ASSERT_TRUE(log.waitFor(3));
}

// Only a timer that is on sleeps. Switching a sleeping timer on changes
// nothing, as for any timer that is on; switching it off ends the sleep.
TEST(ToolkitTimer, SwitchingKeepsItsRulesWhileItSleeps)
{
    ToolkitTimer timer(1, false);
    TickLog log;
    log.attach(timer);
    timer.sleepUntilWoken();
    EXPECT_FALSE(timer.sleeping());
    EXPECT_FALSE(timer.enabled());

    timer.setEnabled(true);
    timer.sleepUntilWoken();
    timer.setEnabled(true);
    EXPECT_TRUE(timer.sleeping());
    runEventLoop(60);
    EXPECT_EQ(log.count(), 0u);

    timer.setEnabled(false);
    EXPECT_FALSE(timer.sleeping());
    timer.wake();
    runEventLoop(40);
    EXPECT_EQ(log.count(), 0u) << "waking does not switch a timer on";
    timer.setEnabled(true);
    ASSERT_TRUE(log.waitFor(2));
}

}  // namespace
}  // namespace vinkora::testing
