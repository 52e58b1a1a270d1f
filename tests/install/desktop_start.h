// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vinkora::testing {

// A player of the machine's own: the game started with this home, its
// data home the default one in it, on the PATH a per-user install comes
// with, and as uid 65534 (through setpriv) when the test runs as root.
struct PlainUser {
    QString home;
};

// Starts what the desktop entry's Exec line names, looked up on a PATH
// that begins with the launcher's folder `games`, under an Xvfb of its own,
// and checks the board on the screen, the window's class and the per-user
// folder's links into `data`. Without a user: with a temporary HOME and an
// XDG_DATA_HOME of its own.
void startFromDesktopEntry(const QString& desktopEntry, const QString& games, const QString& data,
                           const PlainUser* user = nullptr);

}  // namespace vinkora::testing
