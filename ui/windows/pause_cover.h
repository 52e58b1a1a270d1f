// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QWidget>

namespace vinkora {

class BoardView;
class CardBoard;

// The player's pause on the board window. P and the Pause key pause a game
// under way and go on; a game under way pauses by itself when the window is
// minimised, and stays paused until the player goes on. While paused a plain
// raised cover with "Pauzė" on it lies over the 48 cells, drawn at 1x and
// enlarged in whole pixels as the window's other controls are; a click on
// it goes on and turns no card. The screen reader hears "Pauzė" as the cover
// takes the focus, and "Žaidimas tęsiamas" as it goes, after which the focus
// is back on the card under keyboard play's frame, if it shows.
class PauseCover final : public QWidget {
    Q_OBJECT

public:
    // Over the cells and the frame that keyboard play draws round them.
    static constexpr QRect kPlace{34, 63, 137, 101};

    PauseCover(BoardView& view, CardBoard& board);  // owned by the cell area

    // What the rules ask for: the board covered or shown.
    void setCovered(bool covered);
    // Whether a cover shown over the cell area hides this cell.
    static bool hides(const QWidget& cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoardView& view_;
    CardBoard& board_;
    bool pressed_ = false;
};

}  // namespace vinkora
