/*
 * Builds the main window and joins it to the board, which holds the game's logic. Clicks, menu
 * commands and the first two timers go from the window to the board; the board answers through the
 * window's setters, which change pictures, enabled cells and the two texts. The third timer serves
 * the music instead. The controls, menu and timer handlers have to be in place before the
 * constructor starts the first game, because those setters use the control pointers unchecked.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <tuple>

#include "ui/auto_size_label.h"
#include "ui/cell_image.h"
#include "ui/cell_table.h"
#include "ui/error_handler.h"
#include "ui/face_button.h"
#include "ui/fonts.h"

namespace vinkora {

namespace {

constexpr QPoint kWindowPosition{185, 101};
constexpr QSize kClientSize{201, 171};
const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};

struct Place {
    int left, top, width, height;
    QRect rect() const { return {left, top, width, height}; }
};

// The status row, the bar and the top line of the window definition.
constexpr Place kLabel2{0, 0, 54, 41};
constexpr Place kSpeedButton1{55, 1, 89, 40};
constexpr Place kLabel1{144, 0, 9, 41};
// Wider than the 201 px client on purpose of its edges: it spans -1 to 208, so the raised frame's
// left and right sides are cut off and only the top and bottom lines show. Its top row, 40, covers
// the last row of the labels and the face button.
constexpr Place kPanel1{-1, 40, 210, 17};
constexpr Place kToolBar1{0, 0, 201, 1};

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The top line: a tool bar without buttons, showing only its top edge.
class EdgeLine final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), palette().color(QPalette::Dark));
    }
};

}  // namespace

// A service left null falls back to the window itself, which implements both interfaces. Members
// are initialised in the order of their declaration, not of this list, so sounds_ has to be
// declared before board_, which receives it.
TForm1::TForm1(GameState& state, Services services, QWidget* parent)
    : QMainWindow(parent),
      sounds_(services.sounds ? *services.sounds : static_cast<GameSounds&>(*this)),
      board_(state, {*this, Timer1, Timer2, services.random, sounds_,
                     services.win ? *services.win : static_cast<WinActions&>(*this)})
{
    setObjectName("Form1");
    setWindowTitle("Vinkora");
    setWindowIcon(QIcon(":/pictures/vinkora.ico"));
    // Fixed border, minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    buildClient();
    buildMenu();
    buildTimers();
    // The window takes its size from the fixed client plus the menu bar, and the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(kWindowPosition);
    // Comes last because a new game may call back into any control built above.
    guarded([this] { forumas(); });
}

TForm1::~TForm1() = default;

void TForm1::buildClient()
{
    auto* client = new QWidget(this);
    client->setFixedSize(kClientSize);
    QPalette green = client->palette();
    green.setColor(QPalette::Window, kGreen);
    client->setPalette(green);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // Painted controls first: the bar and the top line lie above them.
    Label2 = new AutoSizeLabel(client);
    Label1 = new AutoSizeLabel(client);
    // The font is set before the caption because the label's width depends on it. At 36 px bold a
    // space is 9 px, so the six spaces of Label2 take 54 px, the width in kLabel2; kLabel1 is one
    // space wide.
    for (auto [label, place, caption] : {std::tuple{Label2, kLabel2, QString(6, ' ')},
                                         std::tuple{Label1, kLabel1, QString()}}) {
        label->setFont(labelFont());
        label->setColours(kRed, kBlack);
        label->setGeometry(place.rect());
        label->setCaption(caption);
    }
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");

    SpeedButton1 = new FaceButton(client);
    SpeedButton1->setObjectName("SpeedButton1");
    // The size has to be set before the glyph: setGlyph crops the picture to the button's size at
    // that moment and does not crop again on a later resize.
    SpeedButton1->setGeometry(kSpeedButton1.rect());
    SpeedButton1->setGlyph(QImage(":/pictures/smiley.bmp"));
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });

    // Read once; the copies given to the cells share its pixels.
    const QImage embeddedCell(":/pictures/cell.bmp");
    for (const CellSpec& spec : CellTable) {
        auto* cell = new CellImage(client);
        cell->setObjectName(QString::fromLatin1(spec.image.data(), static_cast<qsizetype>(spec.image.size())));
        cell->setGeometry(spec.left, spec.top, spec.width, spec.height);
        cell->setPicture(embeddedCell);
        // The number is captured by value, so one handler serves every cell and still knows which
        // was clicked.
        connect(cell, &CellImage::clicked, this,
                [this, number = spec.number] { guarded([this, number] { CellClick(number); }); });
        // Stored by number, not by grid place: cell 1 goes to slot 0, cell 48 to slot 47.
        cells_[static_cast<std::size_t>(spec.number - 1)] = cell;
    }

    Panel1 = new QFrame(client);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    QPalette face = Panel1->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    Panel1->setPalette(face);
    // Without this a plain child widget leaves its background unpainted, and the green client
    // would show through.
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(kPanel1.rect());

    ToolBar1 = new EdgeLine(client);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setGeometry(kToolBar1.rect());
}

QAction* TForm1::addItem(QMenu* menu, const char* caption, void (TForm1::*handler)())
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    connect(item, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return item;
}

// Example: the item is checked and gets clicked. Qt clears the mark and passes false, the lambda
// sets it again, and the handler then clears it, so the mark changes once. setChecked does not
// emit triggered, so nothing loops.
QAction* TForm1::addCheckItem(QMenu* menu, const char* caption, void (TForm1::*handler)())
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setCheckable(true);
    item->setChecked(true);
    // Qt flips the mark before it tells us; the handler is the one to flip it.
    connect(item, &QAction::triggered, this, [this, item, handler](bool checked) {
        item->setChecked(!checked);
        guarded([this, handler] { (this->*handler)(); });
    });
    return item;
}

void TForm1::buildMenu()
{
    QMenuBar* bar = menuBar();
    Zaidimas1 = bar->addMenu(QString::fromUtf8("&Žaidimas"));
    Naujas1 = addItem(Zaidimas1, "&Naujas", &TForm1::Naujas1Click);
    // Despite the names, Baik1 is only the separator; the command is Baik, and Baik1Click is its
    // handler.
    Baik1 = Zaidimas1->addSeparator();
    Baik = addItem(Zaidimas1, "&Baik", &TForm1::Baik1Click);

    Parinktys1 = bar->addMenu(QString::fromUtf8("&Parinktys"));
    Muzika1 = addCheckItem(Parinktys1, "&Muzika", &TForm1::Muzika1Click);
    Garsas1 = addCheckItem(Parinktys1, "&Garsas", &TForm1::Garsas1Click);

    Zynynas1 = bar->addMenu(QString::fromUtf8("&Pagalba"));
    Kaipzaisti1 = addItem(Zynynas1, "&Kaip žaisti", &TForm1::Kaipzaisti1Click);
    Kaipzaisti1->setShortcut(QKeySequence(Qt::Key_F1));
    geriausi1 = addItem(Zynynas1, "&Geriausi", &TForm1::geriausi1Click);
    apie1 = addItem(Zynynas1, "&Apie..", &TForm1::apie1Click);

    Zaidimas1->setObjectName("Zaidimas1");
    Parinktys1->setObjectName("Parinktys1");
    Zynynas1->setObjectName("Zynynas1");

    // Belongs to no menu; adding it to the window is what makes F2 work.
    NewGameKey = new QAction(this);
    NewGameKey->setShortcut(QKeySequence(Qt::Key_F2));
    connect(NewGameKey, &QAction::triggered, this, [this] { guarded([this] { Naujas1Click(); }); });
    addAction(NewGameKey);
}

void TForm1::buildTimers()
{
    Timer1.setHandler([this] { Timer1Timer(); });
    Timer2.setHandler([this] { Timer2Timer(); });
    Timer3.setHandler([this] { Timer3Timer(); });
}

void TForm1::forumas() { board_.StartNewGame(); }
void TForm1::Naujas1Click() { board_.StartNewGame(); }
void TForm1::SpeedButton1Click() { board_.StartNewGame(); }
void TForm1::Baik1Click() { close(); }
// This handler and the next rely on addCheckItem having restored the old mark first.
void TForm1::Muzika1Click() { Muzika1->setChecked(!Muzika1->isChecked()); }
void TForm1::Garsas1Click() { Garsas1->setChecked(!Garsas1->isChecked()); }
void TForm1::Kaipzaisti1Click() {}
void TForm1::geriausi1Click() {}
void TForm1::apie1Click() {}
void TForm1::CellClick(int cell) { board_.RevealCell(cell); }
void TForm1::Timer1Timer() { board_.Timer1Timer(); }
void TForm1::Timer2Timer() { board_.Timer2Timer(); }
void TForm1::Timer3Timer() { sounds_.keepMusicAlive(); }

void TForm1::loadCellPicture(int cell, const std::string& file) { Image(cell)->loadPicture(file); }
void TForm1::setCellEnabled(int cell, bool enabled) { Image(cell)->setEnabled(enabled); }
void TForm1::loadFacePicture(const std::string& file) { SpeedButton1->loadGlyph(file); }
// The score goes to Label1, right of the face button, and the clock to Label2, left of it.
void TForm1::setScoreText(const std::string& text) { Label1->setCaption(fromUtf8(text)); }
void TForm1::setClockText(const std::string& text) { Label2->setCaption(fromUtf8(text)); }

}  // namespace vinkora
