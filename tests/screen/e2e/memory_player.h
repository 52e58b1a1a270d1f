// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace vinkora::testing {

// Where the player's cards lie: the game on the screen, or a deal in a
// simulation of many games.
class CardTable {
public:
    virtual ~CardTable() = default;
    // Turns the card; the face it shows, empty if it never shows one.
    virtual std::optional<QString> reveal(int cell) = 0;
    // Turns the last card of the game, which can only match: the win's
    // best-five window opens over the board at once, so its face may never
    // be seen.
    virtual void revealLast(int cell) = 0;
    // Waits for a missed pair to lie face down again.
    virtual bool turnedBack(int first, int second) = 0;
};

// Plays as a careful player does, from what the table has shown: a pair it
// knows is turned at once; else an unknown card, then its known partner or,
// failing that, another unknown card. So it misses only while it is
// learning the board.
class MemoryPlayer {
public:
    explicit MemoryPlayer(CardTable& table) : table_(table) {}

    // One turn of two cards, waiting for a missed pair to turn back. Empty
    // when the table showed what a turn must show, else what it did not.
    std::string turn();
    // Turns cards until it knows a pair that it has not turned, so that the
    // next turn is sure to find a pair. A card whose partner it knows is
    // then left face down for that turn, at the cost of one miss. Empty, or
    // what went wrong.
    std::string learnAPair();

    bool knowsPair() const { return knownPair().has_value(); }
    int misses() const { return misses_; }
    int pairs() const { return static_cast<int>(matched_.size()) / 2; }
    const std::map<int, QString>& seen() const { return seen_; }  // by cell

private:
    enum class Aim { Pair, Learn };

    std::string turn(Aim aim);
    std::optional<std::pair<int, int>> knownPair() const;
    std::optional<int> partnerOf(int cell) const;  // an unmatched cell with the same face
    std::optional<int> unknownCell(int other = 0) const;
    std::optional<int> knownMiss(int cell) const;  // a seen, unmatched card of another face
    std::optional<QString> reveal(int cell);

    void match(int first, int second);

    CardTable& table_;
    std::map<int, QString> seen_;
    std::map<QString, std::set<int>> waiting_;  // seen, not yet matched, by face
    std::set<int> matched_;
    int misses_ = 0;
};

}  // namespace vinkora::testing
