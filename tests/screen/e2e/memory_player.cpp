// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_player.h"

#include "board/game_state.h"

namespace vinkora::testing {

std::optional<QString> MemoryPlayer::reveal(int cell)
{
    const std::optional<QString> face = table_.reveal(cell);
    if (face) {
        // A card that never showed its face leaves no trace here, so unknownCell can still offer
        // it. Turning a known card again adds nothing, as the set already holds its cell.
        seen_[cell] = *face;
        waiting_[*face].insert(cell);
    }
    return face;
}

void MemoryPlayer::match(int first, int second)
{
    // Both cells stay in seen_, which keeps unknownCell from offering them again; only the face
    // leaves waiting_.
    matched_.insert({first, second});
    waiting_.erase(seen_.at(first));
}

std::optional<std::pair<int, int>> MemoryPlayer::knownPair() const
{
    // The set is sorted, so a face waiting in cells 12 and 5 gives the pair 5, 12.
    for (const auto& [face, cells] : waiting_)
        if (cells.size() == 2)
            return std::pair{*cells.begin(), *cells.rbegin()};
    return std::nullopt;
}

std::optional<int> MemoryPlayer::partnerOf(int cell) const
{
    const auto waiting = waiting_.find(seen_.at(cell));
    if (waiting != waiting_.end())
        for (const int other : waiting->second)
            if (other != cell)
                return other;
    return std::nullopt;
}

std::optional<int> MemoryPlayer::unknownCell(int other) const
{
    for (int cell = 1; cell <= kCellCount; ++cell)
        if (cell != other && !seen_.contains(cell))
            return cell;
    return std::nullopt;
}

std::optional<int> MemoryPlayer::knownMiss(int cell) const
{
    const QString& face = seen_.at(cell);
    for (const auto& [otherFace, cells] : waiting_)
        if (otherFace != face && !cells.empty())
            return *cells.begin();
    return std::nullopt;
}

std::string MemoryPlayer::turn()
{
    return turn(Aim::Pair);
}

std::string MemoryPlayer::learnAPair()
{
    while (!knowsPair())
        if (std::string fault = turn(Aim::Learn); !fault.empty())
            return fault;
    return {};
}

std::string MemoryPlayer::turn(Aim aim)
{
    // When learning, a known pair is passed over and the turn starts from an unseen card.
    const std::optional<std::pair<int, int>> pair = aim == Aim::Pair ? knownPair() : std::nullopt;
    const std::optional<int> unknown = unknownCell();
    if (!pair && !unknown)
        return "no card left to turn";
    const int first = pair ? pair->first : *unknown;
    if (!reveal(first))
        return "cell " + std::to_string(first) + " did not show a face";
    std::optional<int> next;
    if (pair)
        next = pair->second;
    // Skipped when learning: turning the partner now would match the pair and use up what the next
    // turn is to find.
    if (aim == Aim::Pair && !next)
        next = partnerOf(first);
    if (!next)
        next = unknownCell(first);
    // Learning with every other card seen: a miss keeps the pair known.
    if (!next && partnerOf(first))
        next = knownMiss(first);
    // Reached when learning with no card of another face waiting: the pair has to be matched after
    // all.
    if (!next)
        next = partnerOf(first);
    if (!next)
        return "no second card to turn";
    const int second = *next;
    // With 23 of 24 pairs matched, the two cards left must match. revealLast reports no face, so
    // the first card's is copied and the comparison below holds.
    if (pairs() == kPairCount - 1) {
        table_.revealLast(second);
        seen_[second] = seen_[first];
    } else if (!reveal(second)) {
        return "cell " + std::to_string(second) + " did not show a face";
    }
    // Two unknown cards that happen to match count as a pair too, not as a miss.
    if (seen_[first] == seen_[second]) {
        match(first, second);
        return {};
    }
    ++misses_;
    return table_.turnedBack(first, second) ? std::string() : "the missed cards did not turn back";
}

}  // namespace vinkora::testing
