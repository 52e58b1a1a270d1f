// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game in a real X server: the help and about windows opened by
// F1 and through the menu, as the player sees them, pixel for pixel against
// their layout tables; a second F1 opens nothing; Enter and Space close them.

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "support/game_on_screen.h"
#include "support/info_window_pixels.h"

namespace vinkora::testing {
namespace {

class RealGame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(game_.start(), ""); }

    void keys(const QStringList& names) { game_.keys(names); }
    QStringList windows(const QString& title) { return game_.windowsTitled(title); }

    // The window's client area, centred on the screen as no window manager
    // moves it, once it shows its layout table; the last fault if it never does.
    std::string faultOnScreen(const ExpectedWindow& window)
    {
        const QRect client = GameOnScreen::centred(window.client);
        std::string fault = "no screenshot";
        for (int attempt = 0; attempt < 25 && !fault.empty(); ++attempt) {
            QTest::qWait(100);
            const QImage screen = game_.screen();
            if (screen.isNull())
                continue;
            fault = clientAreaFault(screen.copy(client), window);
            // Only the root window's black around it: exactly there.
            const QRgb root = qRgb(0, 0, 0);
            if (fault.empty() && (screen.pixel(client.left() - 1, client.top() + 5) != root ||
                                  screen.pixel(client.right() + 1, client.bottom() - 5) != root))
                fault = "the window is not centred on the screen";
        }
        return fault;
    }

    bool gone(const QString& title)
    {
        return QTest::qWaitFor([&] { return windows(title).isEmpty(); }, 3000);
    }

    GameOnScreen game_;
};

TEST_F(RealGame, F1ShowsTheHelpWindowOnceAndAfterEnterClosedItTheBoardHasTheKeysAgain)
{
    keys({"F1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows("^Kaip").size() == 1; }, 3000));
    keys({"F1"});
    QTest::qWait(300);
    EXPECT_EQ(windows("^Kaip").size(), 1) << "one help window";
    keys({"Return"});
    EXPECT_TRUE(gone("^Kaip"));
    // The board has the keyboard again.
    keys({"F1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows("^Kaip").size() == 1; }, 3000));
}

// Opened by its key or through the menu, each window shows its layout table,
// centred, and its closing key closes it.
struct Opening {
    const char* name;
    QStringList keys;
    std::function<ExpectedWindow()> layout;
    const char* title;
    const char* closeKey;
};

void PrintTo(const Opening& row, std::ostream* out)
{
    *out << row.name;
}

// "&Parinktys" and "&Pagalba" share their access key: the first Alt+P of a
// run opens the first, Right goes on to the second.
const Opening kOpenings[] = {
    {"HelpByF1", {"F1"}, helpWindowLayout, "^Kaip", "Return"},
    {"HelpByTheMenu", {"alt+p", "Right", "k"}, helpWindowLayout, "^Kaip", "space"},
    {"AboutByTheMenu", {"alt+p", "Right", "a"}, aboutWindowLayout, "^Apie", "Return"},
};

class RealGameInfoWindow : public RealGame, public ::testing::WithParamInterface<Opening> {};

TEST_P(RealGameInfoWindow, ShowsItsLayoutCentredAndItsKeyClosesIt)
{
    const Opening& row = GetParam();
    game_.mainWindowKeys(row.keys);
    EXPECT_EQ(faultOnScreen(row.layout()), "");
    keys({row.closeKey});
    EXPECT_TRUE(gone(row.title));
}

INSTANTIATE_TEST_SUITE_P(Windows, RealGameInfoWindow, ::testing::ValuesIn(kOpenings),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vinkora::testing
