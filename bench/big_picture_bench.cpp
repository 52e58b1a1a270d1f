// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with whatever pictures the current folder holds, measured:
//   big_picture_bench picture FILE         writes a 4080 x 4080, 24-bit card back
//   big_picture_bench run LAUNCHED NEWGAMES   in a game folder; LAUNCHED is the
//                                          launch time, `date +%s%N`
// Prints the time from launch to the window's first paint, the time of each
// new game (the deal and the repaint of the board) and the decodes.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStyleFactory>
#include <chrono>
#include <cstdio>
#include <string>

#include "board/deal.h"
#include "board/time_seeded_random.h"
#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/picture_loader.h"
#include "ui/windows/main_window.h"

namespace {

constexpr int kSide = 4080;

int writeCardBack(const char* file)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x)
            line[x] = qRgb(x % 256, y % 256, (x / 256 + y / 256) % 256);
    }
    return image.save(QString::fromLocal8Bit(file), "BMP") ? 0 : 1;
}

double msSince(std::int64_t epochNs)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - epochNs) / 1e6;
}

// Notes the first paint of the window's client area.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int run(std::int64_t launchedNs, int newGames, char* program)
{
    using namespace vinkora;
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    setErrorPresenter([](const QString& message) { std::fprintf(stderr, "error: %s\n", qPrintable(message)); });

    TimeSeededRandom random;
    GameState state;
    state.CardBackFile = std::string(kCardBackFile);
    WonResults results;
    TForm1 form(state, {random, results});
    FirstPaint firstPaint;
    form.centralWidget()->installEventFilter(&firstPaint);
    form.show();
    QElapsedTimer waiting;
    waiting.start();
    while (!firstPaint.painted && waiting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("first paint: %.0f ms after launch; decodes %llu\n", msSince(launchedNs),
                static_cast<unsigned long long>(pictureDecodes()));

    for (int game = 1; game <= newGames; ++game) {
        QElapsedTimer timer;
        timer.start();
        guarded([&] { form.Naujas1Click(); });
        form.centralWidget()->repaint();
        std::printf("new game %d: %.1f ms; decodes %llu\n", game, static_cast<double>(timer.nsecsElapsed()) / 1e6,
                    static_cast<unsigned long long>(pictureDecodes()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "picture" && argc == 3)
        return writeCardBack(argv[2]);
    if (mode == "run" && argc == 4)
        return run(std::stoll(argv[2]), std::stoi(argv[3]), argv[0]);
    std::fprintf(stderr, "usage: %s picture FILE | run LAUNCHED_NS NEWGAMES\n", argv[0]);
    return 2;
}
