// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSemaphore>
#include <QThreadPool>
#include <chrono>
#include <thread>

namespace vinkora::testing {

// How long `work` takes while Qt's thread pool has one thread and that one
// is busy, as where the pool could make no thread (in a small address
// space). A wait on the pool is ended after three seconds.
template <typename Work>
std::chrono::steady_clock::duration TimeWithThePoolHeld(Work work)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore taken;
    QSemaphore freed;
    pool.start([&] {
        taken.release();
        freed.acquire();
    });
    taken.acquire();
    std::thread watchdog([&] {
        if (!freed.tryAcquire(1, 3000))
            freed.release(2);
    });
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto took = std::chrono::steady_clock::now() - start;
    freed.release(2);
    watchdog.join();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
    return took;
}

}  // namespace vinkora::testing
