// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/main_window.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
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
#include "ui/toolkit/zoom.h"
#include "ui/toolkit/zoom_keys.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/board_cursor.h"
#include "ui/windows/cell_accessibility.h"
#include "ui/windows/cell_table.h"
#include "ui/windows/help_window.h"
#include "ui/windows/modal_pause.h"

namespace vinkora {

namespace {

constexpr QPoint kWindowPosition{185, 101};
// The longest the music waits for the window's first frame.
constexpr std::chrono::milliseconds kLatestMusicStart{1000};
const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};

// The status row, the bar and the top line of the window definition.
constexpr QRect kLabel2{0, 0, 54, 41};
constexpr QRect kSpeedButton1{55, 1, 89, 40};
constexpr QRect kLabel1{144, 0, 9, 41};
// Starts one pixel left of the client and runs to x = 208, past its width of 201, so the raised
// left and right edges are clipped and the top and bottom edges remain as a bar.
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

TForm1::TForm1(GameState& state, Services services, QWidget* parent)
    : QMainWindow(parent),
      windowSounds_(MediaPlayer1, MediaPlayer2,
                    {[this] { return Muzika1->isChecked(); }, [this] { return Garsas1->isChecked(); }}, Timer3),
      sounds_(services.sounds ? *services.sounds : windowSounds_),
      results_(services.results),
      board_(state, {*this, Timer1, Timer2, services.random, sounds_,
                     services.win ? *services.win : static_cast<WinActions&>(services.results)})
{
    setObjectName("Form1");
    setWindowTitle("Vinkora");
    setWindowIcon(QIcon(":/pictures/vinkora.ico"));
    // Fixed border, minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Its font is the application's, which follows the zoom.
    buildClient();
    buildMenu();
    buildTimers();
    new BoardCursor(*this);
    MakeAccessible(*this, {*SpeedButton1, *Label1, *Label2});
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
    QTimer::singleShot(kLatestMusicStart, this, guardedCall(&TForm1::releaseMusicStart));
    // A failed write of the win is reported and the win goes on to its
    // best-five window, which offers the result all the same.
    results_.setWindowHooks(
        {[this] { showBestFive(); }, [](const std::exception& error) { guarded([&] { reportError(error); }); }});
    guarded([this] { forumas(); });
}

// The results outlive this window: they are flushed after the event loop.
TForm1::~TForm1()
{
    results_.setWindowHooks({});
}

void AddGameWindowsToZoom()
{
    for (const QSize client :
         {TForm1::kClientSize, TOKBottomDlg::kClientSize, TOKBottomDlg1::kClientSize, TOKRightDlg::kClientSize})
        Zoom::instance().addWindow(client);
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The window's children are drawn after it in this same pass, and the
    // frame goes out to the screen with it: the music can start next.
    if (windowSounds_.musicStartHeld())
        QTimer::singleShot(0, this, guardedCall(&TForm1::releaseMusicStart));
}

void TForm1::releaseMusicStart()
{
    if (windowSounds_.musicStartHeld())
        windowSounds_.releaseMusicStart();
}

void TForm1::buildClient()
{
    auto* client = new QWidget(this);
    FixSize(*client, kClientSize);
    QPalette green = client->palette();
    green.setColor(QPalette::Window, kGreen);
    client->setPalette(green);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // Painted controls first: the bar and the top line lie above them.
    Label2 = new AutoSizeLabel(client);
    Label1 = new AutoSizeLabel(client);
    for (auto [label, place, caption] :
         {std::tuple{Label2, kLabel2, QString(6, ' ')}, std::tuple{Label1, kLabel1, QString()}}) {
        label->setFont(labelFont());
        label->setColours(kRed, kBlack);
        Place(*label, place);
        label->setCaption(caption);
    }
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");

    SpeedButton1 = new FaceButton(client);
    SpeedButton1->setObjectName("SpeedButton1");
    Place(*SpeedButton1, kSpeedButton1);
    SpeedButton1->setGlyph(QImage(":/pictures/smiley.bmp"));
    connect(SpeedButton1, &QPushButton::clicked, this, guardedCall(&TForm1::SpeedButton1Click));

    const QImage embeddedCell(":/pictures/cell.bmp");
    for (const CellEntry& entry : CellTable) {
        auto* cell = new CellImage(client);
        cell->setObjectName(QString::fromLatin1(entry.image.data(), static_cast<qsizetype>(entry.image.size())));
        Place(*cell, {entry.left, entry.top, entry.width, entry.height});
        cell->setPicture(embeddedCell);
        connect(cell, &CellImage::clicked, this,
                [this, number = entry.number] { guarded([this, number] { CellClick(number); }); });
        cells_[static_cast<std::size_t>(entry.number - 1)] = cell;
    }

    Panel1 = new QFrame(client);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetLineWidth(*Panel1, 1);
    QPalette face = Panel1->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    Panel1->setPalette(face);
    Panel1->setAutoFillBackground(true);
    Place(*Panel1, kPanel1);

    ToolBar1 = new EdgeLine(client);
    ToolBar1->setObjectName("ToolBar1");
    Place(*ToolBar1, kToolBar1);
}

// Wraps a handler so that it runs inside guarded(). The result takes no argument, so it fits
// clicked and triggered alike, and Qt drops their bool. It holds a plain pointer to the window;
// the connections name the window as context and end with it.
std::function<void()> TForm1::guardedCall(void (TForm1::*handler)())
{
    return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
}

namespace {

// The menu tree. A caption of "-" is a separator line.
struct MenuItem {
    // Pointers to members, not to objects, so the one static tree serves whichever window
    // buildMenu() runs on.
    QAction* TForm1::*item;
    const char* caption;
    // Null for a separator, which buildMenu() finishes with before it would wrap the handler.
    void (TForm1::*handler)();
    bool checkMark = false;
    QKeySequence shortcut = {};
};

struct Menu {
    QMenu* TForm1::*menu;
    const char* name;
    const char* caption;
    std::vector<MenuItem> items;
};

const std::vector<Menu>& menuTree()
{
    static const std::vector<Menu> tree = {
        {&TForm1::Zaidimas1,
         "Zaidimas1",
         "&Žaidimas",
         {{&TForm1::Naujas1, "&Naujas", &TForm1::Naujas1Click},
          {&TForm1::Baik1, "-", nullptr},
          {&TForm1::Baik, "&Baik", &TForm1::Baik1Click}}},
        {&TForm1::Parinktys1,
         "Parinktys1",
         "&Parinktys",
         {{&TForm1::Muzika1, "&Muzika", &TForm1::Muzika1Click, true},
          {&TForm1::Garsas1, "&Garsas", &TForm1::Garsas1Click, true}}},
        {&TForm1::Zynynas1,
         "Zynynas1",
         "&Pagalba",
         {{&TForm1::Kaipzaisti1, "&Kaip žaisti", &TForm1::Kaipzaisti1Click, false, QKeySequence(Qt::Key_F1)},
          {&TForm1::geriausi1, "&Geriausi", &TForm1::geriausi1Click},
          {&TForm1::apie1, "&Apie..", &TForm1::apie1Click}}},
    };
    return tree;
}

}  // namespace

void TForm1::buildMenu()
{
    for (const Menu& definition : menuTree()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(definition.caption));
        menu->setObjectName(definition.name);
        this->*definition.menu = menu;
        for (const MenuItem& entry : definition.items) {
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
         {std::tuple{&TForm1::NewGameKey, QList<QKeySequence>{Qt::Key_F2, Qt::ControlModifier | Qt::Key_N},
                     &TForm1::Naujas1Click},
          std::tuple{&TForm1::QuitKey, QList<QKeySequence>{Qt::ControlModifier | Qt::Key_Q}, &TForm1::Baik1Click}}) {
        auto* action = new QAction(this);
        action->setShortcuts(shortcuts);
        connect(action, &QAction::triggered, this, guardedCall(handler));
        addAction(action);
        this->*key = action;
    }
}

void TForm1::buildTimers()
{
    Timer1.setHandler([this] { Timer1Timer(); });
    Timer2.setHandler([this] { Timer2Timer(); });
    Timer3.setHandler([this] { Timer3Timer(); });
    // The music timer sleeps while its ticks could change nothing; a switch
    // of the music changes what they do. A switch also tries again what the
    // machine's sound held back.
    connect(Muzika1, &QAction::toggled, this, [this] { windowSounds_.musicSwitched(); });
    connect(Garsas1, &QAction::toggled, this, [this] { windowSounds_.effectsSwitched(); });
}

void TForm1::forumas()
{
    board_.StartNewGame();
}
void TForm1::Naujas1Click()
{
    board_.StartNewGame();
}
void TForm1::SpeedButton1Click()
{
    board_.StartNewGame();
}
void TForm1::Baik1Click()
{
    close();
}
void TForm1::Muzika1Click()
{
    Muzika1->setChecked(!Muzika1->isChecked());
}
void TForm1::Garsas1Click()
{
    Garsas1->setChecked(!Garsas1->isChecked());
}

// The menu's windows: each made afresh over this one, with the clock paused.
void TForm1::Kaipzaisti1Click()
{
    ShowWithClockPaused(Timer2, board_.state(), [this] { return new TOKBottomDlg(this); });
}

void TForm1::geriausi1Click()
{
    ShowWithClockPaused(Timer2, board_.state(), [this] { return new TOKRightDlg(results_, this); });
}

void TForm1::apie1Click()
{
    ShowWithClockPaused(Timer2, board_.state(), [this] { return new TOKBottomDlg1(this); });
}

void TForm1::CellClick(int cell)
{
    board_.RevealCell(cell);
}
void TForm1::Timer1Timer()
{
    board_.Timer1Timer();
}
void TForm1::Timer2Timer()
{
    board_.Timer2Timer();
}
void TForm1::Timer3Timer()
{
    sounds_.keepMusicAlive();
}

void TForm1::loadCellPicture(int cell, const std::string& file)
{
    Image(cell)->loadPicture(file);
}
void TForm1::setCellEnabled(int cell, bool enabled)
{
    Image(cell)->setEnabled(enabled);
}
void TForm1::loadFacePicture(const std::string& file)
{
    SpeedButton1->loadGlyph(file);
}
void TForm1::setScoreText(const std::string& text)
{
    SetCaptionAloud(*Label1, QString::fromStdString(text));
}
void TForm1::setClockText(const std::string& text)
{
    SetCaptionAloud(*Label2, QString::fromStdString(text));
}

void TForm1::showBestFive()
{
    // Made afresh over this window and destroyed when it closes, as from the
    // menu; the game is won, so the clock stays stopped.
    ShowWithClockPaused(Timer2, board_.state(), [this] { return new TOKRightDlg(results_, this); });
}

}  // namespace vinkora
