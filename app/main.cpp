// Start-up and shutdown of Vinkora.

#include <QApplication>
#include <QStyleFactory>

#include "board/deal.h"
#include "board/game_state.h"
#include "board/time_seeded_random.h"
#include "sound/audio_output.h"
#include "ui/about_window.h"
#include "ui/best_five_window.h"
#include "ui/help_window.h"
#include "ui/main_window.h"

int main(int argc, char** argv)
{
    using namespace vinkora;
    // Reading the soundfont takes about as long as building the window: read
    // meanwhile, it is ready when the first new game starts the music.
    AudioOutput::prepareSynthesizer();

    TimeSeededRandom random;  // seeded once, from the time of day
    GameState state;
    state.FirstPick.clear();
    state.CardBackFile = std::string(kCardBackFile);  // before the first new game loads it

    // The game reads no arguments; Qt gets none either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName("Vinkora");
    QApplication::setApplicationDisplayName("Vinkora");
    QApplication::setDesktopFileName(VINKORA_APP_ID);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setWindowIcon(QIcon(":/pictures/vinkora.ico"));

    TForm1 Form1(state, {random});  // its creation deals the first game
    TOKRightDlg OKRightDlg(&Form1);
    TOKBottomDlg OKBottomDlg(&Form1);
    TOKBottomDlg1 OKBottomDlg1(&Form1);

    Form1.show();
    return QApplication::exec();
}
