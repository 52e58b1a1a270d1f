// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

#include "board/card_board.h"
#include "results/won_results.h"
#include "sound/media_player.h"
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

// The main window: status row, bar, the 48 card cells, menu and timers.
// Its handlers keep the names of the window definition; each one runs
// through the default error handler's guard.
class TForm1 : public QMainWindow, public BoardView, private BoardScreen {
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

    TForm1(GameState& state, Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Event handlers of the window definition.
    void forumas();
    void Naujas1Click();
    void SpeedButton1Click();
    void Baik1Click();
    void Muzika1Click();
    void Garsas1Click();
    void Kaipzaisti1Click();
    void geriausi1Click();
    void apie1Click();
    void CellClick(int cell);  // pirmask ... keturiasdesimtastuntask
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

    // Controls, by their names in the window definition.
    CellImage* Image(int cell) const override { return cells_[static_cast<std::size_t>(cell - 1)]; }
    AutoSizeLabel* Label1 = nullptr;
    AutoSizeLabel* Label2 = nullptr;
    FaceButton* SpeedButton1 = nullptr;
    QFrame* Panel1 = nullptr;
    QWidget* ToolBar1 = nullptr;
    BoardTimer Timer1{150, false};   // flip-back after a mismatch
    BoardTimer Timer2{1000, false};  // the game clock
    ToolkitTimer Timer3{1, true};    // keeps the music going
    MediaPlayer MediaPlayer1;        // the music
    MediaPlayer MediaPlayer2;        // the effects
    QMenu* Zaidimas1 = nullptr;
    QMenu* Parinktys1 = nullptr;
    QMenu* Zynynas1 = nullptr;
    QAction* Naujas1 = nullptr;
    QAction* Baik1 = nullptr;  // the separator
    QAction* Baik = nullptr;
    QAction* Muzika1 = nullptr;
    QAction* Garsas1 = nullptr;
    QAction* Kaipzaisti1 = nullptr;
    QAction* geriausi1 = nullptr;
    QAction* apie1 = nullptr;
    // Not in the menus: F2, as in most desktop card games, and Ctrl+N.
    QAction* NewGameKey = nullptr;
    QAction* QuitKey = nullptr;  // Ctrl+Q, as "Baik"

    const CardBoard& board() const { return board_; }
    // Whether the window's music start still waits for its first frame.
    bool musicStartHeld() const { return windowSounds_.musicStartHeld(); }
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
    std::function<void()> guardedCall(void (TForm1::*handler)());
    // The music start of the first new game, held back until the window
    // has been drawn.
    void releaseMusicStart();

    // BoardScreen
    void loadCellPicture(int cell, const std::string& file) override;
    void setCellEnabled(int cell, bool enabled) override;
    void loadFacePicture(const std::string& file) override;
    void setScoreText(const std::string& text) override;
    void setClockText(const std::string& text) override;

    std::array<CellImage*, kCellCount> cells_{};
    WindowSounds windowSounds_;
    GameSounds& sounds_;
    WonResults& results_;
    CardBoard board_;  // after the timers: it holds on to them
};

// Every window of the game, by its client area: each zoom is to fit them
// all, the windows the menu opens as well as the main one.
void AddGameWindowsToZoom();

}  // namespace vinkora
