// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window on a copy of the game folder, with a fixed deal, recorded
// errors and recorded sound and win call points.

#include <QTest>
#include <memory>

#include "game_folder.h"
#include "support/board_rig.h"
#include "support/error_recorder.h"
#include "ui/toolkit/cell_image.h"
#include "ui/toolkit/picture_loader.h"
#include "ui/windows/main_window.h"

namespace vinkora::testing {

struct WindowRig {
    GameFolder folder;
    ErrorRecorder errors;
    Log log;
    Failures failures;
    GameState state;
    ScriptedRandom random;  // all zeros: cells 2k-1 and 2k hold picture k
    FakeSounds sounds{log, failures};
    FakeWin win{log, failures};
    WonResults results;          // outlives the window, as in the game
    bool ownWinActions = false;  // the results take the win, with the best-five window
    std::unique_ptr<TForm1> form;

    WindowRig() { state.CardBackFile = std::string(kCardBackFile); }

    TForm1& open()
    {
        form =
            std::make_unique<TForm1>(state, TForm1::Services{random, results, &sounds, ownWinActions ? nullptr : &win});
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    // A left click at a point of the client area, delivered as the window
    // system would: Qt finds the control under it.
    void clickAt(QPoint client)
    {
        const QPoint inWindow = form->centralWidget()->mapTo(form.get(), client);
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, inWindow);
    }
    void clickCell(int cell) { clickAt(form->Image(cell)->geometry().topLeft() + QPoint(4, 4)); }
    // Every cell in order: with the rig's deal, the 24 pairs one after the
    // other and the game won with 97 points.
    void clickEveryCell()
    {
        for (int cell = 1; cell <= kCellCount; ++cell)
            clickCell(cell);
    }
    bool showsFile(int cell, const char* file) const { return form->Image(cell)->picture() == loadPicture(file); }
};

}  // namespace vinkora::testing
