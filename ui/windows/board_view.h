// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vinkora {

class CellImage;
struct GameState;

// The board window as keyboard play and the screen reader need it: the
// window that takes the keys, the client area the cells lie on, the cells by
// number and the game they show.
class BoardView {
public:
    virtual ~BoardView() = default;

    virtual QWidget& boardWindow() = 0;
    virtual QWidget& cellArea() = 0;
    virtual CellImage* cellImage(int cell) const = 0;  // cell 1 to 48
    virtual const GameState& gameState() const = 0;

    // The board window a control lies in, if it lies in one.
    static const BoardView* of(const QWidget& control);
};

}  // namespace vinkora
