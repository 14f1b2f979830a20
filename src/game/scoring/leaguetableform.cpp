/*
 * Shows the players' league table in a modal form, ranked rows under a line of headings, and
 * speaks the current player's rank. All content is drawn and laid out once, while the form is
 * constructed; each activation afterwards only moves the pointer and speaks. ShowLeagueTable
 * builds the form, shows it and then waits for Done.
 */
#include "game/scoring/leaguetableform.h"

#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include "game/ai/autoplaystate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreviews.h"
#include "media/sound.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "table/layout.h"
#include "table/pointer.h"
#include "table/tablesurface.h"

namespace {
constexpr int kBoxLeft = 12;  // the box's left edge in the form; the columns are placed from it

// Form_Load fills position_, which Form_Activate speaks, so loading has to come before the first
// show. shown_ and left_ let changeEvent tell a return from another window from the first
// activation.
class LeagueTableForm : public QDialog {
public:
    explicit LeagueTableForm(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint) {
        setObjectName(QStringLiteral("LeagueTable"));
        setWindowTitle(QStringLiteral("League Table"));
        setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        setFont(font);
        Heading = new PictureBox(this);
        Heading->setObjectName(QStringLiteral("Heading"));
        ScoreBox = new PictureBox(this);
        ScoreBox->setObjectName(QStringLiteral("ScoreBox"));
        Passed = new QLabel(this);
        Passed->setObjectName(QStringLiteral("Passed"));
        Passed->setWordWrap(true);
        Passed->hide();
        Command1 = new QPushButton(QStringLiteral("Done"), this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->setDefault(true);
        QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
        // Comes last because it measures, fills and places the widgets created above.
        Form_Load();
    }

    PictureBox* Heading;
    PictureBox* ScoreBox;
    QLabel* Passed;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        Form_Activate();
    }
    // Coming back to the form from another window activates it again.
    void changeEvent(QEvent* e) override {
        // Activation changes before the first show are ignored. Losing the focus sets left_, and
        // only then does regaining it run Form_Activate; without that check the activation
        // following showEvent would speak the rank a second time.
        QDialog::changeEvent(e);
        if (e->type() != QEvent::ActivationChange || !shown_) return;
        if (!isActiveWindow())
            left_ = true;
        else if (left_)
            Form_Activate();
    }
    // QDialog sends Escape here as well, so that key does nothing. Command1_Click calls done()
    // directly and is not affected.
    void reject() override {}  // no close box: only "Done" closes

private:
    // Converts a design column to the box's units. With TwipScaleX at 1.25, column 310 becomes
    // 248; a scale of zero or less counts as 1.
    static double Scaled(int pixels) { return pixels / (general.TwipScaleX > 0 ? general.TwipScaleX : 1.0); }
    // Right-aligned so that the text ends at x.
    static void PrintRight(PictureBox& box, const QString& text, int x) {
        box.CurrentX = Scaled(x) - box.TextWidth(text);
        box.Print(text, false);
    }

    void Form_Load() {
        Guard("Leagueta:Form_Load", [this] {
            // "Hg" has both an ascender and a descender, so its height serves as the line height
            // for headings and rows.
            const int lineHeight = ScoreBox->TextHeight(QStringLiteral("Hg"));
            QStringList passedOver;
            // Scoreboards that could not be read are collected in passedOver and named below the
            // table instead of stopping it.
            const QList<LeagueRow> rows = LeagueTableRows(EveryPlayersGames(&passedOver));
            // Wide enough for the last column and for a long name before "Won".
            const int width = static_cast<int>(Scaled(310)) + 8;
            Heading->setGeometry(kBoxLeft, 8, width, lineHeight + 2);
            Heading->SetBackColor(palette().color(QPalette::Window));
            Heading->ForeColor = palette().color(QPalette::WindowText);  // the window's own text colour
            Heading->CurrentY = 1;
            Heading->CurrentX = Scaled(25);
            Heading->Print(QStringLiteral("Player"), false);
            // The right edges of the columns. The row loop below repeats the same numbers, so a
            // column must be moved in both places or its figures leave their heading.
            const std::pair<const char*, int> heads[] = {{"Won", 95}, {"Lost", 135}, {"For", 185}, {"Against", 245},
                                                         {"Average", 310}};
            QStringList headings{QStringLiteral("Player")};
            for (const auto& [text, x] : heads) {
                PrintRight(*Heading, QString::fromLatin1(text), x);
                headings << QString::fromLatin1(text);
            }
            Heading->setAccessibleName(QStringLiteral("Headings"));
            Heading->setAccessibleDescription(headings.join(QLatin1Char('\t')));
            QStringList read;  // what a screen reader reads of the rows: a line per player, the fields by tabs
            // The headings' line lies 1.3 lines above the box.
            const int boxTop = Heading->y() + static_cast<int>(1.3 * lineHeight);
            // The 6 extra pixels are a margin of 3 above the first row, set through CurrentY, and
            // 3 below the last: ten rows of 13 pixels give a height of 136.
            ScoreBox->setGeometry(kBoxLeft, boxTop, width, static_cast<int>(rows.size()) * lineHeight + 6);
            ScoreBox->SetBackColor(ColorFromValue(prefs.DialogBackColor));
            ScoreBox->CurrentY = 3;
            // Stays 0 when no row bears the current player's name.
            position_ = 0;
            for (const LeagueRow& r : rows) {
                // The rank ends at column 20 and the name starts 5 further on, which at scale 1 is
                // column 25, where the "Player" heading begins.
                PrintRight(*ScoreBox, RightFormat(r.Rank, QStringLiteral("#0")) + QStringLiteral(". "), 20);
                if (r.Name == players.PlayerName) position_ = r.Rank;
                ScoreBox->CurrentX += 5;
                ScoreBox->Print(r.Name, false);
                PrintRight(*ScoreBox, RightFormat(r.Won, QStringLiteral("###0")), 95);
                PrintRight(*ScoreBox, RightFormat(r.Lost, QStringLiteral("###0")), 135);
                PrintRight(*ScoreBox, RightFormat(double(r.For), QStringLiteral("######0")), 185);
                PrintRight(*ScoreBox, RightFormat(double(r.Against), QStringLiteral("######0")), 245);
                PrintRight(*ScoreBox, RightFormat(r.Average, QStringLiteral("####0")), 310);
                read << QStringList{QString::number(r.Rank) + QLatin1Char('.'), r.Name, QString::number(r.Won),
                                    QString::number(r.Lost), QString::number(r.For), QString::number(r.Against),
                                    QString::number(r.Average)}
                            .join(QLatin1Char('\t'));
                // The prints of one row share a CurrentY, so the step to the next row is made by
                // hand.
                ScoreBox->CurrentX = 0;
                ScoreBox->CurrentY += lineHeight;
            }
            ScoreBox->setAccessibleName(QStringLiteral("League table"));
            ScoreBox->setAccessibleDescription(read.join(QLatin1Char('\n')));
            // The lower edge of what has been placed so far. The notice, when there is one, pushes
            // it down, and the button and the form's height follow from it.
            int below = boxTop + ScoreBox->height();
            if (!passedOver.isEmpty()) {
                Passed->setText(QStringLiteral("Scoreboards that could not be read: ") +
                                passedOver.join(QStringLiteral(", ")));
                // heightForWidth() measures the wrapped text, so the text must be set first.
                Passed->setGeometry(kBoxLeft, below + 6, width, Passed->heightForWidth(width));
                Passed->show();
                below = Passed->y() + Passed->height();
            }
            const int buttonWidth = 75, buttonHeight = 25;
            // Centred under the table: at scale 1 the width is 318, so the button starts 121
            // pixels in from the box's left edge.
            Command1->setGeometry(kBoxLeft + (width - buttonWidth) / 2, below + 15, buttonWidth, buttonHeight);
            setFixedSize(kBoxLeft * 2 + width, Command1->y() + buttonHeight + 12);
            // Called once the size is fixed, so that the form is placed with its final size.
            PlaceDialogOverTable(*this, false);
            MouseInhibit(false);
        });
    }

    // Runs at the first show and at each return to the form. Clearing left_ makes the next run
    // wait until the form has been left again.
    void Form_Activate() {
        Guard("Leagueta:Form_Activate", [this] {
            shown_ = true;
            left_ = false;
            // The pointer is moved only if the player has AutoDialog set, and not while autoplay
            // is running.
            if (prefs.AutoDialog && !autoPlay.AutoPlayActive)
                QCursor::setPos(Command1->mapToGlobal(Command1->rect().center()));
            SpeakOut(0, QStringLiteral("League table. You are number ") + QString::number(position_));
        });
    }

    void Command1_Click() {
        Guard("Leagueta:Command1_Click", [this] {
            CheckMousePosition();
            done(QDialog::Accepted);
        });
    }

    int position_ = 0;
    bool shown_ = false;
    bool left_ = false;
};
}  // namespace

void ShowLeagueTable() {
    Guard("Leagueta:ShowLeagueTable", [] {
        // Without table boxes the form simply has no parent window.
        LeagueTableForm form(TableBoxes() ? TableBoxes()->Window : nullptr);
        // Qt applies a change of modality only to a hidden window, so this must precede show().
        form.setWindowModality(Qt::ApplicationModal);
        // Shown before the wait, so that its activation has run when a test's responder takes it.
        form.show();
        ExecModal(form);
    });
}
