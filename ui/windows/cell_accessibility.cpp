// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/cell_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <array>

#include "board/deal.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/cell_image.h"
#include "ui/windows/board_cursor.h"
#include "ui/windows/board_view.h"
#include "ui/windows/cell_table.h"
#include "ui/windows/pause_cover.h"
#include "ui/windows/picture_names.h"

namespace vinkora {

namespace {

// The cell's number on its window's board, 0 for a cell of no main window.
int numberOf(const CellImage& cell)
{
    const BoardView* board = BoardView::of(cell);
    if (!board)
        return 0;
    // Found by identity, so a cell that the board does not hold also ends as 0.
    for (int number = 1; number <= kCellCount; ++number)
        if (board->cellImage(number) == &cell)
            return number;
    return 0;
}

// The pair is found once both cards that the deal gave the picture show it.
bool pairFound(const CellImage& cell, int number)
{
    const BoardView* board = BoardView::of(cell);
    const int partner = board ? PartnerCell(board->gameState(), number) : 0;
    // Looks at the partner alone: CellSpeech asks only once this cell shows a named picture
    // itself. Partner 0 means no board or no pair, and must not reach cellImage, whose numbers
    // start at 1.
    return partner != 0 && !PictureName(board->cellImage(partner)->pictureFile()).isEmpty();
}

// A card as a push button: pressing it turns it.
class CellAccessible final : public QAccessibleWidget {
public:
    explicit CellAccessible(CellImage* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        // Worked out anew at each query, so the name follows the cell's picture and the pause
        // without being stored.
        return t == QAccessible::Name ? CellSpeech(cell()) : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The cells take no keyboard focus, so the base state would never report any. Focus is
        // told from the board cursor instead, and only while its frame shows.
        state.focusable = true;
        const BoardCursor* cursor = BoardCursor::of(widget()->window());
        const int number = numberOf(cell());
        state.focused = cursor && number != 0 && cursor->isShown() && cursor->cell() == number;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Goes through click(), as Space on the board cursor does, so both ways of turning a card
        // share one path.
        if (action == pressAction())
            cell().click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CellImage& cell() const { return *static_cast<CellImage*>(widget()); }
};

// A label reads as its purpose and its figure: "Taškai: 24".
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(AutoSizeLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString purpose = widget()->accessibleName();
        const QString figure = static_cast<AutoSizeLabel*>(widget())->caption().trimmed();
        // With one part empty the sum is just the other part, so no stray colon is read.
        if (purpose.isEmpty() || figure.isEmpty())
            return purpose + figure;
        return purpose + QStringLiteral(": ") + figure;
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Qt asks with the object's own class name first, then with those of its base classes, so a
    // subclass of either control is served too. Null leaves the object to Qt's other factories.
    if (className == QLatin1String(CellImage::staticMetaObject.className()))
        return new CellAccessible(static_cast<CellImage*>(object));
    if (className == QLatin1String(AutoSizeLabel::staticMetaObject.className()))
        return new LabelAccessible(static_cast<AutoSizeLabel*>(object));
    return nullptr;
}

// Before any window: Qt keeps the first interface it makes for an object.
void installInterfaces()
{
    QAccessible::installFactory(interfaceFor);
}
// Runs while the application object is being constructed.
Q_COREAPP_STARTUP_FUNCTION(installInterfaces)

// Tells the screen reader of a turned card, and of the card whose pair it
// makes or breaks: the one showing the same face as it does now or did before.
class CellAnnouncer final : public QObject {
public:
    // The board window owns the announcer. All the cells must exist by now, since each one's
    // picture is read and its signal connected here.
    explicit CellAnnouncer(BoardView& board) : QObject(&board.boardWindow()), board_(board)
    {
        for (int cell = 1; cell <= kCellCount; ++cell) {
            shown_[index(cell)] = board.cellImage(cell)->pictureFile();
            connect(board.cellImage(cell), &CellImage::pictureChanged, this, [this, cell] { turned(cell); });
        }
    }

private:
    static std::size_t index(int cell) { return static_cast<std::size_t>(cell - 1); }

    void turned(int cell)
    {
        const std::string before = std::move(shown_[index(cell)]);
        const std::string& now = shown_[index(cell)] = board_.cellImage(cell)->pictureFile();
        // The record is already updated at this point, so a screen reader started in mid-game
        // compares against the faces really shown.
        if (before == now || !QAccessible::isActive())
            return;
        tell(cell);
        for (int other = 1; other <= kCellCount; ++other) {
            const std::string& face = shown_[index(other)];
            // If cells 5 and 20 show the same picture and 20 is turned back, 5 still matches the
            // face before and is told, as it loses "rasta pora". Without the name test, turning
            // one card up would announce every face-down card, as they share the picture it had
            // before.
            if (other != cell && !PictureName(face).isEmpty() && (face == now || face == before))
                tell(other);
        }
    }

    void tell(int cell)
    {
        QAccessibleEvent changed(board_.cellImage(cell), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }

    BoardView& board_;
    std::array<std::string, kCellCount> shown_;  // the picture file each cell showed last
};

}  // namespace

QString CellSpeech(const CellImage& cell)
{
    const QString picture = PictureName(cell.pictureFile());
    const int number = numberOf(cell);
    QString state = QStringLiteral("užversta");
    // Tested before the picture, so that a pause cannot give away an open card.
    if (PauseCover::hides(cell))
        state = QStringLiteral("uždengta");  // under the pause's cover: read no face
    else if (!picture.isEmpty())
        state = pairFound(cell, number) ? picture + QStringLiteral(", rasta pora") : picture;
    // Must come before the table lookup, where number 0 would index far out of range.
    if (number == 0)
        return state;
    const CellEntry& entry = CellTable[static_cast<std::size_t>(number - 1)];
    // The state goes in last, so nothing in a picture's name can be taken for a place marker.
    return QStringLiteral("%1 eilė, %2 stulpelis: %3").arg(entry.row).arg(entry.column).arg(state);
}

void MakeAccessible(BoardView& board, const StatusRow& status)
{
    status.newGame.setAccessibleName(QStringLiteral("Naujas žaidimas"));
    status.score.setAccessibleName(QStringLiteral("Taškai"));
    status.clock.setAccessibleName(QStringLiteral("Laikas"));
    new CellAnnouncer(board);
}

void SetCaptionAloud(AutoSizeLabel& label, const QString& caption)
{
    // Compared before the caption is set, as afterwards the two would be equal.
    const bool changed = caption != label.caption();
    label.setCaption(caption);
    if (!changed)
        return;
    QAccessibleEvent event(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace vinkora
