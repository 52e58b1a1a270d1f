// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <set>
#include <string>

#include "board/ports.h"
#include "sound/media_control.h"

namespace vinkora {

class ToolkitTimer;

// The game's sounds on the main window's two media players: the music that
// loops while "Muzika" is checked and the four effects while "Garsas" is.
//
// The music timer ticks only when a tick could change something: it sleeps
// until the tune's known end, and, while nothing plays that a tick would
// stop or nothing is stopped that a tick would open, until a switch command
// or a new game. From outside that cannot be told from a tick every 10 ms.
//
// A failure of the machine's sound (no device, no soundfont) is reported
// once a run: after it the music, or the effects, are not tried again until
// their switch is turned, off and on again. A failing file is reported at
// every try.
//
// While the window is being made and first drawn, the music start can be
// held back: the soundfont, the device and the tune's first frames then
// keep nothing from the screen, and the music starts right after.
class WindowSounds final : public GameSounds {
public:
    struct Switches {
        std::function<bool()> music;    // "Muzika" checked
        std::function<bool()> effects;  // "Garsas" checked
    };

    WindowSounds(MediaControl& music, MediaControl& effects, Switches switches, ToolkitTimer& musicTimer);

    void startMusic() override;
    void keepMusicAlive() override;
    void playEffect(Effect effect) override;

    // The music switch has changed: the music timer must tick again, and
    // music held back by the machine is tried again.
    void musicSwitched();
    // The effects switch has changed: effects held back are tried again.
    void effectsSwitched();

    // From now on a music start is only noted, and the music timer does
    // nothing; effects play as ever.
    void holdMusicStart();
    // Ends the hold, and makes the music start noted meanwhile, if any, as
    // a new game would have. Throws as startMusic() does.
    void releaseMusicStart();
    bool musicStartHeld() const { return holding_; }

private:
    // A player and whether the machine's failure holds it back.
    struct Channel {
        MediaControl& player;
        bool held = false;   // not tried until its switch is turned
        bool retry = false;  // turned since: the next try reports again
    };

    void openAndPlay(Channel& channel);
    static void switched(Channel& channel);
    void planMusicTimer();

    Channel music_;
    Channel effects_;
    Switches switches_;
    ToolkitTimer& musicTimer_;
    std::set<std::string> machineFaultsReported_;
    bool holding_ = false;
    bool startNoted_ = false;
};

// The files of the music and the effects, beside the game.
inline constexpr const char* kMusicFile = "vinkora.mid";
const char* EffectFile(Effect effect);

}  // namespace vinkora
