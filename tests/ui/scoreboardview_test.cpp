// The scoreboard viewer on the real form: the finished games of the session's list with both filters, scrolling
// and the selection, Replicate dealing the chosen game again from its seed, the rounds of the game in progress,
// and the way in from the message box.
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "game/ai/oppnent.h"
#include "game/gamectrl.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoreboardform.h"
#include "game/scoring/scoreviews.h"
#include "menus_fixture.h"
#include "shots.h"
#include "platform/picturebox.h"
#include "shell/dialog.h"
#include "shell/random.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "ui/menucommands.h"

namespace {

// A look at the open form: its controls by their design names.
struct Viewer {
    QDialog& d;
    PictureBox* Box() const { return d.findChild<PictureBox*>("ScoreBox"); }
    QScrollBar* Scroller() const { return d.findChild<QScrollBar*>("Scroller"); }
    QString Text(const char* label) const { return d.findChild<QLabel*>(label)->text(); }
    QPushButton* Button(const char* name) const { return d.findChild<QPushButton*>(name); }
    QRadioButton* Option(const QString& name) const { return d.findChild<QRadioButton*>(name); }
    int Line() const { return Box()->TextHeight("Hg"); }
    // Presses the box in line band b (1 the top).
    void PressBand(int b) const { QTest::mouseClick(Box(), Qt::LeftButton, {}, QPoint(40, (b - 1) * Line() + Line() / 2)); }
    // The colour of the selection bar's left end in band b.
    QRgb BarIn(int b) const { return Box()->Point(1, (b - 1) * Line() + 1); }
    // Bands 1..14 that hold any drawing.
    int InkedBands() const {
        const QRgb back = ColorFromValue(prefs.DialogBackColor).rgb();
        int inked = 0;
        for (int b = 1; b <= 14; ++b) {
            bool ink = false;
            for (int y = (b - 1) * Line(); y < b * Line() && !ink; ++y)
                for (int x = 0; x < Box()->width() && !ink; ++x) ink = Box()->Point(x, y) != back;
            inked += ink;
        }
        return inked;
    }
};

const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kCyan = qRgb(0, 255, 255);

class ScoreboardView : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        QDir().mkpath(DataFolder());
        WriteFileWhole(FinishedGamesListPath(), {});
    }
    void TearDown() override {
        SetModalResponder({});
        MenusTest::TearDown();
    }
    // One finished game through the game's own writer: skill, scoring type, scores; pack 0 is a game of
    // automatic play.
    void Finished(int skill, int type, int me, int opp, int pack = 52, double seed = 4711) {
        scoring.GameSkill = skill;
        prefs.ScoringType = type;
        game.StockSize = pack;
        game.DealSeed = seed;
        autoPlay.AutoPlayActive = pack == 0;
        WriteGameRec(me, opp);
        autoPlay.AutoPlayActive = false;
    }
    // Opens the viewer from the menu and looks at it.
    void Open(const char* item, const std::function<void(Viewer&)>& look) {
        bool seen = false;
        SetModalResponder([&](QDialog& d) {
            seen = true;
            Viewer v{d};
            look(v);
        });
        Choose(item);
        SetModalResponder([](QDialog&) {});
        EXPECT_TRUE(seen) << item;
    }
};

TEST_F(ScoreboardView, TheGamesAreListedUnderBothFiltersWithTheirTotals) {
    Finished(2, stStandard, 120, 80);   // 1: Standard, won
    Finished(0, stHollywood, 90, 140);  // 2: Carefree, Hollywood
    Finished(0, stSeries, 100, 100);    // 3: Carefree, Series, a tie: lost
    Finished(0, stStandard, 150, 20);   // 4: Carefree
    Finished(5, stHollywood, 60, 61);   // 5: Master, Hollywood
    players.PlayerName = "Bob";
    Open("MenuScoreBoard", [](Viewer& v) {
        EXPECT_EQ(v.d.windowTitle(), Q("Rev Orari Scoreboard"));
        EXPECT_EQ(v.Text("TitleBar"), Q("Games Won:  Bob  2,  Opponent  3"));
        EXPECT_EQ(v.Text("GrandTotals"), Q("  Totals"));
        EXPECT_EQ(v.Text("PlayerGrand"), Q("520"));
        EXPECT_EQ(v.Text("OpponentGrand"), Q("401"));
        EXPECT_EQ(v.InkedBands(), 5);
        // What a screen reader reads: the headings and the rows drawn, fields by tabs (the date in between).
        EXPECT_EQ(v.d.findChild<PictureBox*>("Heading")->accessibleDescription(),
                  Q("Game\tDate\tResult\tSkill\tPlayer\tOpponent"));
        const QStringList rows = v.Box()->accessibleDescription().split('\n');
        ASSERT_EQ(rows.size(), 5);
        const QStringList second = rows[1].split('\t');
        ASSERT_EQ(second.size(), 7);
        EXPECT_EQ(second.mid(2), (QStringList{"Lost", "Carefree", "90", "140", "(H)"}));
        EXPECT_EQ(second[0], Q("2."));
        EXPECT_EQ(rows[0].split('\t').mid(2), (QStringList{"Won", "Standard", "120", "80"}));
        EXPECT_EQ(rows[2].split('\t').mid(2), (QStringList{"Lost", "Carefree", "100", "100", "(S)"}));
        EXPECT_FALSE(v.Scroller()->isVisible());
        EXPECT_TRUE(v.Option("SkillOption_6")->isChecked());
        EXPECT_TRUE(v.Option("Option1_3")->isChecked());
        // Nothing is selected yet: Replicate is hidden once rows are drawn.
        EXPECT_FALSE(v.Button("Command1")->isVisible());

        QTest::mouseClick(v.Option("SkillOption_0"), Qt::LeftButton);  // Carefree
        EXPECT_EQ(v.Text("TitleBar"), Q("Games Won:  Bob  1,  Opponent  2"));
        EXPECT_EQ(v.Text("PlayerGrand"), Q("340"));
        EXPECT_EQ(v.InkedBands(), 3);
        QTest::mouseClick(v.Option("Option1_1"), Qt::LeftButton);  // and Hollywood
        EXPECT_EQ(v.Text("TitleBar"), Q("Games Won:  Bob  0,  Opponent  1"));
        EXPECT_EQ(v.Text("OpponentGrand"), Q("140"));
        EXPECT_EQ(v.InkedBands(), 1);
        EXPECT_TRUE(v.Box()->accessibleDescription().startsWith(Q("2.\t")));
        // The selection survives a filter change.
        v.PressBand(1);
        EXPECT_EQ(v.BarIn(1), kGreen);
        QTest::mouseClick(v.Option("SkillOption_5"), Qt::LeftButton);  // Master and Hollywood: game 5
        EXPECT_NE(v.BarIn(1), kGreen);
        EXPECT_FALSE(v.Button("Command1")->isVisible());
        QTest::mouseClick(v.Option("SkillOption_6"), Qt::LeftButton);  // all opponents, Hollywood: 2 and 5
        EXPECT_EQ(v.BarIn(1), kGreen);
        EXPECT_NE(v.BarIn(2), kGreen);
        // No game of this kind: blank, totals 0, no Replicate.
        QTest::mouseClick(v.Option("SkillOption_3"), Qt::LeftButton);
        EXPECT_EQ(v.Text("TitleBar"), Q("No Games Completed"));
        EXPECT_EQ(v.Text("PlayerGrand"), Q("0"));
        EXPECT_EQ(v.Text("OpponentGrand"), Q("0"));
        EXPECT_EQ(v.InkedBands(), 0);
        EXPECT_FALSE(v.Button("Command1")->isVisible());
        QTest::mouseClick(v.Button("OKButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(tableInput.MouseInhibited);  // released when the form has closed
    EXPECT_TRUE(UnhandledErrors().empty());
}

// The rows as the filters leave them: numbers keep their place in the list, skills and marks by the code.
TEST_F(ScoreboardView, TheRowsKeepTheirNumbersAndShowSkillAndType) {
    const QList<GameRecord> games = {{52, 1, 2, 10, 100, 90}, {52, 2, 10, 11, 50, 100}, {52, 3, 20, 12, 70, 70},
                                     {0, 0, 3, 13, 110, 20},  {52, 5, 15, 14, 80, 90},  {52, 6, -1, 15, 10, 5}};
    const ScoreListing all = GamesListing(games, true, -1, -1, "Ann");
    ASSERT_EQ(all.Rows.size(), 6);
    struct Expect {
        int number;
        const char* skill;
        const char* mark;
        const char* result;
    };
    const Expect expected[] = {{1, "Standard", "", "Won"}, {2, "Carefree", "(H)", "Lost"}, {3, "Carefree", "(S)", "Lost"},
                               {4, "Expert", "", "Won"},   {5, "Master", "(H)", "Lost"},   {6, "Unknown", "", "Won"}};
    for (int i = 0; i < 6; ++i) {
        const ScoreRow& r = all.Rows[i];
        EXPECT_EQ(r.Number, expected[i].number);
        EXPECT_EQ(SkillNameOfCode(r.Code), Q(expected[i].skill)) << i;
        EXPECT_EQ(r.Mark, Q(expected[i].mark)) << i;
        EXPECT_EQ(ResultText(r), Q(expected[i].result)) << i;
    }
    EXPECT_EQ(all.Title, Q("Games Won:  Ann  3,  Opponent  3"));
    QList<int> hollywood;
    for (const ScoreRow& r : GamesListing(games, true, -1, 1, "Ann").Rows) hollywood << r.Number;
    EXPECT_EQ(hollywood, (QList<int>{2, 5}));
    QList<int> carefree;
    for (const ScoreRow& r : GamesListing(games, true, 0, -1, "Ann").Rows) carefree << r.Number;
    EXPECT_EQ(carefree, (QList<int>{2, 3}));
    QList<int> standard;
    for (const ScoreRow& r : GamesListing(games, true, -1, 0, "Ann").Rows) standard << r.Number;
    EXPECT_EQ(standard, (QList<int>{1, 4, 6}));
}

TEST_F(ScoreboardView, ALongListOpensAtItsLastRowsAndScrolls) {
    // 13 rows show no scroll bar, 14 one with a single step.
    for (int i = 0; i < 13; ++i) Finished(2, stStandard, 100 + i, 50);
    Open("MenuScoreBoard", [](Viewer& v) {
        EXPECT_FALSE(v.Scroller()->isVisible());
        EXPECT_EQ(v.InkedBands(), 13);
        v.Button("OKButton")->click();
    });
    Finished(2, stStandard, 100, 50);
    Open("MenuScoreBoard", [](Viewer& v) {
        EXPECT_TRUE(v.Scroller()->isVisible());
        EXPECT_EQ(v.Scroller()->maximum(), 1);
        EXPECT_EQ(v.Scroller()->value(), 1);
        v.Button("OKButton")->click();
    });
    // Several hundred: the view opens on the last rows; the selection follows its game while it scrolls.
    for (int i = 14; i < 400; ++i) Finished(i % 6, i % 3, 100 + i % 50, 90, i % 7 == 0 ? 0 : 52, 1000 + i);
    Open("MenuScoreBoard", [](Viewer& v) {
        QScrollBar* s = v.Scroller();
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->maximum(), 400 - 13);
        EXPECT_EQ(s->value(), 400 - 13);
        EXPECT_EQ(s->pageStep(), 14);
        EXPECT_EQ(v.InkedBands(), 14);
        const QStringList rows = v.Box()->accessibleDescription().split('\n');
        ASSERT_EQ(rows.size(), 14);  // the lines the box shows
        EXPECT_TRUE(rows.front().startsWith(Q("387.\t")));
        EXPECT_TRUE(rows.back().startsWith(Q("400.\t")));
        v.PressBand(3);  // game 389
        EXPECT_EQ(v.BarIn(3), kGreen);
        ShotOf(v.d, "scoreboard-games");
        EXPECT_TRUE(v.Button("Command1")->isVisible());
        EXPECT_TRUE(v.Button("Command1")->isEnabled());
        // Scrolled away: the bar and Replicate go; one line up, the game is in band 4.
        s->setValue(1);
        EXPECT_FALSE(v.Button("Command1")->isVisible());
        for (int b = 1; b <= 14; ++b) EXPECT_NE(v.BarIn(b), kGreen) << b;
        QTest::keyClick(s, Qt::Key_End);
        EXPECT_EQ(s->value(), 400 - 13);
        s->setValue(400 - 14);
        EXPECT_EQ(v.BarIn(4), kGreen);
        EXPECT_TRUE(v.Button("Command1")->isVisible());
        // A game of automatic play (pack 0: game 379) is selected in cyan and cannot be replicated.
        s->setValue(379 - 2);
        v.PressBand(3);
        EXPECT_EQ(v.BarIn(3), kCyan);
        EXPECT_TRUE(v.Button("Command1")->isVisible());
        EXPECT_FALSE(v.Button("Command1")->isEnabled());
        v.Button("OKButton")->click();
    });
}

TEST_F(ScoreboardView, APressBelowTheLastRowDoesNothing) {
    Finished(2, stStandard, 120, 80);
    Finished(2, stStandard, 30, 80);
    Open("MenuScoreBoard", [](Viewer& v) {
        v.PressBand(2);
        EXPECT_EQ(v.BarIn(2), kGreen);
        v.PressBand(5);
        EXPECT_EQ(v.BarIn(2), kGreen);
        v.PressBand(1);
        EXPECT_EQ(v.BarIn(1), kGreen);
        EXPECT_NE(v.BarIn(2), kGreen);
        v.Button("OKButton")->click();
    });
}

TEST_F(ScoreboardView, AnEmptyListLeavesTheTableBlankAndReplicateDisabled) {
    Open("MenuScoreBoard", [](Viewer& v) {
        EXPECT_EQ(v.Text("TitleBar"), Q("No Games Completed"));
        EXPECT_EQ(v.Text("PlayerGrand"), QString());
        EXPECT_EQ(v.Text("OpponentGrand"), QString());
        EXPECT_TRUE(v.Button("Command1")->isVisible());
        EXPECT_FALSE(v.Button("Command1")->isEnabled());
        EXPECT_EQ(v.InkedBands(), 0);
        v.Button("OKButton")->click();
    });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScoreboardView, AMissingOrDamagedListIsAnEmptyViewWithAMessage) {
    QFile::remove(FinishedGamesListPath());
    Open("MenuScoreBoard", [](Viewer& v) {
        EXPECT_EQ(v.Text("TitleBar"), Q("No Games Completed"));
        EXPECT_EQ(v.InkedBands(), 0);
        v.Button("OKButton")->click();
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(Q("The finished games cannot be shown: their list is missing.")));
    WriteFileWhole(FinishedGamesListPath(), "52,1,2,5000,120\r\n");
    Open("MenuScoreBoard", [](Viewer& v) { v.Button("OKButton")->click(); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith(Q("The finished games cannot be shown: their list is damaged.")));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ScoreboardView, TheRoundsViewShowsTheGameInProgress) {
    scoring.RoundCount = 3;
    scoring.RoundsTable[1] = RoundRow{2, 100, 25, 0};
    scoring.RoundsTable[2] = RoundRow{2, 100, 0, 2031};
    scoring.RoundsTable[3] = RoundRow{3, 100, 1012, 0};
    Open("menuScorerounds", [](Viewer& v) {
        EXPECT_EQ(v.Text("TitleBar"), Q("Scores For Current Game"));
        EXPECT_EQ(v.Text("PlayerGrand"), Q("37"));
        EXPECT_EQ(v.Text("OpponentGrand"), Q("31"));
        EXPECT_EQ(v.InkedBands(), 3);
        EXPECT_TRUE(v.d.findChild<PictureBox*>("Heading")->accessibleDescription().startsWith(Q("Round\tDate")));
        const QStringList rows = v.Box()->accessibleDescription().split('\n');
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1].split('\t').mid(2), (QStringList{"Lost", "Standard", "0", "31", "Gin"}));
        EXPECT_EQ(rows[2].split('\t').mid(2), (QStringList{"Won", "Expert", "12", "0", "U/C"}));
        EXPECT_EQ(rows[0].split('\t').mid(2), (QStringList{"Won", "Standard", "25", "0"}));
        for (const char* hidden : {"ScoreSkillFrame", "Frame1"})
            EXPECT_FALSE(v.d.findChild<QWidget*>(hidden)->isVisible()) << hidden;
        for (const char* hidden : {"Command1", "Command2"}) EXPECT_FALSE(v.Button(hidden)->isVisible()) << hidden;
        // OK sits below the table, inside the form.
        QPushButton* ok = v.Button("OKButton");
        EXPECT_GT(ok->y(), v.Box()->y() + v.Box()->height());
        EXPECT_LE(ok->y() + ok->height(), v.d.height());
        // A round can be selected; nothing is replicated from here.
        v.PressBand(2);
        EXPECT_EQ(v.BarIn(2), kGreen);
        EXPECT_FALSE(v.Button("Command1")->isVisible());
        ShotOf(v.d, "scoreboard-rounds");
        ok->click();
    });
    EXPECT_TRUE(UnhandledErrors().empty());
}

// The marks of the rounds by their boxes: a doubled undercut stores the 2 of a plain gin, so the round says
// whether it was doubled; one read back from the board does not, and shows its box count where doubling could
// have applied.
TEST_F(ScoreboardView, RoundMarksTellDoubledRoundsApart) {
    struct Case {
        int value;
        bool known, doubled, doublingPossible;
        const char* mark;
    };
    const Case cases[] = {
        {25, true, false, true, ""},         {1025, true, false, true, "U/C"},   {2025, true, false, true, "Gin"},
        {3025, true, false, true, "G/O"},    {2025, true, true, true, "U/C x2"}, {4025, true, true, true, "Gin x2"},
        {6025, true, true, true, "G/O x2"},  {25, true, true, true, ""},         {1025, false, false, true, "U/C"},
        {2025, false, false, false, "Gin"},  {2025, false, false, true, "2 box"}, {4025, false, false, true, "Gin x2"},
        {6025, false, false, false, "G/O x2"}, {3025, false, false, true, "G/O"},
    };
    for (const Case& c : cases) {
        RoundsTableRows rows;
        RoundRow r{2, 0, 0, c.value};  // the opponent's round: its side carries the boxes
        r.DoublingKnown = c.known;
        r.Doubled = c.doubled;
        rows[1] = r;
        const ScoreListing l = RoundsListing(rows, 1, c.doublingPossible);
        ASSERT_EQ(l.Rows.size(), 1);
        EXPECT_EQ(l.Rows[0].Mark, Q(c.mark)) << c.value << " " << c.known << c.doubled << c.doublingPossible;
        EXPECT_EQ(l.Rows[0].OppScore, 25);
        EXPECT_EQ(l.Rows[0].PlayerScore, 0);
    }
}

// With AutoDialog on the pointer goes to OK, as to the middle of each game dialog's main button; not while an
// automatic session runs.
TEST_F(ScoreboardView, WithAutoDialogThePointerGoesToOK) {
    prefs.AutoDialog = true;
    QCursor::setPos(3, 4);
    Open("MenuScoreBoard", [](Viewer& v) {
        QPushButton* ok = v.Button("OKButton");
        EXPECT_TRUE(ok->rect().adjusted(8, 4, -8, -4).contains(ok->mapFromGlobal(QCursor::pos())));
        ok->click();
    });
    autoPlay.AutoSessionActive = true;
    QCursor::setPos(3, 4);
    Open("menuScorerounds", [](Viewer& v) {
        EXPECT_EQ(QCursor::pos(), QPoint(3, 4));
        v.Button("OKButton")->click();
    });
}

class ReplicateTest : public ScoreboardView {
protected:
    void SetUp() override {
        ScoreboardView::SetUp();
        fx::UnattendedPrefs();
        prefs.NoTurnSave = true;
        prefs.NoRUSure = true;
        SetOpponentTurnStandIn([] {});  // the rounds stop where the opponent's turn begins
        seed = 1000.25;
        SetSeedClock([this] { return seed += 17.5; });
    }
    void TearDown() override {
        SetOpponentTurnStandIn({});
        SetSeedClock({});
        ScoreboardView::TearDown();
    }
    struct Deal {
        std::string player, opp, pile, stock;
        bool operator==(const Deal&) const = default;
    };
    static Deal Dealt() { return {fx::PlayerHandText(), fx::OppHandText(), fx::PileText(), fx::StockText()}; }
    double seed = 0;
};

TEST_F(ReplicateTest, ReplicateDealsTheChosenGameAgainFromItsSeed) {
    // Three games are played and finished; the second one is chosen in the list.
    std::vector<Deal> deals;
    for (int g = 0; g < 3; ++g) {
        Choose("menuDeal");
        deals.push_back(Dealt());
        WriteGameRec(100 + g, 50);
    }
    ASSERT_NE(deals[0], deals[1]);
    ASSERT_NE(deals[1], deals[2]);
    Choose("menuDeal");
    ASSERT_NE(Dealt(), deals[1]);
    game.RoundNo = 3;  // the game went on
    answer = 2;
    Open("MenuScoreBoard", [this](Viewer& v) {
        v.PressBand(2);
        ASSERT_TRUE(v.Button("Command1")->isEnabled());
        // "No" keeps the form open with its selection.
        v.Button("Command1")->click();
        EXPECT_TRUE(v.d.isVisible());
        EXPECT_EQ(v.BarIn(2), kGreen);
        answer = 1;
        v.Button("Command1")->click();
        EXPECT_FALSE(v.d.isVisible());
    });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, Q("Are You Sure?"));
    EXPECT_EQ(boxes[0].style, 2);
    EXPECT_EQ(boxes[0].captions, (QStringList{"Yes", "No", "", ""}));
    EXPECT_EQ(boxes[0].title, Q("Replicate Previous Game"));
    // The same first deal as the game's, card by card, in round 1 of a game started again.
    EXPECT_EQ(game.RoundNo, 1);
    const Deal again = Dealt();
    EXPECT_EQ(again.player, deals[1].player);
    EXPECT_EQ(again.opp, deals[1].opp);
    EXPECT_EQ(again.pile, deals[1].pile);
    EXPECT_EQ(again.stock, deals[1].stock);
    EXPECT_FALSE(game.DealStarted);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ReplicateTest, ReplicateBeforePlayHasStartedRefusesAndCloses) {
    Finished(2, stStandard, 120, 80);
    game.StartButtonArmed = true;
    Open("MenuScoreBoard", [](Viewer& v) {
        v.PressBand(1);
        v.Button("Command1")->click();
        EXPECT_FALSE(v.d.isVisible());
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("You must start Rev Orari first."));
    EXPECT_EQ(boxes[0].title, Q("Replicate Previous Game"));
    EXPECT_EQ(sound.bellsRung, 1);
    EXPECT_TRUE(game.RoundIdle);  // nothing dealt
}

// The message box's "Scores" opens the rounds view over the box, which stays open; "Results" the games view
// from the second game on. Over a box no game is replicated.
TEST_F(ScoreboardView, TheMessageBoxButtonsOpenTheViewer) {
    SetMessageResponder({});
    Finished(2, stStandard, 120, 80);
    game.GameNo = 2;
    QStringList titles;
    SetModalResponder([&](QDialog& d) {
        Viewer v{d};
        titles << v.Text("TitleBar");
        EXPECT_TRUE(shell.DialogOpen);
        v.PressBand(1);
        EXPECT_FALSE(v.Button("Command1")->isVisible());
        v.Button("OKButton")->click();
    });
    bool pressed = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
        if (!box || !box->isVisible() || !speech.DialogListening || pressed) return;
        pressed = true;
        box->Press(0);  // Results
        box->Press(1);  // Scores
        EXPECT_TRUE(box->isVisible());
        box->Press(2);
    });
    timer.start();
    EXPECT_EQ(ShowMessage("Round over", 2, "Results", "Scores", "OK", {}, 3, "Round"), 3);
    EXPECT_EQ(titles, (QStringList{"Games Won:  Player  1,  Opponent  0", "Scores For Current Game"}));
    EXPECT_FALSE(shell.DialogOpen);
}
}  // namespace
