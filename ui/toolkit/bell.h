// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The desktop's bell, for a key that has nothing left to do.
namespace vinkora {

void RingBell();

using BellRinger = std::function<void()>;

// Replaces how the bell rings (a test counts the rings) and returns the
// ringer it replaces; an empty one brings back QApplication::beep().
BellRinger setBellRinger(BellRinger ringer);

}  // namespace vinkora
