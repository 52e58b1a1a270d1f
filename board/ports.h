// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "board/game_state.h"

// What the rules need from the world around them. The window, the timers, the
// sound players and the result files implement these; tests use recording fakes.
// Every operation may throw vinkora::Error, which ends the step that called it.
namespace vinkora {

// The main window as the rules see it: cells by number 1 to 48.
class BoardScreen {
public:
    virtual ~BoardScreen() = default;
    virtual void loadCellPicture(int cell, const std::string& file) = 0;
    // The same picture into every cell, 1 to 48, as loadCellPicture in turn
    // would; a screen may read the file once for them all.
    virtual void loadEveryCellPicture(const std::string& file)
    {
        for (int cell = 1; cell <= kCellCount; ++cell)
            loadCellPicture(cell, file);
    }
    virtual void setCellEnabled(int cell, bool enabled) = 0;
    virtual void loadFacePicture(const std::string& file) = 0;
    virtual void setScoreText(const std::string& text) = 0;
    virtual void setClockText(const std::string& text) = 0;
    // The 48 cells hidden under a cover while the game is paused, or shown.
    virtual void coverBoard(bool covered) = 0;
};

// A timer with the toolkit's rules: switching on a stopped timer starts a full
// interval; switching on a running one, or off a stopped one, changes nothing.
class Switchable {
public:
    virtual ~Switchable() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
};

// A uniform integer from 0 to n-1, for n > 0.
class RandomDraw {
public:
    virtual ~RandomDraw() = default;
    virtual int draw(int n) = 0;
};

enum class Effect { Match, Miss, Win, Loss };

class GameSounds {
public:
    virtual ~GameSounds() = default;
    virtual void startMusic() = 0;
    virtual void keepMusicAlive() = 0;
    virtual void playEffect(Effect effect) = 0;
};

// What a won game hands on: the last result and the best-five window.
class WinActions {
public:
    virtual ~WinActions() = default;
    virtual void saveLastResult(std::int32_t score, std::int32_t seconds) = 0;
    virtual void showBestFive() = 0;
};

}  // namespace vinkora
