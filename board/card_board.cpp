// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_board.h"

#include "deal.h"

namespace vinkora {

namespace {

bool isCell(int cell)
{
    return cell >= 1 && cell <= kCellCount;
}

std::string cellPicture(const GameState& state, int cell)
{
    return state.Board[static_cast<std::size_t>(cell)];
}

}  // namespace

std::string ScoreText(std::int32_t score)
{
    return std::to_string(score) + std::string(8, ' ');
}

bool GameUnderWay(const GameState& state)
{
    return state.GameStarted && !state.GameWon && !state.GameLost;
}

CardBoard::CardBoard(GameState& state, Ports ports) : state_(state), ports_(ports) {}

bool CardBoard::gameOver() const
{
    return state_.GameWon || state_.GameLost;
}

void CardBoard::showScore()
{
    ports_.screen.setScoreText(ScoreText(state_.Score));
}

void CardBoard::StartNewGame()
{
    // Dealt unpaused; should the deal fail, the old game goes on uncovered,
    // its flip-back running again.
    endPause();
    state_.GameStarted = false;
    // A game without its music is still a game: the music's failure is
    // reported once the board is dealt.
    CarriedFailures failures;
    failures.carryOn([this] { ports_.sounds.startMusic(); });
    failures.then([this] { ResetAndDeal(); });
}

void CardBoard::ResetAndDeal()
{
    state_.FirstPick.clear();
    ports_.screen.loadFacePicture(std::string(kStartFaceFile));
    ports_.flipTimer.setEnabled(false);
    ports_.clock.setEnabled(false);
    state_.PairsFound = 0;
    state_.GameWon = false;
    state_.GameLost = false;
    state_.ElapsedSeconds = 0;
    state_.FlipTicks = 0;
    state_.FirstCell = 0;
    state_.Score = kStartScore;
    showScore();
    ports_.screen.setClockText(std::to_string(state_.ElapsedSeconds) + "    ");
    for (int cell = 1; cell <= kCellCount; ++cell)
        ports_.screen.setCellEnabled(cell, true);
    ports_.screen.loadEveryCellPicture(state_.CardBackFile);
    FillPicturePool(state_);
    Deal(state_, ports_.random);
}

void CardBoard::RevealCell(int cell)
{
    if (state_.Paused)
        return;  // the board is covered
    if (ports_.flipTimer.enabled())
        return;  // a mismatched pair is still showing
    state_.CurrentCell = cell;
    DisableCurrentCell();
    state_.CurrentPick = cellPicture(state_, cell);
    ports_.screen.loadCellPicture(cell, cellPicture(state_, cell));
    EvaluatePick();
}

void CardBoard::DisableCurrentCell()
{
    if (isCell(state_.CurrentCell))
        ports_.screen.setCellEnabled(state_.CurrentCell, false);
}

void CardBoard::EvaluatePick()
{
    state_.GameStarted = true;
    // The clock of a game already won or lost never starts again, even when a
    // failing face picture left cells open to picks.
    if (!ports_.clock.enabled() && !gameOver())
        ports_.clock.setEnabled(true);
    if (state_.Score <= 0)
        return;  // the card stays face up; a used-up score counts no more picks

    // The match's sound, the win's face and sound only show what the rules
    // have done: none of them may stop the win or cost its result.
    CarriedFailures failures;
    failures.then([this, &failures] {
        if (state_.FirstPick.empty()) {
            state_.FirstPick = state_.CurrentPick;
        } else if (state_.CurrentPick != state_.FirstPick) {
            state_.Score -= kMissPoints;
            showScore();
            ports_.flipTimer.setEnabled(true);
            state_.FirstPick.clear();
        } else {
            state_.Score += kPairPoints;
            ++state_.PairsFound;
            showScore();
            state_.FirstPick.clear();
            failures.carryOn([this] { ports_.sounds.playEffect(Effect::Match); });
            if (state_.PairsFound == kPairCount)
                WinGame(failures);
        }

        // After a mismatch FirstCell keeps the turn's first card for the flip-back.
        if (!ports_.flipTimer.enabled())
            state_.FirstCell = state_.CurrentCell;
    });
}

void CardBoard::WinGame(CarriedFailures& failures)
{
    state_.GameWon = true;
    failures.carryOn([this] { ports_.screen.loadFacePicture(std::string(kWinFaceFile)); });
    ports_.clock.setEnabled(false);
    // Without the saved result the best-five window has nothing to rank.
    ports_.win.saveLastResult(state_.Score, state_.ElapsedSeconds);
    failures.carryOn([this] { ports_.sounds.playEffect(Effect::Win); });
    ports_.win.showBestFive();
}

void CardBoard::TurnFaceDown(int cell)
{
    if (!isCell(cell))
        return;
    ports_.screen.loadCellPicture(cell, state_.CardBackFile);
    // A game lost on time while the pair showed keeps every cell closed, so no
    // pick can start the clock of a lost game again.
    if (!state_.GameLost)
        ports_.screen.setCellEnabled(cell, true);
}

void CardBoard::FlipBackTick()
{
    if (state_.Paused)
        return;
    ++state_.FlipTicks;
    if (state_.FlipTicks != 2)
        return;
    try {
        TurnFaceDown(state_.CurrentCell);
        TurnFaceDown(state_.FirstCell);
        ports_.flipTimer.setEnabled(false);
        ports_.sounds.playEffect(Effect::Miss);
    } catch (...) {
        // Reported like any failure, but the turn must not stay stuck: later
        // mismatches have to turn back and clicks have to count again.
        ports_.flipTimer.setEnabled(false);
        state_.FlipTicks = 0;
        throw;
    }
    state_.FlipTicks = 0;
    if (state_.Score < 1)
        LoseGame();
}

void CardBoard::LoseGame()
{
    state_.GameLost = true;
    ports_.clock.setEnabled(false);
    ports_.screen.loadFacePicture(std::string(kLossFaceFile));
    for (int cell = 1; cell <= kCellCount; ++cell)
        ports_.screen.setCellEnabled(cell, false);
    ports_.sounds.playEffect(Effect::Loss);
}

void CardBoard::ClockTick()
{
    if (state_.Paused)
        return;  // the music timer keeps the music going meanwhile
    ports_.sounds.keepMusicAlive();
    ++state_.ElapsedSeconds;
    state_.TimePadding = "    ";
    if (state_.ElapsedSeconds > 9)
        state_.TimePadding = "  ";
    if (state_.ElapsedSeconds > 99)
        state_.TimePadding.clear();
    if (state_.ElapsedSeconds > kClockLimit - 1) {
        state_.TimePadding.clear();
        ports_.clock.setEnabled(false);
        LoseGame();
    }
    ports_.screen.setClockText(std::to_string(state_.ElapsedSeconds) + state_.TimePadding);
}

// The flip-back waits under the cover rather than running on: the player
// comes back to the board as it stood, the mismatched pair still showing,
// and sees it turn back, miss sound and all, instead of finding it gone.
void CardBoard::Pause()
{
    if (state_.Paused || !GameUnderWay(state_))
        return;
    state_.Paused = true;
    ports_.clock.setEnabled(false);
    if (ports_.flipTimer.enabled()) {
        state_.FlipBackHeld = true;
        ports_.flipTimer.setEnabled(false);
    }
    ports_.screen.coverBoard(true);
}

void CardBoard::GoOn()
{
    if (!state_.Paused)
        return;
    endPause();
    if (GameUnderWay(state_))
        ports_.clock.setEnabled(true);
}

void CardBoard::TogglePause()
{
    if (state_.Paused)
        GoOn();
    else
        Pause();
}

void CardBoard::endPause()
{
    if (!state_.Paused)
        return;
    state_.Paused = false;
    ports_.screen.coverBoard(false);
    if (state_.FlipBackHeld) {
        state_.FlipBackHeld = false;
        ports_.flipTimer.setEnabled(true);
    }
}

}  // namespace vinkora
