// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/main_window.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string_view>
#include <tuple>
#include <vector>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/cell_image.h"
#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/face_button.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/picture_loader.h"
#include "ui/toolkit/zoom.h"
#include "ui/toolkit/zoom_keys.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/board_cursor.h"
#include "ui/windows/cell_accessibility.h"
#include "ui/windows/cell_table.h"
#include "ui/windows/help_window.h"
#include "ui/windows/modal_pause.h"
#include "ui/windows/pause_cover.h"

namespace vinkora {

namespace {

constexpr QPoint kWindowPosition{185, 101};
// The longest the music waits for the window's first frame.
constexpr std::chrono::milliseconds kLatestMusicStart{1000};
const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};

// The status row, the bar and the top line: the window's layout table.
constexpr QRect kLabel2{0, 0, 54, 41};
constexpr QRect kSpeedButton1{55, 1, 89, 40};
constexpr QRect kLabel1{144, 0, 9, 41};
constexpr QRect kPanel1{-1, 40, 210, 17};
constexpr QRect kToolBar1{0, 0, 201, 1};

// The top line: a tool bar without buttons, showing only its top edge.
class EdgeLine final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Dark)); }
};

}  // namespace

MainWindow::MainWindow(GameState& state, Services services, QWidget* parent)
    : QMainWindow(parent),
      windowSounds_(musicPlayer, effectsPlayer,
                    {[this] { return musicItem->isChecked(); }, [this] { return effectsItem->isChecked(); }},
                    musicKeepAlive),
      sounds_(services.sounds ? *services.sounds : windowSounds_),
      results_(services.results),
      board_(state, {*this, flipBackTimer, clock, services.random, sounds_,
                     services.win ? *services.win : static_cast<WinActions&>(services.results)})
{
    setObjectName("mainWindow");
    setWindowTitle("Vinkora");
    // The icon only once the board is out: reading it loads Qt's plugins for
    // icon files, which the first frame does not need.
    afterFirstFrame([this] { setWindowIcon(QIcon(":/pictures/vinkora.ico")); });
    // Fixed border, minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Its font is the application's, which follows the zoom.
    buildClient();
    buildMenu();
    buildTimers();
    new BoardCursor(*this);
    MakeAccessible(*this, {*faceButton, *scoreLabel, *clockLabel});
    BoardCover = new PauseCover(*this, board_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();  // its size known before it shows, for the zoom's reach
    move(kWindowPosition);
    AddZoomKeys(*this);
    AddGameWindowsToZoom();
    Zoom::instance().addWindow(*this, kClientSize);
    KeepOnScreenThroughZoom(*this);
    // The first game is dealt and drawn before anything of the sound is
    // waited for: the soundfont's reading, the device and the tune's first
    // frames take about as long as the window. The music starts once the
    // first frame is out, or after a while if the window is never drawn
    // (mapped under another one, say). Effects need no waiting.
    windowSounds_.holdMusicStart();
    QTimer::singleShot(kLatestMusicStart, this, guardedCall(&MainWindow::firstFrameOut));
    // A failed write of the win is reported and the win goes on to its
    // best-five window, which offers the result all the same.
    results_.setWindowHooks(
        {[this] { showBestFive(); }, [](const std::exception& error) { guarded([&] { reportError(error); }); }});
    guarded([this] { WindowCreated(); });
}

// The results outlive this window: they are flushed after the event loop.
MainWindow::~MainWindow()
{
    results_.setWindowHooks({});
}

void AddGameWindowsToZoom()
{
    for (const QSize client :
         {MainWindow::kClientSize, HelpWindow::kClientSize, AboutWindow::kClientSize, BestFiveWindow::kClientSize})
        Zoom::instance().addWindow(client);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The window's children are drawn after it in this same pass, and the
    // frame goes out to the screen with it: what waited for it can be done next.
    if (!firstFrameOut_)
        QTimer::singleShot(0, this, guardedCall(&MainWindow::firstFrameOut));
}

void MainWindow::afterFirstFrame(std::function<void()> work)
{
    if (firstFrameOut_)
        guarded(work);
    else
        firstFrameWork_.push_back(std::move(work));
}

void MainWindow::firstFrameOut()
{
    // A box that the work shows runs an event loop, in which the window is
    // drawn again: the boxes come one after the other, and the music's after
    // them all, as they came when all of it was done before the first frame.
    if (doingFirstFrameWork_)
        return;
    firstFrameOut_ = true;
    doingFirstFrameWork_ = true;
    const auto done = qScopeGuard([this] { doingFirstFrameWork_ = false; });
    for (std::size_t next = 0; next < firstFrameWork_.size(); ++next)
        guarded(firstFrameWork_[next]);
    firstFrameWork_.clear();
    if (windowSounds_.musicStartHeld())
        windowSounds_.releaseMusicStart();
}

void MainWindow::buildClient()
{
    auto* client = new QWidget(this);
    FixSize(*client, kClientSize);
    QPalette green = client->palette();
    green.setColor(QPalette::Window, kGreen);
    client->setPalette(green);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // Painted controls first: the bar and the top line lie above them.
    clockLabel = new AutoSizeLabel(client);
    scoreLabel = new AutoSizeLabel(client);
    for (auto [label, place, caption] :
         {std::tuple{clockLabel, kLabel2, QString(6, ' ')}, std::tuple{scoreLabel, kLabel1, QString()}}) {
        label->setFont(labelFont());
        label->setColours(kRed, kBlack);
        Place(*label, place);
        label->setCaption(caption);
    }
    scoreLabel->setObjectName("scoreLabel");
    clockLabel->setObjectName("clockLabel");

    faceButton = new FaceButton(client);
    faceButton->setObjectName("faceButton");
    Place(*faceButton, kSpeedButton1);
    faceButton->setGlyph(QImage(":/pictures/smiley.bmp", "BMP"));
    connect(faceButton, &QPushButton::clicked, this, guardedCall(&MainWindow::FaceButtonClick));

    // Read as what they are: without a format, Qt would load its image
    // plugins to ask each whether it reads the file.
    const QImage embeddedCell(":/pictures/cell.bmp", "BMP");
    for (const CellEntry& entry : CellTable) {
        auto* cell = new CellImage(client);
        cell->setObjectName(QString::fromLatin1(entry.image.data(), static_cast<qsizetype>(entry.image.size())));
        Place(*cell, {entry.left, entry.top, entry.width, entry.height});
        cell->setPicture(embeddedCell);
        connect(cell, &CellImage::clicked, this,
                [this, number = entry.number] { guarded([this, number] { CellClick(number); }); });
        cells_[static_cast<std::size_t>(entry.number - 1)] = cell;
    }

    bar = new QFrame(client);
    bar->setObjectName("bar");
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetLineWidth(*bar, 1);
    QPalette face = bar->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    bar->setPalette(face);
    bar->setAutoFillBackground(true);
    Place(*bar, kPanel1);

    topLine = new EdgeLine(client);
    topLine->setObjectName("topLine");
    Place(*topLine, kToolBar1);
}

std::function<void()> MainWindow::guardedCall(void (MainWindow::*handler)())
{
    return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
}

namespace {

// The menu tree. A caption of "-" is a separator line.
struct MenuItem {
    QAction* MainWindow::*item;
    const char* caption;
    void (MainWindow::*handler)();
    bool checkMark = false;
    QKeySequence shortcut = {};
};

struct Menu {
    QMenu* MainWindow::*menu;
    const char* name;
    const char* caption;
    std::vector<MenuItem> items;
};

const std::vector<Menu>& menuTree()
{
    static const std::vector<Menu> tree = {
        {&MainWindow::gameMenu,
         "gameMenu",
         "&Žaidimas",
         {{&MainWindow::newGameItem, "&Naujas", &MainWindow::NewGameClick},
          {&MainWindow::quitSeparator, "-", nullptr},
          {&MainWindow::quitItem, "&Baik", &MainWindow::QuitClick}}},
        {&MainWindow::optionsMenu,
         "optionsMenu",
         "&Parinktys",
         {{&MainWindow::musicItem, "&Muzika", &MainWindow::MusicClick, true},
          {&MainWindow::effectsItem, "&Garsas", &MainWindow::EffectsClick, true}}},
        {&MainWindow::helpMenu,
         "helpMenu",
         "&Pagalba",
         {{&MainWindow::howToPlayItem, "&Kaip žaisti", &MainWindow::HowToPlayClick, false, QKeySequence(Qt::Key_F1)},
          {&MainWindow::bestFiveItem, "&Geriausi", &MainWindow::BestFiveClick},
          {&MainWindow::aboutItem, "&Apie..", &MainWindow::AboutClick}}},
    };
    return tree;
}

}  // namespace

void MainWindow::buildMenu()
{
    for (const Menu& top : menuTree()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(top.caption));
        menu->setObjectName(top.name);
        this->*top.menu = menu;
        for (const MenuItem& entry : top.items) {
            if (std::string_view(entry.caption) == "-") {
                this->*entry.item = menu->addSeparator();
                continue;
            }
            QAction* item = menu->addAction(QString::fromUtf8(entry.caption));
            item->setShortcut(entry.shortcut);
            this->*entry.item = item;
            if (!entry.checkMark) {
                connect(item, &QAction::triggered, this, guardedCall(entry.handler));
                continue;
            }
            item->setCheckable(true);
            item->setChecked(true);
            // Qt flips the mark before it tells us; the handler is the one to flip it.
            connect(item, &QAction::triggered, this, [item, call = guardedCall(entry.handler)](bool checked) {
                item->setChecked(!checked);
                call();
            });
        }
    }

    // The keys a desktop player tries, kept out of the menus as defined.
    for (auto [key, shortcuts, handler] :
         {std::tuple{&MainWindow::NewGameKey, QList<QKeySequence>{Qt::Key_F2, Qt::ControlModifier | Qt::Key_N},
                     &MainWindow::NewGameClick},
          std::tuple{&MainWindow::QuitKey, QList<QKeySequence>{Qt::ControlModifier | Qt::Key_Q},
                     &MainWindow::QuitClick}}) {
        auto* action = new QAction(this);
        action->setShortcuts(shortcuts);
        connect(action, &QAction::triggered, this, guardedCall(handler));
        addAction(action);
        this->*key = action;
    }
}

void MainWindow::buildTimers()
{
    flipBackTimer.setHandler([this] { FlipBackTick(); });
    clock.setHandler([this] { ClockTick(); });
    musicKeepAlive.setHandler([this] { MusicKeepAliveTick(); });
    // The music timer sleeps while its ticks could change nothing; a switch
    // of the music changes what they do. A switch also tries again what the
    // machine's sound held back.
    connect(musicItem, &QAction::toggled, this, [this] { windowSounds_.musicSwitched(); });
    connect(effectsItem, &QAction::toggled, this, [this] { windowSounds_.effectsSwitched(); });
}

void MainWindow::WindowCreated()
{
    board_.StartNewGame();
}
void MainWindow::NewGameClick()
{
    board_.StartNewGame();
}
void MainWindow::FaceButtonClick()
{
    board_.StartNewGame();
}
void MainWindow::QuitClick()
{
    close();
}
void MainWindow::MusicClick()
{
    musicItem->setChecked(!musicItem->isChecked());
}
void MainWindow::EffectsClick()
{
    effectsItem->setChecked(!effectsItem->isChecked());
}

// The menu's windows: each made afresh over this one, with the clock paused.
void MainWindow::HowToPlayClick()
{
    ShowWithClockPaused(clock, board_.state(), [this] { return new HelpWindow(this); });
}

void MainWindow::BestFiveClick()
{
    ShowWithClockPaused(clock, board_.state(), [this] { return new BestFiveWindow(results_, this); });
}

void MainWindow::AboutClick()
{
    ShowWithClockPaused(clock, board_.state(), [this] { return new AboutWindow(this); });
}

void MainWindow::CellClick(int cell)
{
    board_.RevealCell(cell);
}
void MainWindow::FlipBackTick()
{
    board_.FlipBackTick();
}
void MainWindow::ClockTick()
{
    board_.ClockTick();
}
void MainWindow::MusicKeepAliveTick()
{
    sounds_.keepMusicAlive();
}

void MainWindow::loadCellPicture(int cell, const std::string& file)
{
    cellImage(cell)->loadPicture(file);
}
// The card back of a deal: read and decoded once, not once a cell. A file
// that cannot be read leaves every cell as it was.
void MainWindow::loadEveryCellPicture(const std::string& file)
{
    const QImage picture = loadPicture(file);
    for (CellImage* cell : cells_)
        cell->setPicture(picture, file);
}
void MainWindow::setCellEnabled(int cell, bool enabled)
{
    cellImage(cell)->setEnabled(enabled);
}
void MainWindow::loadFacePicture(const std::string& file)
{
    faceButton->loadGlyph(file);
}
void MainWindow::setScoreText(const std::string& text)
{
    SetCaptionAloud(*scoreLabel, QString::fromStdString(text));
}
void MainWindow::setClockText(const std::string& text)
{
    SetCaptionAloud(*clockLabel, QString::fromStdString(text));
}
void MainWindow::coverBoard(bool covered)
{
    BoardCover->setCovered(covered);
}

void MainWindow::showBestFive()
{
    // Made afresh over this window and destroyed when it closes, as from the
    // menu; the game is won, so the clock stays stopped.
    ShowWithClockPaused(clock, board_.state(), [this] { return new BestFiveWindow(results_, this); });
}

}  // namespace vinkora
