// SPDX-License-Identifier: GPL-3.0-or-later
// The memory player of the end-to-end tests decides over a random deal at
// every run, so its decisions must hold for every deal: here they play
// 100,000 deals of the game's own deal code, without a screen.

#include <gtest/gtest.h>
#include <random>
#include <set>

#include "board/deal.h"
#include "memory_player.h"

namespace vinkora::testing {
namespace {

constexpr std::uint32_t kDeals = 100'000;

class SeededRandom final : public RandomDraw {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    int draw(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

private:
    std::mt19937 engine_;
};

// A dealt board with the game's rules for a turn: a card face up shows
// nothing new when clicked, a miss turns both back and costs a point, a
// pair scores 3; a game at 0 points takes no more turns.
class DealtTable final : public CardTable {
public:
    explicit DealtTable(std::uint32_t seed)
    {
        SeededRandom random(seed);
        FillPicturePool(state_);
        Deal(state_, random);
    }

    std::optional<QString> reveal(int cell) override
    {
        if (cell < 1 || cell > kCellCount || faceUp_.contains(cell) || score_ <= 0)
            return std::nullopt;
        turnUp(cell);
        return QString::fromStdString(state_.Board[static_cast<std::size_t>(cell)]);
    }
    void revealLast(int cell) override { reveal(cell); }
    bool turnedBack(int first, int second) override { return !faceUp_.contains(first) && !faceUp_.contains(second); }

    int score() const { return score_; }
    int lowestScore() const { return lowest_; }
    int pairs() const { return pairs_; }

private:
    void turnUp(int cell)
    {
        faceUp_.insert(cell);
        if (!waiting_) {
            waiting_ = cell;
            return;
        }
        const int first = *std::exchange(waiting_, std::nullopt);
        if (state_.Board[static_cast<std::size_t>(first)] == state_.Board[static_cast<std::size_t>(cell)]) {
            score_ += 3;
            ++pairs_;
        } else {
            score_ -= 1;
            lowest_ = std::min(lowest_, score_);
            faceUp_.erase(first);
            faceUp_.erase(cell);
        }
    }

    GameState state_;
    std::set<int> faceUp_;
    std::optional<int> waiting_;
    int score_ = 25;
    int lowest_ = 25;
    int pairs_ = 0;
};

// The win test: turn after turn to the 24th pair.
TEST(MemoryPlayer, WinsEveryDeal)
{
    for (std::uint32_t seed = 0; seed < kDeals; ++seed) {
        DealtTable table(seed);
        MemoryPlayer player(table);
        while (player.pairs() < kPairCount)
            ASSERT_EQ(player.turn(), "") << "deal " << seed << " after " << player.pairs() << " pairs";
        ASSERT_EQ(table.pairs(), kPairCount) << "deal " << seed;
        ASSERT_EQ(table.score(), 97 - player.misses()) << "deal " << seed;
        ASSERT_GT(table.lowestScore(), 0) << "deal " << seed << " lost on the way";
    }
}

// The sound test: twice a pair learnt, then turned as the next turn.
TEST(MemoryPlayer, LearnsAPairForTheNextTurnInEveryDeal)
{
    for (std::uint32_t seed = 0; seed < kDeals; ++seed) {
        DealtTable table(seed);
        MemoryPlayer player(table);
        for (int time = 1; time <= 2; ++time) {
            ASSERT_EQ(player.learnAPair(), "") << "deal " << seed << ", pair " << time;
            const int pairs = player.pairs();
            ASSERT_EQ(player.turn(), "") << "deal " << seed;
            ASSERT_EQ(player.pairs(), pairs + 1) << "deal " << seed << ": the next turn missed";
            ASSERT_EQ(table.pairs(), player.pairs()) << "deal " << seed;
        }
        ASSERT_GT(table.lowestScore(), 0) << "deal " << seed;
    }
}

}  // namespace
}  // namespace vinkora::testing
