// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One copy of the game in the current folder, as a player meets its results:
// a win, the best-five window with what it offers, "Gerai" with a name, the
// close box, the reset, and the game's close. Failures come back as
// "<code> <message>", the box the player would see, or "no error".
// The fault, kill and model tests speak only through this, not to the
// results room's own types.
namespace vinkora::testing {

struct WindowOffer {
    std::string failure = "no error";  // the box at the window's opening
    std::int32_t score = 0;            // 0: nothing waits
    std::int32_t seconds = 0;
    bool enters = false;  // the name box shows: "Gerai" saves it
};

class Player {
public:
    // `patience`: how long a step waits for another game's lock.
    explicit Player(std::chrono::milliseconds patience = std::chrono::milliseconds(5000));
    ~Player();
    Player(Player&&) noexcept;
    Player& operator=(Player&&) noexcept;

    // The game is won, and its window opens, as the win sequence does.
    std::string win(std::int32_t score, std::int32_t seconds);
    // The window opened from the menu.
    WindowOffer openWindow();
    // What the open window offers.
    const std::optional<WindowOffer>& window() const { return window_; }
    // "Gerai": names the offered result and closes the window.
    std::string gerai(const std::string& name);
    // The close box: the window goes, nothing is named.
    void closeBox();
    // "Panaikinti penketuką", in a window that offers nothing; it stays open.
    std::string reset();
    // The game ends: what it kept in memory goes to the files, or is told.
    std::string close();

private:
    struct Game;
    std::unique_ptr<Game> game_;
    std::optional<WindowOffer> window_;
};

}  // namespace vinkora::testing
