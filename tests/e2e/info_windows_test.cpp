// The help and about windows opened by F1 and through the menu, seen by
// their colours on the screen, and closed with Enter.

#include <chrono>
#include <map>
#include <vector>

#include "end_to_end.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

// A line of text in its colour: its band of the client area must show
// strokes of that colour on the window's background.
struct ColourLine {
    int top;
    int height;
    QRgb colour;
};

struct InfoCase {
    const char* name;
    QStringList keys;
    QSize client;
    std::optional<QRgb> background;  // none: the system's, whatever it is
    std::vector<ColourLine> lines;
    QRect picture;  // may show any colour
};

const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kYellow = qRgb(255, 255, 0);

const std::vector<ColourLine> kHelpLines = {
    {16, 13, kYellow}, {40, 13, kYellow}, {64, 13, kYellow}, {88, 13, kYellow}, {112, 13, kYellow}, {136, 13, kYellow},
};
// The contact line red, the web address blue, "Freeware Version" green.
const std::vector<ColourLine> kAboutLines = {
    {176, 13, qRgb(255, 0, 0)}, {200, 13, qRgb(0, 0, 255)}, {256, 13, kGreen},
};

const InfoCase kInfoCases[] = {
    {"HelpByF1", {"F1"}, {313, 214}, kGreen, kHelpLines, {}},
    // "&Parinktys" and "&Pagalba" share their access key: the first Alt+P
    // of a run opens the first, Right goes on to the second.
    {"HelpByTheMenu", {"alt+p", "Right", "k"}, {313, 214}, kGreen, kHelpLines, {}},
    {"AboutByTheMenu", {"alt+p", "Right", "a"}, {313, 322}, std::nullopt, kAboutLines, {16, 16, 281, 61}},
};

void PrintTo(const InfoCase& c, std::ostream* out)
{
    *out << c.name;
}

// The window's background at its left margin, every line's colour in its
// band and nowhere else but in the picture.
bool showsLines(const QImage& screen, const QRect& client, const InfoCase& c)
{
    const QRgb background = screen.pixel(client.topLeft() + QPoint(3, client.height() / 2));
    if (background == qRgb(0, 0, 0) || (c.background && background != *c.background))
        return false;
    std::map<QRgb, int> inBands;
    for (const ColourLine& line : c.lines) {
        const QRect band(client.left(), client.top() + line.top, client.width(), line.height);
        const int count = countInk(screen, band, background, line.colour);
        if (count < 50)
            return false;
        inBands[line.colour] += count;
    }
    const QRect picture = c.picture.translated(client.topLeft());
    for (const auto& [colour, count] : inBands)
        if (countInk(screen, client, background, colour) - countInk(screen, picture, background, colour) != count)
            return false;
    return true;
}

class InfoWindow : public EndToEnd, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(InfoWindow, OpensOnScreenAndEnterClosesIt)
{
    const InfoCase& c = GetParam();
    ASSERT_EQ(game.start(), "");
    const QRect client = GameOnScreen::centred(c.client);
    // Left of the main window: the black root, unless the window covers it.
    const QPoint windowOnly = client.topLeft() + QPoint(3, client.height() / 2);
    ASSERT_EQ(game.screen().pixel(windowOnly), qRgb(0, 0, 0));

    game.mainWindowKeys(c.keys);
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return showsLines(game.screen(), client, c); }, 5s))
        << "the window does not show its lines in their colours, centred on the screen";

    game.keys({"Return"});
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.screen().pixel(windowOnly) == qRgb(0, 0, 0); }, 5s))
        << "Enter did not close the window";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, InfoWindow, ::testing::ValuesIn(kInfoCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vinkora::testing
