// SPDX-License-Identifier: GPL-3.0-or-later
// The best-five window's name box on a real X server, at 1x and at 3x: its
// caret blinks, a triple click then a typed letter replaces the name, and a
// middle click pastes the screen's selection and a drag moves the selected
// text where the text is drawn.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "support/game_on_screen.h"
#include "support/pixels.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

constexpr QSize kBestFiveClient{322, 272};
// A result of 90 points enters the reset table first: the box on row 1.
constexpr QRect kNameBoxOnRowOne{104, 96, 57, 21};
constexpr QPoint kGeraiAtCentre{104 + 113 / 2, 232 + 25 / 2};
constexpr QRgb kInk = qRgb(0, 0, 0);

// The game with a result waiting and the best-five window open on it, at a zoom.
class NameBoxOnX : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.start({QByteArray("90 100\r\n")}), "");
        game.mainWindowKeys({"alt+p", "Right", "g"});  // "Parinktys", "Pagalba", "Geriausi"
        ASSERT_TRUE(GameOnScreen::waitFor([&] { return !game.windowsTitled("Geriausi").isEmpty(); }, 10s))
            << "no best-five window";
    }

    // What "Gerai" wrote as the first name of the table.
    QByteArray savedName()
    {
        game.click(client + kGeraiAtCentre * zoom);
        EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.windowsTitled("Geriausi").isEmpty(); }, 10s));
        const QByteArray table = game.fileBytes("vinkora.bst");
        return table.left(table.indexOf("\r\n"));
    }

    const int zoom = GetParam();
    GameOnScreen game{1, zoom};
    const QPoint client = GameOnScreen::centred(kBestFiveClient).topLeft() * zoom;
    const QRect box{client + kNameBoxOnRowOne.topLeft() * zoom, kNameBoxOnRowOne.size() * zoom};
};

TEST_P(NameBoxOnX, ItsCaretBlinksAndATripleClickThenALetterReplacesTheName)
{
    const QRect text = box.adjusted(3 * zoom, 2 * zoom, -3 * zoom, -2 * zoom);
    game.type(QStringLiteral("Ona"));

    // Out and back, twice over, in the three seconds of three blinks.
    EXPECT_TRUE(GameOnScreen::caretBlinks([&] { return game.screen(); }, text, zoom, 3s)) << "the caret does not blink";

    const QPoint onTheName = box.topLeft() + QPoint(8, 10) * zoom;
    for (int click = 0; click < 3; ++click)
        game.click(onTheName);
    game.keys({"K"});
    EXPECT_EQ(savedName(), "K");
    EXPECT_TRUE(game.fileBytes("vinkora.bst").startsWith("K\r\n90\r\n100\r\n"));
}

TEST_P(NameBoxOnX, AMiddleClickPastesTheSelectionWhereTheTextIsDrawn)
{
    game.type(QStringLiteral("Ona"));
    // A double click selects the word, and so the screen's selection.
    const QPoint onTheName = box.topLeft() + QPoint(8, 10) * zoom;
    game.click(onTheName);
    game.click(onTheName);
    // Just right of the text's left edge, 2 pixels of frame and 2 of margin
    // in: before the first letter.
    game.click(box.topLeft() + QPoint(4 * zoom + 1, 10 * zoom), 2);
    EXPECT_EQ(savedName(), "OnaOna");
}

TEST_P(NameBoxOnX, SelectedTextDraggedMovesWhereItIsDropped)
{
    game.type(QStringLiteral("Ona Rita"));
    // The caret after the name shows where "Rita" ends; it is taken by the keys.
    std::optional<int> end;
    const QRect text = box.adjusted(3 * zoom, 2 * zoom, -3 * zoom, -2 * zoom);
    ASSERT_TRUE(
        GameOnScreen::waitFor([&] { return (end = caretColumn(game.screen(), text, kInk, zoom)).has_value(); }, 3s));
    game.keys({"ctrl+shift+Left"});
    // From the "a" of "Rita" to before "Ona".
    game.drag({*end - 3 * zoom, box.top() + 10 * zoom}, box.topLeft() + QPoint(4 * zoom + 1, 10 * zoom));
    EXPECT_EQ(savedName(), "RitaOna ");
}

INSTANTIATE_TEST_SUITE_P(Zoom, NameBoxOnX, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& zoom) { return std::to_string(zoom.param) + "x"; });

}  // namespace
}  // namespace vinkora::testing
