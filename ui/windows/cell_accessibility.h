// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace vinkora {

class AutoSizeLabel;
class BoardView;
class CellImage;

// What a screen reader says of a card cell, from what the cell shows: its
// place, then "užversta" face down, or the picture's name face up, with
// "rasta pora" once the other card of the picture is face up too:
// "3 eilė, 5 stulpelis: raktas, rasta pora". While the game is paused every
// cell is "uždengta", covered.
QString CellSpeech(const CellImage& cell);

// The status row's controls, which a screen reader names by their purpose.
struct StatusRow {
    QWidget& newGame;  // the face button
    QWidget& score;
    QWidget& clock;
};

// Gives the board window's controls their names and states for screen
// readers (Qt's AT-SPI bridge on Linux), and tells them when a cell turns.
void MakeAccessible(BoardView& board, const StatusRow& status);

// Sets a label's caption and tells a screen reader of the change.
void SetCaptionAloud(AutoSizeLabel& label, const QString& caption);

}  // namespace vinkora
