// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/results_player.h"

#include <exception>

#include "results/in_out_error.h"
#include "results/won_results.h"
#include "support/results_rig.h"

namespace vinkora::testing {

// Plays the results steps on one WonResults and turns their EInOutError failures into text through
// failureOf. openWindow keeps the loaded offer in game_, which gerai later saves, and the figures
// a player would see in window_. gerai, closeBox and close clear window_, while reset leaves it.
struct Player::Game {
    explicit Game(std::chrono::milliseconds patience) : results(patience)
    {
        // The hook holds this Game's address, which stays valid when a Player is moved, since only
        // the unique_ptr changes hands.
        results.setWindowHooks({{}, [this](const std::exception& error) {
                                    const auto* io = dynamic_cast<const EInOutError*>(&error);
                                    reported = io ? std::to_string(io->code()) + " " + io->what() : error.what();
                                }});
    }
    WonResults results;
    vinkora::Offer offer;
    std::string reported;
};

Player::Player(std::chrono::milliseconds patience) : game_(std::make_unique<Game>(patience)) {}
Player::~Player() = default;
Player::Player(Player&&) noexcept = default;
Player& Player::operator=(Player&&) noexcept = default;

std::string Player::win(std::int32_t score, std::int32_t seconds)
{
    game_->reported = "no error";
    const std::string thrown = failureOf([&] { game_->results.saveLastResult(score, seconds); });
    // The failure's box does not end the win: its window follows.
    openWindow();
    // A failure thrown by the save outranks one the hook reported; one thrown by the opening is
    // only in window_.
    return thrown != "no error" ? thrown : game_->reported;
}

WindowOffer Player::openWindow()
{
    WindowOffer offer;
    game_->offer = {};
    offer.failure = failureOf([&] { game_->offer = game_->results.offer(); });
    const BestFiveVariables& v = game_->results.variables();
    // A LastScore of 0 or below shows as nothing waiting, its time hidden: -5 and 30 give 0 and 0.
    offer.score = v.LastScore > 0 ? v.LastScore : 0;
    offer.seconds = offer.score > 0 ? v.LastTime : 0;
    offer.enters = game_->offer.takenIn;
    window_ = offer;
    return offer;
}

std::string Player::gerai(const std::string& name)
{
    // Cleared before the save, so the window is gone even when the save fails.
    window_.reset();
    return failureOf([&] { game_->results.save(game_->offer, name); });
}

void Player::closeBox()
{
    window_.reset();
}

std::string Player::reset()
{
    return failureOf([&] { game_->results.reset(); });
}

std::string Player::close()
{
    window_.reset();
    return failureOf([&] { game_->results.flush(); });
}

}  // namespace vinkora::testing
