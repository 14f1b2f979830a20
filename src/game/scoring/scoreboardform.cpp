/*
 * Draws one table as a modal dialog, either the session's finished games or the rounds in play,
 * and can hand back a seed so that a chosen game is dealt again. Loading the form lays out the
 * controls, reads the games list once and builds a listing; filter clicks rebuild that listing
 * from memory, while scrolling and row clicks merely repaint it. The scroll bar's value is the
 * 1-based number of the top row, and painting, scrolling and clicking share it. A selection is
 * remembered by the row's number, so it outlives scrolling and filtering. The layout has to run
 * before the first painting, which relies on its line height and date room.
 */
#include "game/scoring/scoreboardform.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDate>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "game/ai/autoplaystate.h"
#include "game/ai/helpasst.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoringstate.h"
#include "game/scoring/skillnames.h"
#include "shell/entrystate.h"
#include "media/sound.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "table/layout.h"
#include "table/pointer.h"
#include "table/tablesurface.h"

namespace {
constexpr int kMargin = 12;
constexpr int kLines = 14;        // lines the box shows; a view draws one more, below its edge
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
const QString kReplicateTitle = QStringLiteral("Replicate Previous Game");

// A scale of zero or less counts as 1, which keeps the division defined. At a scale of 1 a design
// width of 105 stays 105; at 1.5 it becomes 70.
double Scaled(int pixels) { return pixels / (general.TwipScaleX > 0 ? general.TwipScaleX : 1.0); }

// The day of a day code in the system's short date format.
QString ShortDate(int code) {
    // The decoded day number is an offset from the base date here: 0 is 30 December 1899 and 2 is
    // 1 January 1900.
    return QLocale::system().toString(QDate(1899, 12, 30).addDays(DateDecode(code)), QLocale::ShortFormat);
}

// The view is fixed when the form is built and decides which listing, headings and controls it
// has. The form deals no game itself; it leaves the choice in its two public fields for the caller
// to read after the modal wait.
class ScoreboardForm : public QDialog {
public:
    ScoreboardForm(int view, QWidget* parent);

    // Set once the player has confirmed; until then the seed beside it means nothing.
    bool ReplicateChosen = false;
    double ReplicateSeed = 0;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // A show event can come more than once in a window's life, and the pointer must not be
        // pulled to OK again by a later one.
        if (activated_) return;
        activated_ = true;
        // With AutoDialog on and no automatic session running, the pointer goes to OK.
        if (prefs.AutoDialog && !autoPlay.AutoSessionActive)
            QCursor::setPos(OKButton->mapToGlobal(OKButton->rect().center()));
    }
    // No close box: Escape, or a close by the window system, is OK.
    void reject() override { OKButton_Click(); }

private:
    void Form_Load();
    void LayOut();
    void LoadScores(bool headings);
    void ShowScores(int first, int band);
    void SkillOption_Click(int index);
    void Option1_Click(int index);
    void Scorebox_MouseDown(int button, int shift, double x, double y);
    void Scroller_Change();
    void Command1_Click();
    void Command2_Click();
    void OKButton_Click();
    // Calls done directly and not reject, because reject is overridden to run the OK handler,
    // which ends here; going through reject would loop.
    void Unload() { done(QDialog::Accepted); }

    // A column's place in the box: pixels of the design, with room made for a long date.
    double X(int pixels) const { return Scaled(pixels) + (pixels >= 105 ? dateRoom_ : 0); }
    // The column is the text's right edge: text 30 wide at column 105, with scale 1 and no date
    // room, starts at 75. Numbers of different lengths thus line up on their last digit.
    void PrintRight(PictureBox& box, const QString& text, int pixels) {
        box.CurrentX = X(pixels) - box.TextWidth(text);
        box.Print(text, false);
    }
    void PrintAt(PictureBox& box, const QString& text, int pixels) {
        box.CurrentX = X(pixels);
        box.Print(text, false);
    }

    // svGames shows the finished games with filters and Replicate; another value shows the rounds.
    const int view_;
    bool activated_ = false;
    bool overBox_ = false;    // shown from the message box: no game is replicated under it
    // The finished-games list, read once at load: the filters list from it.
    QList<GameRecord> games_;
    // True when the list was read, parsed and held at least one byte. It goes to the listing
    // builder with the games, so an empty list can be told from one with content.
    bool listDrawn_ = false;
    // The rows, title and totals last built by LoadScores. ShowScores paints from it, so a scroll
    // or a click needs no new filtering.
    ScoreListing listing_;
    int lineHeight_ = 13;
    // Extra width for dates that are wider than the design allows; X adds it to the columns from
    // 105 on, and the number column at 45 stays put.
    int dateRoom_ = 0;

    // -1 lets all opponents through; otherwise it is the index of the chosen skill button, 0 to 5.
    // TypeFilter works the same way with 0 to 2.
    int SkillFilter = -1;
    int TypeFilter = -1;
    // The game or round number drawn in each band of the box, with 0 for a band that has no row. A
    // click is tested against it before it can select anything.
    Checked<int, 1, 15> RowNumbers;
    // Kept when the row scrolls out of view or is filtered away, so the bar comes back with the
    // row. SelectionShown tells whether the last painting drew it.
    int SelectedNumber = 0;
    bool SelectionShown = false;
    // Copied with the seed from the selected row when its bar is painted; Replicate is enabled
    // from this one and takes the other.
    int SelectedPack = 0;
    double SelectedSeed = 0;

    QLabel* TitleBar;
    PictureBox* Heading;
    PictureBox* ScoreBox;
    QScrollBar* Scroller;
    QLabel* GrandTotals;
    QLabel* PlayerGrand;
    QLabel* OpponentGrand;
    QGroupBox* ScoreSkillFrame;
    Checked<QRadioButton*, 0, 6> SkillOption;
    QGroupBox* Frame1;
    Checked<QRadioButton*, 0, 3> Option1;
    QPushButton* Command2;
    QPushButton* Command1;
    QPushButton* OKButton;
};

ScoreboardForm::ScoreboardForm(int view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      view_(view) {
    setObjectName(QStringLiteral("Scoreboard"));
    setWindowTitle(QStringLiteral("Rev Orari Scoreboard"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    setFont(font);

    const auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    TitleBar = new QLabel(QStringLiteral("No Games Completed"), this);
    named(TitleBar, QStringLiteral("TitleBar"));
    TitleBar->setAlignment(Qt::AlignCenter);
    Heading = new PictureBox(this);
    named(Heading, QStringLiteral("Heading"));
    ScoreBox = new PictureBox(this);
    named(ScoreBox, QStringLiteral("ScoreBox"));
    Heading->setAccessibleName(QStringLiteral("Headings"));
    ScoreBox->setAccessibleName(view == svGames ? QStringLiteral("Games") : QStringLiteral("Rounds"));
    Scroller = new QScrollBar(Qt::Vertical, this);
    named(Scroller, QStringLiteral("Scroller"));
    // The range starts at the single value 1, since rows are counted from 1. LoadScores widens it
    // when the rows fill the box.
    Scroller->setMinimum(1);
    Scroller->setMaximum(1);
    Scroller->setValue(1);
    Scroller->setPageStep(14);
    Scroller->hide();
    GrandTotals = new QLabel(QStringLiteral("  Totals"), this);
    named(GrandTotals, QStringLiteral("GrandTotals"));
    PlayerGrand = new QLabel(this);
    named(PlayerGrand, QStringLiteral("PlayerGrand"));
    OpponentGrand = new QLabel(this);
    named(OpponentGrand, QStringLiteral("OpponentGrand"));
    for (QLabel* l : {PlayerGrand, OpponentGrand}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ScoreSkillFrame = new QGroupBox(QStringLiteral("Opponent"), this);
    named(ScoreSkillFrame, QStringLiteral("ScoreSkillFrame"));
    auto* skillGrid = new QGridLayout(ScoreSkillFrame);
    auto* skills = new QButtonGroup(this);
    for (int i = 0; i <= 6; ++i) {
        auto* o = new QRadioButton(i <= 5 ? SkillNames[i] : QStringLiteral("All Opponents"), ScoreSkillFrame);
        named(o, QStringLiteral("SkillOption_%1").arg(i));
        skills->addButton(o, i);
        // Fills downwards in columns of four: buttons 0 to 3 go in the first column and 4 to 6 in
        // the second.
        skillGrid->addWidget(o, i % 4, i / 4);
        QObject::connect(o, &QRadioButton::clicked, this, [this, i] { SkillOption_Click(i); });
        SkillOption[i] = o;
    }
    // Checking a button in code does not emit clicked, so no listing is built here, before the
    // form has loaded its data.
    SkillOption[6]->setChecked(true);
    Frame1 = new QGroupBox(QStringLiteral("Scoreboard"), this);
    named(Frame1, QStringLiteral("Frame1"));
    auto* typeGrid = new QGridLayout(Frame1);
    auto* types = new QButtonGroup(this);
    const QString typeNames[] = {QStringLiteral("Standard"), QStringLiteral("Hollywood"), QStringLiteral("Series"),
                                 QStringLiteral("All Scoreboards")};
    for (int i = 0; i <= 3; ++i) {
        auto* o = new QRadioButton(typeNames[i], Frame1);
        named(o, QStringLiteral("Option1_%1").arg(i));
        types->addButton(o, i);
        typeGrid->addWidget(o, i, 0);
        QObject::connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[i] = o;
    }
    Option1[3]->setChecked(true);

    Command2 = new QPushButton(QStringLiteral("Help"), this);
    named(Command2, QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Replicate"), this);
    named(Command1, QStringLiteral("Command1"));
    // ShowScores turns it on when a replicable row is selected.
    Command1->setEnabled(false);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    named(OKButton, QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Without this a focused Help or Replicate would become the default button, and Enter would
    // press it in place of OK.
    for (QPushButton* b : {Command2, Command1}) b->setAutoDefault(false);
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    QObject::connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    QObject::connect(Scroller, &QScrollBar::valueChanged, this, [this] { Scroller_Change(); });
    QObject::connect(ScoreBox, &PictureBox::MouseDown, this,
                     [this](int button, int shift, double x, double y) { Scorebox_MouseDown(button, shift, x, y); });
    // Comes last because loading sizes, colours and fills the controls created above.
    Form_Load();
}

// Sizes and places every control from the font, so that nothing clips at any font size.
void ScoreboardForm::LayOut() {
    lineHeight_ = ScoreBox->TextHeight(QStringLiteral("Hg"));
    // A long short-date format moves the columns from the date on to the right.
    const int dateWidth = ScoreBox->TextWidth(ShortDate(DateCodeOf(2026, 12, 28)));
    // The design leaves 60 pixels between the columns at 45 and 105. At scale 1 a sample date 70
    // wide needs 70 + 6 - 60 = 16 more; one 50 wide gives -4, which is held at 0. The sample has a
    // two-digit day and month so that long dates fit.
    dateRoom_ = std::max(0, dateWidth + 6 - static_cast<int>(Scaled(105) - Scaled(45)));
    // Wide enough for the design or for a doubled mark in the last column, whichever is more. X
    // already includes the date room, so that must be set first.
    const int boxWidth = std::max(static_cast<int>(Scaled(361)),
                                  static_cast<int>(X(330)) + ScoreBox->TextWidth(QStringLiteral("G/O x2")) + 6);
    // An exact multiple of the line height, which lets a click be turned into a row by proportion.
    // With lines of 13 the box is 182 high.
    const int boxHeight = kLines * lineHeight_;
    const int scrollWidth = Scroller->sizeHint().width();
    const int titleHeight = TitleBar->sizeHint().height() + 4;
    const int innerWidth = boxWidth + scrollWidth;

    TitleBar->setGeometry(kMargin, 6, innerWidth, titleHeight);
    Heading->setGeometry(kMargin, TitleBar->y() + titleHeight + 2, boxWidth, lineHeight_ + 2);
    ScoreBox->setGeometry(kMargin, Heading->y() + Heading->height(), boxWidth, boxHeight);
    Scroller->setGeometry(kMargin + boxWidth, ScoreBox->y(), scrollWidth, boxHeight);
    GrandTotals->setGeometry(kMargin, ScoreBox->y() + boxHeight + 3, boxWidth, lineHeight_ + 4);
    const int grandWidth = ScoreBox->TextWidth(QStringLiteral("-00000000")) + 4;
    // The right edges sit at columns 260 and 320, where the rows' scores also end, so the totals
    // stand under their columns even when a long date has moved them.
    PlayerGrand->setGeometry(kMargin + static_cast<int>(X(260)) - grandWidth, GrandTotals->y(), grandWidth,
                             GrandTotals->height());
    OpponentGrand->setGeometry(kMargin + static_cast<int>(X(320)) - grandWidth, GrandTotals->y(), grandWidth,
                               GrandTotals->height());

    int below = GrandTotals->y() + GrandTotals->height() + 8;
    int width = kMargin * 2 + innerWidth;
    if (view_ == svGames) {
        const QSize skill = ScoreSkillFrame->sizeHint();
        const QSize type = Frame1->sizeHint();
        const int height = std::max(skill.height(), type.height());
        // The filter frames sit at the two ends of the table, at least 8 apart. With an inner
        // width of 380 and frames of 200 and 150 the gap is 30; with 250 and 150 it would be -20,
        // so 8 is used and the dialog grows from 404 to 432 wide.
        const int gap = std::max(8, innerWidth - skill.width() - type.width());
        ScoreSkillFrame->setGeometry(kMargin, below, skill.width(), height);
        Frame1->setGeometry(kMargin + skill.width() + gap, below, type.width(), height);
        width = std::max(width, kMargin * 2 + skill.width() + 8 + type.width());
        below += height + 10;
        // What the three buttons leave free, halved on each side of the middle one. At a width of
        // 404 it is 140, so Replicate starts at 162 and its centre falls on 202, the middle of the
        // dialog.
        const int room = width - 2 * kMargin - 3 * kButtonWidth;
        Command2->setGeometry(kMargin, below, kButtonWidth, kButtonHeight);
        Command1->setGeometry(kMargin + kButtonWidth + room / 2, below, kButtonWidth, kButtonHeight);
        OKButton->setGeometry(width - kMargin - kButtonWidth, below, kButtonWidth, kButtonHeight);
    } else {
        // The rounds view: the table, the totals and OK; the filters, Help and Replicate are not part of it.
        for (QWidget* w : {static_cast<QWidget*>(ScoreSkillFrame), static_cast<QWidget*>(Frame1),
                           static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command1)})
            w->hide();
        below = ScoreBox->y() + boxHeight + kButtonHeight * 5 / 4;
        OKButton->setGeometry(width - kMargin - kButtonWidth, below, kButtonWidth, kButtonHeight);
    }
    setFixedSize(width, below + kButtonHeight + 10);
}

void ScoreboardForm::Form_Load() {
    Guard("Scoreboa:Form_Load", [this] {
        // Taken once at load, so the ban on replicating holds for the form's whole life, whatever
        // the flag does later.
        overBox_ = shell.DialogOpen;
        const QColor back = ColorFromValue(prefs.DialogBackColor);
        ScoreBox->SetBackColor(back);
        Heading->SetBackColor(palette().color(QPalette::Window));
        Heading->ForeColor = palette().color(QPalette::WindowText);  // the window's own text colour
        QPalette p = GrandTotals->palette();
        p.setColor(QPalette::Window, back);
        GrandTotals->setPalette(p);
        // A label does not paint its own background by default; the colour set above would not
        // show without this.
        GrandTotals->setAutoFillBackground(true);
        LayOut();
        PlaceDialogOverTable(*this);
        SkillFilter = -1;
        TypeFilter = -1;
        SpeakOut(0, view_ == svGames ? QStringLiteral("Game scoreboard") : QStringLiteral("Round scoreboard"));
        if (prefs.No3D) {
            for (QWidget* w : {static_cast<QWidget*>(TitleBar), static_cast<QWidget*>(Heading),
                               static_cast<QWidget*>(GrandTotals)})
                SetControl2D(*w);
            QList<QWidget*> grey = {ScoreSkillFrame, Frame1};
            for (int i = 0; i <= 6; ++i) grey << SkillOption[i];
            for (int i = 0; i <= 3; ++i) grey << Option1[i];
            for (QWidget* w : grey) {
                QPalette g = w->palette();
                g.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
                w->setPalette(g);
                w->setAutoFillBackground(true);
            }
        }
        SetMousePointer(ptNormal);
        if (view_ == svGames) {
            // Read once: the filters list from it. A list that is missing or damaged shows nothing, and says so.
            QByteArray bytes;
            bool complete = false;
            const QString path = FinishedGamesListPath();
            std::optional<QList<GameRecord>> games;
            // A partial read counts as a failed one, so a cut-off list is never parsed as if it
            // were whole. The message below tells this case from a list that was read but did not
            // parse.
            const bool read = ReadFileWhole(path, bytes, &complete) && complete;
            if (read) games = ParseFinishedGames(bytes);
            if (games) {
                games_ = *games;
                listDrawn_ = !bytes.isEmpty();
            } else {
                // Loading goes on after the message with no games, so the dialog still opens.
                ShowMessage(QStringLiteral("The finished games cannot be shown: their list ") +
                                (read ? QStringLiteral("is damaged.") : QStringLiteral("is missing.")) +
                                QStringLiteral("\n\n") + path,
                            1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Game Scores"));
            }
        }
        // The headings depend on the view and not on the filters, so they are painted at load and
        // the filter clicks pass false.
        LoadScores(true);
        ScoreBox->Refresh();
    });
}

void ScoreboardForm::LoadScores(bool headings) {
    Guard("Scoreboa:LoadScores", [&] {
        if (view_ == svGames) {
            listing_ = GamesListing(games_, listDrawn_, SkillFilter, TypeFilter, players.PlayerName);
        } else {
            listing_ = RoundsListing(scoring.RoundsTable, scoring.RoundCount, prefs.DoubleSpade || prefs.HollywoodDoubling);
        }
        const int count = static_cast<int>(listing_.Rows.size());
        // A listing not marked as drawn leaves the rows, totals and scroll bar as they were; the
        // title is still replaced.
        if (listing_.Drawn) {
            // Setting the value would otherwise fire Scroller_Change and paint the rows once more
            // before the explicit call below.
            const QSignalBlocker quiet(Scroller);
            if (count < kLines) {
                // Needed although the bar is hidden, because a click in the box still takes the
                // top row from its value.
                Scroller->setValue(1);
                Scroller->hide();
                ShowScores(1, 0);
            } else {
                // The view opens at its last rows.
                Scroller->setMaximum(count - 13);
                Scroller->show();
                Scroller->setValue(count - 13);
                ShowScores(count - 13, 0);
            }
        }
        TitleBar->setText(listing_.Title);
        if (headings) {
            Heading->Cls();
            PrintRight(*Heading, view_ == svGames ? QStringLiteral("Game") : QStringLiteral("Round"), 45);
            PrintRight(*Heading, QStringLiteral("Date"), 105);
            PrintAt(*Heading, QStringLiteral("Result"), 122);
            PrintAt(*Heading, QStringLiteral("Skill"), 176);
            PrintRight(*Heading, QStringLiteral("Player"), 260);
            PrintRight(*Heading, QStringLiteral("Opponent"), 322);
            // The headings are painted, not held as text, so a screen reader needs them given
            // separately, in the same tab-separated order as the rows.
            Heading->setAccessibleDescription(QStringList{view_ == svGames ? QStringLiteral("Game") : QStringLiteral("Round"),
                                                          QStringLiteral("Date"), QStringLiteral("Result"),
                                                          QStringLiteral("Skill"), QStringLiteral("Player"),
                                                          QStringLiteral("Opponent")}
                                                  .join(QLatin1Char('\t')));
            Heading->Refresh();
        }
    }, headings);
}

// Paints from the 1-based row first. A band from 1 to 15 selects the row that lands there; band 0
// selects nothing new and marks the earlier selection again if it is in view.
void ScoreboardForm::ShowScores(int first, int band) {
    Guard("Scoreboa:ShowScores", [&] {
        // Bands left without a row in this painting must not keep a number from the last one, or a
        // click on blank space would select.
        for (int b = 1; b <= 15; ++b) RowNumbers[b] = 0;
        ScoreBox->Cls();
        SelectionShown = false;
        const int count = static_cast<int>(listing_.Rows.size());
        const QColor win = ColorFromValue(prefs.ScoreWinColor), loss = ColorFromValue(prefs.ScoreLossColor);
        QStringList read;  // what a screen reader reads of the rows shown: a line per row, the fields by tabs
        int b = 0;
        // Up to 15 rows: from 1 with 20 rows it paints 1 to 15, from 7 it stops at row 20.
        for (int r = first; r <= first + 14 && r <= count; ++r) {
            const ScoreRow& row = listing_.Rows[r - 1];
            ++b;
            const double top = ScoreBox->CurrentY;
            // A given band overrides the remembered number, so the old selection is not marked
            // beside the new one.
            if (b == band || (band == 0 && row.Number == SelectedNumber)) {
                SelectedNumber = row.Number;
                SelectedPack = row.Pack;
                SelectedSeed = row.Seed;
                // Green marks a row with a pack number, cyan one whose pack is 0, for which
                // Replicate stays disabled.
                const QColor bar = row.Pack != 0 ? QColor(0, 255, 0) : QColor(0, 255, 255);
                // The bar is filled before the text is printed, as it would cover the row
                // otherwise. The saved top then puts the text on the bar, and the next line is
                // also reckoned from it.
                ScoreBox->Box(0, static_cast<int>(top), ScoreBox->width() - 1,
                              static_cast<int>(top) + ScoreBox->TextHeight(QStringLiteral("Hg")) - 1, bar, true);
                SelectionShown = true;
            }
            ScoreBox->CurrentY = top;
            // A tie takes the loss colour: 120 to 120 is not greater.
            ScoreBox->ForeColor = row.PlayerScore > row.OppScore ? win : loss;
            RowNumbers[b] = row.Number;
            PrintRight(*ScoreBox, RightFormat(row.Number, QStringLiteral("####")) + QLatin1Char('.'), 45);
            PrintRight(*ScoreBox, ShortDate(row.Date), 105);
            PrintAt(*ScoreBox, ResultText(row), 122);
            PrintAt(*ScoreBox, SkillNameOfCode(row.Code), 176);
            PrintRight(*ScoreBox, RightFormat(row.PlayerScore, QStringLiteral("#######0")), 260);
            PrintRight(*ScoreBox, RightFormat(row.OppScore, QStringLiteral("#######0")), 320);
            PrintAt(*ScoreBox, row.Mark, 330);
            // The fifteenth row lies below the box's edge, so it is kept out of the text for
            // screen readers. Trimming drops the last tab when a row has no mark.
            if (b <= kLines)
                read << QStringList{QString::number(row.Number) + QLatin1Char('.'), ShortDate(row.Date), ResultText(row),
                                    SkillNameOfCode(row.Code), QString::number(row.PlayerScore),
                                    QString::number(row.OppScore), row.Mark}
                            .join(QLatin1Char('\t'))
                            .trimmed();
            ScoreBox->CurrentX = 0;
            ScoreBox->CurrentY = top + lineHeight_;
        }
        ScoreBox->setAccessibleDescription(read.join(QLatin1Char('\n')));
        // The totals belong to the whole listing, so they stay the same whichever rows are in
        // view.
        PlayerGrand->setText(QString::number(listing_.PlayerTotal));
        OpponentGrand->setText(QString::number(listing_.OppTotal));
        // Replicate: for a selected game that was dealt from a seed, never under a message box.
        const bool offered = view_ == svGames && !overBox_ && SelectionShown;
        // Scrolling the selected row out of view hides the button, so a game the player cannot see
        // is not offered. A visible row without a usable pack shows it greyed.
        Command1->setVisible(offered);
        Command1->setEnabled(offered && SelectedPack >= 1);
        ScoreBox->Refresh();
    }, first, band);
}

void ScoreboardForm::SkillOption_Click(int index) {
    Guard("Scoreboa:SkillOption_Click", [&] {
        // The seventh button stands for all opponents and becomes the -1 that means no filter. The
        // rebuilt listing opens at its end again, not where it was scrolled to.
        SkillFilter = index == 6 ? -1 : index;
        LoadScores(false);
    }, index);
}

void ScoreboardForm::Option1_Click(int index) {
    Guard("Scoreboa:Option1_Click", [&] {
        TypeFilter = index == 3 ? -1 : index;
        LoadScores(false);
    }, index);
}

void ScoreboardForm::Scorebox_MouseDown(int button, int shift, double x, double y) {
    Guard("Scoreboa:Scorebox_MouseDown", [&] {
        // In a box 182 high, y = 30 gives 30 / 182 * 14 = 2.3, so band 3. Floor matters above the
        // box: y = -1 gives band 0, which is refused, where cutting off the fraction would give 1.
        const int band = static_cast<int>(std::floor(y / ScoreBox->height() * kLines)) + 1;
        // The range is tested before the array is read, since its valid indexes are 1 to 15. Any
        // mouse button selects, and x plays no part.
        if (band < 1 || band > 15 || RowNumbers[band] == 0) return;
        ShowScores(Scroller->value(), band);
    }, button, shift, x, y);
}

void ScoreboardForm::Scroller_Change() {
    // Band 0 keeps the selection by number, so scrolling does not move it to whichever row now
    // stands in that place.
    Guard("Scoreboa:Scroller_Change", [this] { ShowScores(Scroller->value(), 0); });
}

void ScoreboardForm::Command1_Click() {
    Guard("Scoreboa:Command1_Click", [this] {
        // While the start button is armed no game can be replicated: the player is told so and the
        // form closes with nothing chosen.
        if (game.StartButtonArmed) {
            SoundBell();
            ShowMessage(QStringLiteral("You must start Rev Orari first."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                        kReplicateTitle);
            Unload();
            return;
        }
        // The first button, Yes, answers 1. Any other answer leaves the scoreboard open with its
        // selection.
        if (ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                        kReplicateTitle) != 1)
            return;
        if (!shell.DialogOpen) CheckMousePosition();
        ReplicateChosen = true;
        // The seed is handed over through the form and not dealt here, while the dialog is still
        // on the screen.
        ReplicateSeed = SelectedSeed;
        Unload();
    });
}

void ScoreboardForm::Command2_Click() {
    Guard("Scoreboa:Command2_Click", [] { ShowHelp(1021); });
}

void ScoreboardForm::OKButton_Click() {
    Guard("Scoreboa:OKButton_Click", [this] {
        // Escape and a close by the window system also come through here, by way of reject.
        CheckMousePosition();
        Unload();
    });
}
}  // namespace

void ShowScoreboard(int view) {
    Guard("Scoreboa:ShowScoreboard", [&] {
        double seed = 0;
        bool replicate = false;
        {
            // The table's window is the parent when there is one; otherwise the dialog stands
            // alone.
            ScoreboardForm form(view, TableBoxes() ? TableBoxes()->Window : nullptr);
            form.setWindowModality(Qt::ApplicationModal);
            // Shown before the wait, so that its activation has run when a test's responder takes it.
            form.show();
            ExecModal(form);
            // Copied out before the block ends, because the form is destroyed at its closing
            // brace.
            replicate = form.ReplicateChosen;
            seed = form.ReplicateSeed;
        }
        // The chosen game is dealt again once the form has gone.
        if (replicate) ReplicateGame(seed);
    }, view);
}
