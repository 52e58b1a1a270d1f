// Renders the main window with every card face up, for the README:
//   board_picture OUT.png   (run in the staged game folder)
#include <QApplication>
#include <QPixmap>
#include <QStyleFactory>

#include "board/deal.h"
#include "board/time_seeded_random.h"
#include "ui/toolkit/cell_image.h"
#include "ui/windows/main_window.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");  // the music plays unheard; no error box waits for a click
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    using namespace vinkora;
    TimeSeededRandom random(20261222);
    GameState state;
    state.CardBackFile = std::string(kCardBackFile);
    TForm1 form(state, {random});
    for (int cell = 1; cell <= kCellCount; ++cell)
        form.Image(cell)->loadPicture(state.Board[static_cast<std::size_t>(cell)]);
    form.show();
    return form.grab().scaled(form.size() * 2).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
