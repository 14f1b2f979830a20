/*
 * Builds a small modal window that prints, for each suit and value, a code for where the player
 * can know that card to be. The constructor creates the controls and then fills them, so the
 * picture is fixed before the window appears. The data runs from the table's state through
 * LoadCardMap into the shared card grid, and from there cell by cell through MapCellOf into
 * coloured text. The same codes are gathered as plain text for screen readers. Done, Escape and a
 * close by the system all end in one handler.
 */
#include "game/ai/cardmapform.h"

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>

#include "game/ai/autoplaystate.h"
#include "game/ai/helpasst.h"
#include "game/ai/oppnentstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/message.h"
#include "table/layout.h"
#include "table/pointer.h"
#include "table/tablesurface.h"

namespace {
constexpr int kCells = 14;  // values 1..14; the jokers' 14th is never dealt

class CardDistForm : public QDialog {
public:
    explicit CardDistForm(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint) {
        setObjectName(QStringLiteral("CardDist"));
        setWindowTitle(QStringLiteral("Rev Orari Card Distribution"));
        setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        QFont courier(QStringLiteral("Courier"));
        courier.setPointSizeF(9.75);
        courier.setBold(true);
        setFont(courier);
        QFont plain(QStringLiteral("MS Sans Serif"));
        plain.setPointSizeF(8.25);
        // Each head is three characters wide, like the codes below it, so heads and cells line up
        // only in a fixed-pitch font.
        Label1 = new QLabel(QStringLiteral(" A  2  3  4  5  6  7  8  9 10  J  Q  K"), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        // The row heads, one letter on each row's line.
        Label2 = new PictureBox(this);
        Label2->setObjectName(QStringLiteral("Label2"));
        Picture1 = new PictureBox(this);
        Picture1->setObjectName(QStringLiteral("Picture1"));
        Command2 = new QPushButton(QStringLiteral("Legend"), this);
        Command2->setObjectName(QStringLiteral("Command2"));
        Command1 = new QPushButton(QStringLiteral("Done"), this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->setDefault(true);
        // A dialog's buttons are auto-default unless told otherwise; with that off, Enter still
        // presses Done when Legend has the focus.
        Command2->setAutoDefault(false);
        for (QPushButton* b : {Command1, Command2}) b->setFont(plain);
        QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
        QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
        // Comes last, because it measures the font set above and writes to the controls.
        Form_Load();
    }

protected:
    // The pointer moves on the first show only, once the button has its place on the screen.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (shown_) return;
        shown_ = true;
        PointAtDone();
    }
    // No control box: Escape, or a close by the window system, is Done.
    void reject() override { Command1_Click(); }

private:
    void PointAtDone() {
        if (prefs.AutoDialog && !autoPlay.AutoPlayActive)
            QCursor::setPos(Command1->mapToGlobal(Command1->rect().center()));
    }

    // Sized from the grid's font: a cell is three characters, a row one line with an empty line below it.
    void LayOut() {
        const QFontMetrics fm(font());
        const int cell = fm.horizontalAdvance(QStringLiteral("Di "));
        const int line = Picture1->TextHeight(QStringLiteral("Hg"));
        const int left = 30, top = 36;
        Label1->setGeometry(left + 1, top - line - 4, cell * (kCells - 1), line + 2);
        // Four rows with three empty lines between them take seven lines; the 4 is a margin in
        // pixels.
        Label2->setGeometry(14, top, left - 14, line * 7 + 4);
        Picture1->setGeometry(left, top, cell * kCells + 2, line * 7 + 4);
        const int buttonsTop = Picture1->y() + Picture1->height() + 12;
        const int width = std::max(left + Picture1->width() + 12, 354);
        // The buttons stand 24 pixels either side of the middle: at the least width of 354, Legend
        // runs from 74 to 153 and Done from 201 to 280.
        Command2->setGeometry(width / 2 - 24 - 79, buttonsTop, 79, 25);
        Command1->setGeometry(width / 2 + 24, buttonsTop, 79, 25);
        setFixedSize(width, buttonsTop + 25 + 12);
    }

    void Form_Load() {
        Guard("Cardmap:Form_Load", [this] {
            LayOut();
            PlaceDialogOverTable(*this);
            Picture1->SetBackColor(ColorFromValue(prefs.DialogBackColor));
            Label2->SetBackColor(palette().color(QPalette::Window));
            Label2->ForeColor = palette().color(QPalette::WindowText);
            // Start and step must match those of the grid below, or the heads drift from their
            // rows.
            Label2->CurrentY = 1;
            for (const QString& head : {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("H")}) {
                Label2->Print(head, false);
                Label2->CurrentX = 0;
                Label2->CurrentY += 2 * Picture1->TextHeight(QStringLiteral("Hg"));
            }
            // Overwrites the shared grid, which keeps these codes after the window closes; 100
            // selects the player's view.
            LoadCardMap(100);
            const int line = Picture1->TextHeight(QStringLiteral("Hg"));
            Picture1->CurrentY = 1;
            QStringList read;  // what a screen reader reads: a line per suit, its row head and the codes
            // Suits count from 1, so entry 0 is a filler; the order must be that of the row heads
            // printed above.
            const QString heads[] = {QString(), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("H")};
            for (int suit = 1; suit <= 4; ++suit) {
                QStringList codes{heads[suit]};
                Picture1->CurrentX = 1;
                for (int value = 1; value <= kCells; ++value) {
                    // For example, a discard with tag digit 2 is stored as 10002 and prints as "Dp
                    // " in light blue.
                    const MapCell c = MapCellOf(oppnent.CardGrid[suit][value]);
                    Picture1->ForeColor = ColorFromValue(c.Color);
                    Picture1->Print(c.Text, false);
                    codes << c.Text.trimmed();
                }
                read << codes.join(QLatin1Char(' '));
                Picture1->CurrentY += 2 * line;
            }
            Picture1->setAccessibleName(QStringLiteral("Card distribution"));
            Picture1->setAccessibleDescription(read.join(QLatin1Char('\n')));
            Picture1->Refresh();
        });
    }

    // Ends with Accepted however the window was closed, so the result does not tell Escape from
    // Done.
    void Command1_Click() {
        Guard("Cardmap:Command1_Click", [this] {
            if (!shell.DialogOpen) CheckMousePosition();
            done(QDialog::Accepted);
        });
    }

    void Command2_Click() {
        Guard("Cardmap:Command2_Click", [this] {
            // While this is set, Command1_Click leaves out CheckMousePosition.
            shell.DialogOpen = true;
            ShowMessage(MapLegendText(), 5, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Card Distribution Legend"));
            shell.DialogOpen = false;
            PointAtDone();
        });
    }

    bool shown_ = false;
    // The dialog is the parent of these controls and deletes them.
    QLabel* Label1;
    PictureBox* Label2;
    PictureBox* Picture1;
    QPushButton* Command2;
    QPushButton* Command1;
};
}  // namespace

void ShowCardDistribution() {
    Guard("Cardmap:ShowCardDistribution", [] {
        CardDistForm form(TableBoxes() ? TableBoxes()->Window : nullptr);
        // Qt applies a change of modality only when a window is shown, so this must precede
        // show().
        form.setWindowModality(Qt::ApplicationModal);
        // Shown before the wait, so that its activation has run when a test's responder takes it.
        form.show();
        ExecModal(form);
    });
}
