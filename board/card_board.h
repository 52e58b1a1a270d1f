// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "errors/error.h"
#include "game_state.h"
#include "ports.h"

namespace vinkora {

// The rules of the card board: new game, picks, flip-back, clock, win and loss.
// It works on a GameState owned by the caller and reaches everything else only
// through the ports it is given. Each operation runs its steps in order; a step
// that throws ends the operation there, the steps before it stay done. Only
// the music start, the match and win effects and the win face are carried
// over: the operation goes on and their failures are thrown at its end.
class CardBoard {
public:
    struct Ports {
        BoardScreen& screen;
        Switchable& flipTimer;  // the flip-back after a mismatch, 150 ms
        Switchable& clock;      // the game clock, 1000 ms
        RandomDraw& random;
        GameSounds& sounds;
        WinActions& win;
    };

    static constexpr std::int32_t kStartScore = 25;
    static constexpr std::int32_t kPairPoints = 3;
    static constexpr std::int32_t kMissPoints = 1;
    static constexpr std::int32_t kClockLimit = 999;

    CardBoard(GameState& state, Ports ports);

    void StartNewGame();
    void RevealCell(int cell);  // the body of all 48 cell click handlers
    void FlipBackTick();        // flip-back tick
    void ClockTick();           // clock tick
    void LoseGame();

    // The player's pause, only while a game is under way: the clock stops,
    // a pending flip-back waits with it, the board is covered and takes no
    // pick, and no tick changes anything. Going on starts the clock's second
    // and the flip-back's interval afresh, as after a menu window. A new game
    // ends the pause.
    void Pause();
    void GoOn();
    void TogglePause();

    const GameState& state() const { return state_; }

private:
    void DisableCurrentCell();
    void ResetAndDeal();  // StartNewGame after the music start
    void EvaluatePick();
    void WinGame(CarriedFailures& failures);
    void TurnFaceDown(int cell);
    void showScore();
    bool gameOver() const;
    void endPause();

    GameState& state_;
    Ports ports_;
};

// Started and neither won nor lost: the clock runs unless paused.
bool GameUnderWay(const GameState& state);

// The score label text: the score and eight spaces.
std::string ScoreText(std::int32_t score);

}  // namespace vinkora
