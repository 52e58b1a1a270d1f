// SPDX-License-Identifier: GPL-3.0-or-later
// The title bars of the game's windows as the X server holds them
// (_NET_WM_NAME): each window's caption alone, with nothing the toolkit
// adds, and the error box captioned with the game's title.

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>

#include "support/game_on_screen.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

struct CaptionCase {
    const char* name;
    QStringList keys;    // that open the window, from the main window
    bool tableMissing;   // the best-five file taken away after the start
    QStringList titles;  // sorted
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.name;
}

// "&Parinktys" and "&Pagalba" share their access key: Alt+P opens the
// first, Right goes on to the second.
const CaptionCase kCaptions[] = {
    {"MainWindow", {}, false, {"Vinkora"}},
    {"Help", {"F1"}, false, {"Kaip žaisti", "Vinkora"}},
    {"BestFive", {"alt+p", "Right", "g"}, false, {"Geriausi", "Vinkora"}},
    {"About", {"alt+p", "Right", "a"}, false, {"Apie žaidimą", "Vinkora"}},
    // Opening the best five without its file: "File not found" in a box.
    {"ErrorBox", {"alt+p", "Right", "g"}, true, {"Vinkora", "Vinkora"}},
};

class Caption : public ::testing::TestWithParam<CaptionCase> {
protected:
    GameOnScreen game;
};

TEST_P(Caption, TitleBarReadsTheCaptionAlone)
{
    const CaptionCase& c = GetParam();
    ASSERT_EQ(game.start(), "");
    if (c.tableMissing) {
        ASSERT_TRUE(QFile::remove(game.path("game/vinkora.bst")));
    }
    if (!c.keys.isEmpty())
        game.mainWindowKeys(c.keys);
    QStringList seen;
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return (seen = game.titles()) == c.titles; }, 5s))
        << "the title bars read: \"" << seen.join("\", \"").toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Windows, Caption, ::testing::ValuesIn(kCaptions),
                         [](const ::testing::TestParamInfo<CaptionCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vinkora::testing
