// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/results_player.h"

#include "results/best_five.h"
#include "results/best_five_files.h"
#include "support/results_rig.h"

namespace vinkora::testing {

struct Player::Game {
    std::chrono::milliseconds patience;
    BestFiveVariables v;
    BestFiveLoading loading;
};

Player::Player(std::chrono::milliseconds patience) : game_(std::make_unique<Game>())
{
    game_->patience = patience;
}
Player::~Player() = default;
Player::Player(Player&&) noexcept = default;
Player& Player::operator=(Player&&) noexcept = default;

std::string Player::win(std::int32_t score, std::int32_t seconds)
{
    const std::string failure = failureOf([&] { SaveWaitingResult(game_->v, score, seconds, game_->patience); });
    // A failing SaveLastResult ends the win sequence before the window.
    if (failure == "no error")
        openWindow();
    return failure;
}

Offer Player::openWindow()
{
    Offer offer;
    game_->loading = {};
    offer.failure = failureOf([&] { LoadBestFive(game_->v, game_->loading); });
    offer.score = game_->v.LastScore > 0 ? game_->v.LastScore : 0;
    offer.seconds = offer.score > 0 ? game_->v.LastTime : 0;
    offer.enters = game_->loading.takenIn;
    window_ = offer;
    return offer;
}

std::string Player::gerai(const std::string& name)
{
    window_.reset();
    return failureOf([&] { SaveWithName(game_->v, game_->loading, name, game_->patience); });
}

void Player::closeBox()
{
    window_.reset();
}

std::string Player::reset()
{
    return failureOf([&] {
        ResetRows(game_->v);
        WriteResetTable(game_->v);
    });
}

std::string Player::close()
{
    window_.reset();
    KeepResultsFromMemory(game_->v, game_->patience);
    return "no error";
}

}  // namespace vinkora::testing
