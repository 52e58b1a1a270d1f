// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game's menus on a real X server at 1x, 2x, 3x and 6x (the
// largest a 3840 x 2160 screen fits): each popup is its 1x picture with each
// pixel a block, so every item stands whole, check marks and F1 included.

#include <gtest/gtest.h>

#include "support/game_on_screen.h"

namespace vinkora::testing {
namespace {

constexpr int kMenus = 3;  // "Žaidimas", "Parinktys", "Pagalba"

// The part of `after` below the menu bar that differs from `before`: the
// open popup.
QImage popupOf(const QImage& before, const QImage& after, int top)
{
    QRect changed;
    for (int y = top; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed.isEmpty() ? QImage() : after.copy(changed);
}

// Opens each menu in turn, the first by a click on the bar and the others by
// the right arrow, and returns their popups as the screen shows them.
std::vector<QImage> menusAt(int zoom, std::string& fault)
{
    GameOnScreen game(1, zoom);
    fault = game.start();
    if (!fault.empty())
        return {};
    const QImage before = game.screen();
    const int top = game.client().y();
    game.click(game.client() + QPoint(12, -8) * zoom);
    std::vector<QImage> popups;
    for (int menu = 0; menu < kMenus; ++menu) {
        if (menu > 0)
            game.keys({"Right"});
        QImage popup;
        // Painted once it stands still.
        GameOnScreen::waitFor(
            [&] {
                const QImage seen = popupOf(before, game.screen(), top);
                const bool settled = !seen.isNull() && seen == popup;
                popup = seen;
                return settled;
            },
            std::chrono::seconds(5));
        popups.push_back(popup);
    }
    game.keys({"Escape"});
    return popups;
}

std::string blockFault(const QImage& plain, const QImage& zoomed, int k)
{
    if (zoomed.size() != plain.size() * k)
        return "popup " + std::to_string(zoomed.width()) + " x " + std::to_string(zoomed.height()) + ", at 1x " +
               std::to_string(plain.width()) + " x " + std::to_string(plain.height());
    for (int y = 0; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x)
            if (zoomed.pixel(x, y) != plain.pixel(x / k, y / k))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is not the 1x one enlarged";
    return "";
}

TEST(MenusAtAZoom, EachPopupIsItsPlainPictureEnlarged)
{
    std::string fault;
    const std::vector<QImage> plain = menusAt(1, fault);
    ASSERT_EQ(fault, "");
    ASSERT_EQ(plain.size(), std::size_t(kMenus));
    for (const QImage& popup : plain)
        ASSERT_GE(popup.width(), 60) << "no popup at 1x";
    for (const int zoom : {2, 3, 6}) {
        SCOPED_TRACE("at " + std::to_string(zoom) + "x");
        const std::vector<QImage> popups = menusAt(zoom, fault);
        ASSERT_EQ(fault, "");
        ASSERT_EQ(popups.size(), std::size_t(kMenus));
        for (int menu = 0; menu < kMenus; ++menu)
            EXPECT_EQ(blockFault(plain[std::size_t(menu)], popups[std::size_t(menu)], zoom), "") << "menu " << menu + 1;
    }
}

}  // namespace
}  // namespace vinkora::testing
