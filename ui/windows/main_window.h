// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

#include "board/card_board.h"
#include "results/won_results.h"
#include "sound/loaded_media_player.h"
#include "ui/toolkit/toolkit_timer.h"
#include "ui/windows/board_timer.h"
#include "ui/windows/board_view.h"
#include "ui/windows/window_sounds.h"

class QAction;
class QFrame;
class QMenu;

namespace vinkora {

class AutoSizeLabel;
class CellImage;
class FaceButton;
class PauseCover;

// The main window: status row, bar, the 48 card cells, menu and timers.
// Each of its handlers runs through the default error handler's guard.
class MainWindow : public QMainWindow, public BoardView, private BoardScreen {
    Q_OBJECT

public:
    // What the window does not own. The won results take the board's win
    // and are offered by every best-five window. Sounds and win actions may
    // be replaced, by tests for instance; by default the window plays the
    // sounds itself and the results take the win.
    struct Services {
        RandomDraw& random;
        WonResults& results;
        GameSounds* sounds = nullptr;
        WinActions* win = nullptr;
    };

    static constexpr QSize kClientSize{201, 171};

    MainWindow(GameState& state, Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the menu items, the face button, the cells and the timers call.
    void WindowCreated();
    void NewGameClick();
    void FaceButtonClick();
    void QuitClick();
    void MusicClick();
    void EffectsClick();
    void HowToPlayClick();
    void BestFiveClick();
    void AboutClick();
    void CellClick(int cell);  // any of the 48 cells
    void FlipBackTick();
    void ClockTick();
    void MusicKeepAliveTick();

    // Controls, timers, players and menus.
    CellImage* cellImage(int cell) const override { return cells_[static_cast<std::size_t>(cell - 1)]; }
    AutoSizeLabel* scoreLabel = nullptr;
    AutoSizeLabel* clockLabel = nullptr;
    FaceButton* faceButton = nullptr;
    QFrame* bar = nullptr;
    QWidget* topLine = nullptr;
    BoardTimer flipBackTimer{150, false};  // flip-back after a mismatch
    BoardTimer clock{1000, false};         // the game clock
    ToolkitTimer musicKeepAlive{1, true};  // keeps the music going
    LoadedMediaPlayer musicPlayer;         // the music
    LoadedMediaPlayer effectsPlayer;       // the effects
    QMenu* gameMenu = nullptr;
    QMenu* optionsMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* newGameItem = nullptr;
    QAction* quitSeparator = nullptr;  // the separator
    QAction* quitItem = nullptr;
    QAction* musicItem = nullptr;
    QAction* effectsItem = nullptr;
    QAction* howToPlayItem = nullptr;
    QAction* bestFiveItem = nullptr;
    QAction* aboutItem = nullptr;
    // Not in the menus: F2, as in most desktop card games, and Ctrl+N.
    QAction* NewGameKey = nullptr;
    QAction* QuitKey = nullptr;  // Ctrl+Q, as "Baik"
    // The player's pause: P and the Pause key, and the cover over the cells.
    PauseCover* BoardCover = nullptr;

    const CardBoard& board() const { return board_; }
    // Whether the window's music start still waits for its first frame.
    bool musicStartHeld() const { return windowSounds_.musicStartHeld(); }
    // Start-up work that the first frame does not need: done once that
    // frame is out, in the order given, before the music starts; each failure
    // reported in its box. Given after that, it is done at once.
    void afterFirstFrame(std::function<void()> work);
    // BoardView
    QWidget& boardWindow() override { return *this; }
    QWidget& cellArea() override { return *centralWidget(); }
    const GameState& gameState() const override { return board_.state(); }
    // The best-five window of a win: made afresh over this window, with the
    // clock stopped.
    void showBestFive();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildClient();
    void buildMenu();
    void buildTimers();
    // A handler as the toolkit calls it: through the default error handler.
    std::function<void()> guardedCall(void (MainWindow::*handler)());
    // The window has been drawn: the work that waited for it, then the
    // music start of the first new game.
    void firstFrameOut();

    // BoardScreen
    void loadCellPicture(int cell, const std::string& file) override;
    void loadEveryCellPicture(const std::string& file) override;
    void setCellEnabled(int cell, bool enabled) override;
    void loadFacePicture(const std::string& file) override;
    void setScoreText(const std::string& text) override;
    void setClockText(const std::string& text) override;
    void coverBoard(bool covered) override;

    std::array<CellImage*, kCellCount> cells_{};
    WindowSounds windowSounds_;
    GameSounds& sounds_;
    WonResults& results_;
    CardBoard board_;  // after the timers: it holds on to them
    std::vector<std::function<void()>> firstFrameWork_;
    bool firstFrameOut_ = false;
    bool doingFirstFrameWork_ = false;
};

// Every window of the game, by its client area: each zoom is to fit them
// all, the windows the menu opens as well as the main one.
void AddGameWindowsToZoom();

}  // namespace vinkora
