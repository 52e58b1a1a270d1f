/*
 * Plays the game by clicking cells and remembering the faces they showed. A turn picks its two
 * cells from that memory, opens them through the screen, then either records a match or counts a
 * miss and waits for the backs. Cells stay in the memory after matching, so the searches leave
 * matched ones out separately.
 */
#include "memory_player.h"

#include "ui/cell_table.h"

namespace vinkora::testing {
namespace {
using namespace std::chrono_literals;
}

std::optional<QString> MemoryPlayer::reveal(int cell)
{
    game_.clickCell(cell);
    std::optional<QString> face;
    // Each poll stores its result in `face`, so the face that ended the wait is the one
    // remembered.
    if (!GameOnScreen::waitFor([&] { return (face = game_.faceOf(cell)).has_value(); }, 5s))
        return std::nullopt;
    seen_[cell] = *face;
    return face;
}

std::optional<std::pair<int, int>> MemoryPlayer::knownPair() const
{
    for (const auto& [cell, face] : seen_)
        if (!matched_.contains(cell))
            if (const std::optional<int> partner = partnerOf(cell))
                return std::pair{cell, *partner};
    return std::nullopt;
}

std::optional<int> MemoryPlayer::partnerOf(int cell) const
{
    // The cell must have been revealed before, as at() throws for one not yet seen.
    const QString& face = seen_.at(cell);
    for (const auto& [other, otherFace] : seen_)
        if (other != cell && otherFace == face && !matched_.contains(other))
            return other;
    return std::nullopt;
}

std::optional<int> MemoryPlayer::unknownCell(int other) const
{
    // Cells count from 1, so the default `other` of 0 excludes none.
    for (int cell = 1; cell <= kCellCount; ++cell)
        if (cell != other && !seen_.contains(cell))
            return cell;
    return std::nullopt;
}

std::string MemoryPlayer::turn()
{
    const std::optional<std::pair<int, int>> pair = knownPair();
    const std::optional<int> unknown = unknownCell();
    if (!pair && !unknown)
        return "no card left to turn";
    const int first = pair ? pair->first : *unknown;
    if (!reveal(first))
        return "cell " + std::to_string(first) + " did not show a face";
    // The card just opened may complete a pair: if cell 7 shows the face remembered from cell 3,
    // cell 3 is turned next.
    std::optional<int> next = pair ? pair->second : partnerOf(first);
    if (!next)
        next = unknownCell(first);
    if (!next)
        return "no second card to turn";
    const int second = *next;
    if (pairs() == kPairCount - 1) {
        // The last card can only match; the win's best-five window opens
        // over the board at once, so its face may never be seen now.
        game_.clickCell(second);
        seen_[second] = seen_[first];
    } else if (!reveal(second)) {
        return "cell " + std::to_string(second) + " did not show a face";
    }
    if (seen_[first] == seen_[second]) {
        matched_.insert({first, second});
        return {};
    }
    ++misses_;
    // Both backs must show in the same poll. Otherwise a later reveal could take a face still
    // lying open for the result of its own click.
    const bool turnedBack =
        GameOnScreen::waitFor([&] { return game_.showsBack(first) && game_.showsBack(second); }, 5s);
    return turnedBack ? std::string() : "the mismatched cards did not turn back";
}

}  // namespace vinkora::testing
