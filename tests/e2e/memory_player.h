#pragma once

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "game_on_screen.h"

namespace vinkora::testing {

// Plays as a careful player does, from what the screen has shown: a pair
// it knows is turned at once; else an unknown card, then its known partner
// or, failing that, another unknown card. So it misses only while it is
// learning the board.
class MemoryPlayer {
public:
    explicit MemoryPlayer(GameOnScreen& game) : game_(game) {}

    // One turn of two cards, waiting for a mismatch to turn back. Empty
    // when the screen showed what a turn must show, else what it did not.
    std::string turn();

    bool knowsPair() const { return knownPair().has_value(); }
    int misses() const { return misses_; }
    int pairs() const { return static_cast<int>(matched_.size()) / 2; }
    const std::map<int, QString>& seen() const { return seen_; }  // by cell

private:
    // Clicks the cell and waits for it to show a face; empty if it never does.
    std::optional<QString> reveal(int cell);
    std::optional<std::pair<int, int>> knownPair() const;
    std::optional<int> partnerOf(int cell) const;  // an open-able cell with the same face
    std::optional<int> unknownCell(int other = 0) const;

    GameOnScreen& game_;
    std::map<int, QString> seen_;
    std::set<int> matched_;
    int misses_ = 0;
};

}  // namespace vinkora::testing
