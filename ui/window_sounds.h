#pragma once

#include <functional>

#include "board/ports.h"
#include "sound/media_player.h"

namespace vinkora {

class ToolkitTimer;

// The game's sounds on the main window's two media players: the music that
// loops while "Muzika" is checked and the four effects while "Garsas" is.
//
// The music timer ticks only when a tick could change something: it sleeps
// until the tune's known end, and, while nothing plays that a tick would
// stop or nothing is stopped that a tick would open, until a switch command
// or a new game. From outside that cannot be told from a tick every 10 ms.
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

    // The music switch has changed: the music timer must tick again.
    void musicSwitched();

private:
    void planMusicTimer();

    MediaControl& music_;
    MediaControl& effects_;
    Switches switches_;
    ToolkitTimer& musicTimer_;
};

// The files of the music and the effects, beside the game.
inline constexpr const char* kMusicFile = "vinkora.mid";
const char* EffectFile(Effect effect);

}  // namespace vinkora
