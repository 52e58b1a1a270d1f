// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/bell.h"

#include <QApplication>
#include <utility>

namespace vinkora {

namespace {

BellRinger& currentRinger()
{
    // Starts empty, so the bell beeps until a ringer is set.
    static BellRinger ringer;
    return ringer;
}

}  // namespace

void RingBell()
{
    // The copy keeps the ringer alive during its call, even if that call replaces it.
    if (const BellRinger ringer = currentRinger())
        ringer();
    else
        QApplication::beep();
}

BellRinger setBellRinger(BellRinger ringer)
{
    return std::exchange(currentRinger(), std::move(ringer));
}

}  // namespace vinkora
