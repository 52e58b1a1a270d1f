// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the game asks of a media player, without the sound libraries: the
// game's program holds these, and the players themselves come with the
// sound module it loads once its window is on the screen.

#include <chrono>
#include <optional>
#include <string>

namespace vinkora {

// The modes the game acts on. A player that is not open is neither playing
// nor stopped.
enum class MediaMode { NotOpen, Stopped, Playing };

using MediaClock = std::chrono::steady_clock;

// What the game asks of a media player; a recording fake stands in for it
// in tests. Only open() reports failures.
class MediaControl {
public:
    virtual ~MediaControl() = default;
    // Stores the name; a file already open stays open and playing.
    virtual void setFileName(const std::string& name) = 0;
    // Closes an open file, which silences it, then opens the named file,
    // stopped at its beginning. Throws MediaError and leaves the player
    // closed when that fails.
    virtual void open() = 0;
    // Starts the open file from its beginning and returns at once.
    virtual void play() = 0;
    // Stops playback and returns once it is silent.
    virtual void stop() = 0;
    virtual MediaMode mode() = 0;
    // Since the last play: the moment that playback reaches its end by
    // itself, known in advance; until then the mode stays playing unless
    // the player is stopped, closed or opened again. Empty before a play
    // and after a stop.
    virtual std::optional<MediaClock::time_point> playsUntil() const = 0;
};

}  // namespace vinkora
