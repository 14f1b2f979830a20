// Automatic play in the real main window as start-up lays it out: AutoPlay plays whole games for the player and
// gives the player's own game back exactly, AutoStep waits for its step button. Waits run on the test clock.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/ai/autoplay.h"
#include "media/narration.h"
#include "game/backups.h"
#include "game/cardctrl.h"
#include "game/endroundstate.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/roundscoreview.h"
#include "game/scoring/players.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoring.h"
#include "game/scoring/scoringstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/catalogue.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entry.h"
#include "table/layout.h"
#include "table/tablesurface.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/startup.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"
#include "table/statusbarstate.h"
#include "ui/mainwindow.h"
#include "ui/menuhandlers.h"
#include "ui/menusstate.h"

namespace {

// Everything of the player's game that automatic play must give back, as one text.
QString PlayersGame() {
    QString text = QString::fromLatin1(FormatBackup(BackupImage{game, carddisp.SplitSlot}, false));
    text += QStringLiteral("|player %1|rounds %2|games %3-%4|").arg(players.PlayerName).arg(scoring.RoundCount)
                .arg(endround.PlayerGamesWon).arg(endround.OppGamesWon);
    for (int i = 1; i <= scoring.RoundCount; ++i)
        text += QStringLiteral("%1,%2,%3,%4;").arg(scoring.RoundsTable[i].Skill).arg(scoring.RoundsTable[i].Date)
                    .arg(scoring.RoundsTable[i].PlayerValue).arg(scoring.RoundsTable[i].OppValue);
    for (const PrefRow& row : PrefsCatalogue()) {
        text += row.name + QLatin1Char('=');
        if (auto b = std::get_if<bool PrefsState::*>(&row.field)) text += QString::number(prefs.**b);
        else if (auto n = std::get_if<int PrefsState::*>(&row.field)) text += QString::number(prefs.**n);
        else if (auto t = std::get_if<QString PrefsState::*>(&row.field)) text += prefs.**t;
        text += QLatin1Char(';');
    }
    text += QStringLiteral("speed %1 quick %2 %3 %4 %5").arg(prefs.AutoPlaySpeed).arg(prefs.QuickDisplay)
                .arg(prefs.NoAnimation).arg(prefs.QuickDeal).arg(prefs.QuickDisplayActive);
    return text;
}

class AutoSession : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageResponder([this](const MessageRequest& r) { return Answer(r); });
        SetRoundScoreResponder([this](const RoundScoreView&) {
            ++roundsScored;
            return 1;
        });
        SetMsClock([this] { return clock += 25; });
        SetSeedClock([this] { return seed += 17.25; });
        // The automatic player's form: the skill chosen (or Cancel for -1) and "Quickly"; any other form closes.
        SetModalResponder([this](QDialog& d) {
            if (d.objectName() != QStringLiteral("SwitchForm")) return d.reject();
            ++skillForms;
            if (autoSkill < 0) return QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(autoSkill)), Qt::LeftButton);
            d.findChild<QCheckBox*>(QStringLiteral("chkFastAutoDisplay"))->setChecked(autoQuickly);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
    }
    void TearDown() override {
        inside.reset();
        window.reset();
        CloseMutex();
        SetMsClock(nullptr);
    }

    void Launch() {
        if (layout.screenWidth == 0) layout.screenWidth = 1280;
        if (layout.screenHeight == 0) layout.screenHeight = 1024;
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        // What a person does while a session runs: a timer acts inside its waits (start-up's too, where the
        // tutorial from the welcome runs).
        inside = std::make_unique<QTimer>();
        inside->setInterval(0);
        QObject::connect(inside.get(), &QTimer::timeout, [this] {
            if (during && !acting) {
                ScopedFlag once(acting, true);
                // A session that never reaches what the test waits for is stopped, and the test fails.
                if (++passes > kMaxPasses && autoPlay.AutoSessionActive) {
                    ADD_FAILURE() << "the session ran on: status " << game.PlayStatus << ", step state "
                                  << statusbar.ButtonDown[0] << ", waiting " << autoPlay.AutoStepWaiting
                                  << ", game " << game.GameNo << " round " << game.RoundNo << " turn " << game.TurnNo;
                    if (qEnvironmentVariableIsSet("TRAPRUN")) __builtin_trap();
                    EnactAutoPlay(false);
                    return;
                }
                during();
            }
        });
        inside->start();
        Form_Load();
        for (int i = 0; i < 20000 && !shell.StartupComplete && !shell.ProgramEnded; ++i) WaitAMoment(5);
        ASSERT_TRUE(shell.StartupComplete);
    }

    int Answer(const MessageRequest& r) {
        boxes.append(r.title + QStringLiteral(": ") + QString(r.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // The first start's welcome: "Skip", or "Tutorial"; the rename offer after it: "Skip".
        if (r.title.startsWith(QStringLiteral("Welcome")) && r.captions.value(0) == QStringLiteral("Skip"))
            starterAtWelcome = game.GameStarter;
        if (r.title.startsWith(QStringLiteral("Welcome")))
            return r.captions.value(0) == QStringLiteral("Skip") ? (tutorialFromWelcome ? 2 : 1) : 2;
        if (r.title == QStringLiteral("Rev Orari Tutorial")) {
            tutorialBoxes.append(r);
            if (r.captions.value(2) == QStringLiteral("Next >>")) return tutorialAnswer;
        }
        if (r.title == QStringLiteral("Initiating AutoPlay")) return saveAnswer;
        if (r.captions.value(0) == QStringLiteral("As Was")) return asWas ? 1 : 2;
        if (r.title.startsWith(QStringLiteral("END OF GAME"))) ++gamesEnded;
        return r.defaultButton;
    }

    // A round of the player's own in play, with an unsaved round of the game before it.
    void PlayersGameInPlay() {
        AddRoundToScoreboard(23, 0);
        game.RoundNo = 2;
        ClickButtonToStart();
        ASSERT_EQ(game.PlayStatus, psMustTake);
        ASSERT_TRUE(ScoreSaveOutDated());
    }
    // A menu's item as a person picks it: the menu opens first.
    void Pick(void (*item)()) {
        menuAssistant_Click();
        ASSERT_FALSE(menus.MenuBusy);
        item();
    }

    QPoint StatusBarPoint(double x) const {
        return window->picStatusBar->mapTo(window.get(), QPoint(static_cast<int>(x), statusbar.ButtonSize / 2));
    }
    void ClickStatusBar(double x) {
        const QPoint p = StatusBarPoint(x);
        QTest::mouseMove(window->windowHandle(), p);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // Runs AutoStep from its menu item, pressing the step button whenever it waits, until stopNow (given the steps
    // taken) says to end it with the stop button; answers the steps taken, or -1 when it ended by itself. watch
    // runs at every pass while it is active.
    int RunAutoStep(const std::function<bool(int)>& stopNow, const std::function<void()>& watch = {}) {
        int passesWaited = 0, steps = 0;
        bool stopped = false;
        during = [&] {
            if (!autoPlay.AutoPlayActive || stopped) return;
            if (watch) watch();
            // In step state nothing moves until the step button is pressed.
            if (statusbar.ButtonDown[0] == 2 && autoPlay.AutoStepWaiting && !autoPlay.StepButtonPressed) {
                if (++passesWaited % 20 != 0) return;
                if (stopNow(steps)) {
                    stopped = true;
                    ClickButton(3);
                    return;
                }
                ++steps;
                ClickButton(2);
            }
        };
        Pick(menuautostep_Click);
        during = nullptr;
        return stopped ? steps : -1;
    }
    // AutoPlay's wide Stop button; a button of the bar (AutoStep: 2 the step, 3 the stop).
    void ClickStop() { ClickStatusBar(statusbar.ButtonsLeft + (6 * statusbar.ButtonSize + 10) / 2.0); }
    void ClickButton(int n) {
        ClickStatusBar(statusbar.ButtonsLeft + (n - 1) * (statusbar.ButtonSize + 2) + statusbar.ButtonSize / 2.0);
    }

    std::unique_ptr<MainForm> window;
    std::unique_ptr<QTimer> inside;
    std::function<void()> during;
    bool acting = false;
    static constexpr int kMaxPasses = 200000;
    int passes = 0;
    qint64 clock = 1000000;
    double seed = 311.5;
    int saveAnswer = 1;
    int autoSkill = 5, skillForms = 0;
    bool autoQuickly = false;
    bool asWas = true;
    bool tutorialFromWelcome = false;
    int tutorialAnswer = 3;
    QList<MessageRequest> tutorialBoxes;
    int roundsScored = 0, gamesEnded = 0;
    int starterAtWelcome = 0;
    QStringList boxes;
};

// ---- AutoPlay ----

struct AutoPlayCase {
    const char* name;
    int skill;
    bool quickly;
    bool autoRestore;
    int saveAnswer;  // the answer to "Save updated scoreboard?" (1 Yes, 2 No)
    bool byKey;      // stopped with Escape instead of the Stop button
};

class AutoPlayGames : public AutoSession, public ::testing::WithParamInterface<AutoPlayCase> {};

TEST_P(AutoPlayGames, PlaysWholeGamesAndGivesThePlayersGameBack) {
    const AutoPlayCase& c = GetParam();
    Launch();
    if (HasFatalFailure()) return;
    prefs.AutoRestore = c.autoRestore;
    prefs.PointsPerGame = 30;  // short games, so that whole games end within the test
    saveAnswer = c.saveAnswer;
    PlayersGameInPlay();
    if (HasFatalFailure()) return;
    game.TurnNo = 15;  // the player's game has gone on
    DisplayGameCounter();
    const QString before = PlayersGame();
    const int playersTurnNo = game.TurnNo;

    autoSkill = c.skill;
    autoQuickly = c.quickly;
    int firstGame = 0, speed = -1, lastGame = 0, lastRound = 0, gamesStarted = 0, roundsStarted = 0;
    bool stopAsked = false;
    during = [&] {
        if (!autoPlay.AutoPlayActive || stopAsked) return;
        if (firstGame == 0) {
            firstGame = game.GameNo;
            speed = prefs.AutoPlaySpeed;
            EXPECT_EQ(players.PlayerName, SkillNames[c.skill]);
            EXPECT_EQ(prefs.NoAnimation, c.quickly || before.contains(QStringLiteral("NoAnimation=1;")));
        }
        if (game.GameNo != lastGame) {
            lastGame = game.GameNo;
            ++gamesStarted;
        }
        if (game.GameNo * 1000 + game.RoundNo != lastRound) {
            lastRound = game.GameNo * 1000 + game.RoundNo;
            ++roundsStarted;
        }
        // Two whole games, then the Stop button or the key.
        if (gamesStarted >= 3 && game.PlayStatus == psMustTake) {
            stopAsked = true;
            if (c.byKey) {
                // The window has the focus back from the skill form, as a desktop gives it.
                QApplication::setActiveWindow(window.get());
                QTest::keyClick(window.get(), Qt::Key_Escape);
            }
            else ClickStop();
        }
    };
    Pick(menuAutoPlay_Click);
    during = nullptr;

    EXPECT_EQ(skillForms, 1);
    EXPECT_TRUE(stopAsked);
    EXPECT_GE(gamesStarted, 3);
    EXPECT_GE(roundsStarted, 3);
    EXPECT_EQ(speed, c.quickly ? 0 : 500);
    EXPECT_FALSE(autoPlay.AutoPlayActive);
    EXPECT_FALSE(autoPlay.AutoPlayerMode);
    EXPECT_EQ(game.TurnNo, playersTurnNo);
    {
        // The counters as the bar shows them are the player's game's: drawing them afresh changes nothing.
        const QImage shown = window->picStatusBar->Image().copy();
        DisplayGameCounter();
        EXPECT_TRUE(window->picStatusBar->Image() == shown) << "the bar showed another turn than " << game.TurnNo;
    }
    EXPECT_EQ(PlayersGame(), before);
    EXPECT_TRUE(boxes.contains(QStringLiteral("Rev Orari AutoPlayer: Finished.  Resume your game.")))
        << boxes.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(boxes.filter(QStringLiteral("Initiating AutoPlay")).size(), c.autoRestore ? 0 : 1);
    // The player goes on with the game as it was.
    EXPECT_TRUE(fx::EveryCardOnce(0));
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EverySkillAndSpeed, AutoPlayGames,
    ::testing::Values(AutoPlayCase{"CarefreeQuickly", 0, true, false, 1, false},
                      AutoPlayCase{"NoviceAtPace", 1, false, false, 2, true},
                      AutoPlayCase{"StandardQuicklyNotSaved", 2, true, false, 2, false},
                      AutoPlayCase{"ExpertQuicklyAutoRestore", 3, true, true, 1, true},
                      AutoPlayCase{"ChampionAtPaceAutoRestore", 4, false, true, 1, false},
                      AutoPlayCase{"MasterQuickly", 5, true, false, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoSession, AutoPlayCancelledAtTheSkillChoiceLeavesTheGame) {
    Launch();
    if (HasFatalFailure()) return;
    prefs.AutoRestore = true;
    PlayersGameInPlay();
    if (HasFatalFailure()) return;
    const QString before = PlayersGame();
    autoSkill = -1;
    Pick(menuAutoPlay_Click);
    EXPECT_EQ(skillForms, 1);
    EXPECT_FALSE(autoPlay.AutoPlayActive);
    EXPECT_FALSE(autoPlay.AutoSessionActive);
    EXPECT_EQ(PlayersGame(), before);
    EXPECT_FALSE(boxes.join(QLatin1Char('|')).contains(QStringLiteral("Finished.")));
}

// ---- AutoStep ----

TEST_F(AutoSession, AutoStepWaitsForTheStepButtonAndGivesTheGameBackAsWas) {
    Launch();
    if (HasFatalFailure()) return;
    ClickButtonToStart();
    ASSERT_EQ(game.PlayStatus, psMustTake);
    const QString before = PlayersGame();
    int turnsSeen = 0;
    int lastTurn = game.TurnNo;
    const int steps = RunAutoStep([](int taken) { return taken == 6; },
                                  [&] {
                                      if (game.TurnNo == lastTurn) return;
                                      lastTurn = game.TurnNo;
                                      ++turnsSeen;
                                  });
    EXPECT_EQ(steps, 6);
    EXPECT_GE(turnsSeen, 2);
    EXPECT_EQ(boxes.filter(QStringLiteral("Rev Orari AutoStep: Ready to start AutoStep.")).size(), 1)
        << boxes.join(QStringLiteral(" / ")).toStdString();
    // "As Was" (the first button, which the responder gives here) puts the game back as it was.
    EXPECT_EQ(PlayersGame(), before);
    EXPECT_FALSE(QFile::exists(BackupPath(bkTemporary, players.PlayerName, 0, 0, 0)));
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}

// "As Is" keeps the game where AutoStep left it, and the status bar's counters tell of that game.
TEST_F(AutoSession, AutoStepEndedAsIsShowsTheTurnItReached) {
    Launch();
    if (HasFatalFailure()) return;
    ClickButtonToStart();
    ASSERT_EQ(game.PlayStatus, psMustTake);
    asWas = false;
    const auto atATurnLater = [](int taken) { return taken >= 4 && game.TurnNo > 2 && game.PlayStatus == psMustTake; };
    ASSERT_GE(RunAutoStep(atATurnLater), 4);
    ASSERT_GT(game.TurnNo, 2);
    // The counters as the bar shows them are the game's: drawing them afresh changes nothing.
    const QImage shown = window->picStatusBar->Image().copy();
    DisplayGameCounter();
    EXPECT_TRUE(window->picStatusBar->Image() == shown) << "the bar showed another turn than " << game.TurnNo;
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}

// ---- The tutorial ----

// Every line a narration may hold.
bool NarrationLine(const QString& line) {
    // A card is named in full: "Five of Hearts", never a blank value.
#define CARD "((Ace|Two|Three|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King) of (Clubs|Diamonds|Spades|Hearts)|Joker)"
    static const QRegularExpression grammar(QStringLiteral(
        "^((You |The opponent |\\.\\.\\. (and )?)(took the " CARD " from the stock|took a card from the stock|"
        "took the " CARD " from the discard pile|melded a set of \\w+ \\w+s|"
        "melded a run of \\w+ (Clubs|Diamonds|Spades|Hearts)|added the " CARD " to an existing meld|"
        "discarded the " CARD "|tapped to end the round|ginned off|went out|won the round|won the game|"
        "dealt the cards|do not want the opening discard, but the opponent does|"
        "does not want the opening discard, but you do)|(You|The opponent) may take the first card|"
        "\\.\\.\\. and knocked \\(went out\\) via the following actions:|"
        "\\(You have \\d+ points remaining in your hand\\)|\\(The opponent has \\d+ points remaining in hand\\)|"
        "\\.\\.\\.adding -?\\d+ \\(\\d+-\\d+\\) points to the scoresheet)$"));
#undef CARD
    return grammar.match(line).hasMatch();
}

const QStringList& RuleSentences() {
    static const QStringList rows = [] {
        AddRuleNote(0);
        QStringList r;
        for (int i = 1; i <= 20; ++i) r.append(narration.RuleNotes[i].Sentence);
        return r;
    }();
    return rows;
}

class Tutorial : public AutoSession {
protected:
    struct Wait {
        QString left, right;
        QColor rightColour;
        int status = 0;
        QString prompt;  // the status bar's text meanwhile
    };

    // The tutorial from the first start's welcome, pressing "Next >>" at every wait until the first round has
    // been won and the next deal narrated; then "Stop".
    void PlayTheRound(bool shiftOnce = false) {
        tutorialFromWelcome = true;
        during = [this, shiftOnce] {
            if (!autoPlay.TutorialActive || stopped) return;
            QPushButton* next = window->Command1[2];
            if (autoPlay.TutorialBarState <= 0 || !autoPlay.TutorialNext || !next->isVisible() || !next->isEnabled())
                return;
            if (waits.isEmpty()) {
                barTop = window->picStatusBar->y() + window->picStatusBar->height();
                nextBottom = next->y() + next->height();
                leftPanel = window->Label1[0]->geometry();
                heightWithBar = MainOuterHeight();
            }
            Wait w{window->Label1[0]->text(), window->Label1[1]->text(),
                   window->Label1[1]->palette().color(QPalette::WindowText), game.PlayStatus,
                   statusField.StatusText};
            waits.append(w);
            if (game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra || game.PlayStatus == psOpponentsTurn) {
                EXPECT_TRUE(fx::EveryCardOnce(0)) << "at the wait " << waits.size() << ": " << w.left.toStdString();
            }
            if (w.left.contains(QStringLiteral("won the round"))) roundWon = true;
            if (roundWon && w.left.contains(QStringLiteral("dealt the cards"))) {
                stopped = true;
                QTest::mouseClick(window->Command1[1], Qt::LeftButton);
                return;
            }
            const bool shift = shiftOnce && waits.size() == 2;
            if (shift) shiftedAt = waits.size();
            QTest::mouseClick(next, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
        };
        Launch();
        during = nullptr;
    }

    QList<Wait> waits;
    bool stopped = false, roundWon = false;
    int barTop = 0, nextBottom = 0, heightWithBar = 0, shiftedAt = 0;
    QRect leftPanel;
};

TEST_F(Tutorial, TheWholeRoundFromTheWelcomeByNextAlone) {
    layout.screenWidth = 1600;
    layout.screenHeight = 1200;
    prefs.Oklahoma = false;
    PlayTheRound();
    ASSERT_TRUE(stopped) << "waits " << waits.size() << "; boxes " << boxes.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(roundWon);

    // The start box (no warning under the default preferences), then the overview.
    ASSERT_GE(tutorialBoxes.size(), 3);
    EXPECT_TRUE(tutorialBoxes[0].text.startsWith(QStringLiteral("Ready to start the tutorial.")));
    EXPECT_FALSE(tutorialBoxes[0].text.contains(QStringLiteral("NOTE:")));
    EXPECT_EQ(tutorialBoxes[0].captions, (QStringList{"Start", "", "", ""}));
    EXPECT_TRUE(tutorialBoxes[1].text.startsWith(QStringLiteral("Before we start, let's review the basics...\r\n\r\n")));
    EXPECT_TRUE(tutorialBoxes[1].text.contains(QStringLiteral("\r\n  1. A player takes a card from the stock or from the "
                                                              "discard pile\r\n")));
    EXPECT_EQ(tutorialBoxes[1].captions, (QStringList{"Help", "Stop", "Next >>", ""}));
    EXPECT_EQ(tutorialBoxes[1].defaultButton, 3);
    EXPECT_EQ(tutorialBoxes.back().text, QStringLiteral("Finished.  Resume your game."));

    // The bar: 100 pixels under the status bar, the window 100 pixels taller while it shows.
    EXPECT_EQ(nextBottom, barTop + 100 - 4);
    EXPECT_EQ(leftPanel.top(), barTop + 4);
    EXPECT_EQ(leftPanel.height(), 90);
    EXPECT_EQ(leftPanel.left(), 4);
    EXPECT_EQ(heightWithBar, MainOuterHeight() + 100);
    EXPECT_FALSE(window->Label1[0]->isVisible());
    EXPECT_FALSE(window->Command1[2]->isVisible());

    // The narrations: the first is the deal; every line is one of the narration's sentences.
    ASSERT_FALSE(waits.isEmpty());
    EXPECT_TRUE(waits[0].left == QStringLiteral("You dealt the cards\nThe opponent may take the first card") ||
                waits[0].left == QStringLiteral("The opponent dealt the cards\nYou may take the first card"))
        << waits[0].left.toStdString();
    EXPECT_EQ(waits[0].right, QStringLiteral("Non-dealer always takes first."));
    // At a deal's narration the status bar names the turn of the side that may take the first card.
    int deals = 0;
    for (const Wait& w : waits) {
        if (!w.left.contains(QStringLiteral("may take the first card"))) continue;
        ++deals;
        const bool mine = w.left.endsWith(QStringLiteral("You may take the first card"));
        EXPECT_EQ(w.prompt.toStdString(), mine ? "Tutorial: Player's Turn" : "Tutorial: Opponent's Turn")
            << w.left.toStdString();
    }
    EXPECT_EQ(deals, 2);  // the first round's and the next one's
    QStringList rulesShown, course;
    for (const Wait& w : waits) {
        for (const QString& line : w.left.split(QLatin1Char('\n')))
            EXPECT_TRUE(NarrationLine(line)) << "\"" << line.toStdString() << "\"";
        if (w.right.isEmpty()) continue;
        if (w.rightColour == QColor(0, 0, 0)) {
            const QStringList lines = w.right.split(QLatin1Char('\n'));
            EXPECT_LE(lines.size(), 3) << w.right.toStdString();
            for (const QString& l : lines) {
                EXPECT_TRUE(RuleSentences().contains(l)) << l.toStdString();
                rulesShown.append(l);
            }
        } else {
            EXPECT_EQ(w.rightColour, QColor(0, 0, 128));
            course.append(w.right);
        }
    }
    // Each rule note once (rows 10 and 14 share their sentence).
    const QString shared = QStringLiteral("You may only take the top card from the stock.");
    for (const QString& l : rulesShown) EXPECT_LE(rulesShown.count(l), l == shared ? 2 : 1) << l.toStdString();
    // The course: the introduction first, then three rows at a time from the first.
    ASSERT_GE(course.size(), 2);
    EXPECT_TRUE(course[0].startsWith(QStringLiteral("NOTE: When there are no pending rule notes for the play on the left,")));
    EXPECT_EQ(course[1], QStringLiteral("The main window represents the table with a centered mat.\n"
                                        "The stock and the players' cards are shown on the table.\n"
                                        "The discard pile and melded cards are shown on the mat."));

    // After the tutorial: the player's preferences and table are back.
    EXPECT_FALSE(autoPlay.TutorialActive);
    EXPECT_FALSE(autoPlay.AutoPlayActive);
    EXPECT_EQ(autoPlay.TutorialBarState, 0);
    EXPECT_TRUE(prefs.NoRediscard);
    EXPECT_TRUE(prefs.LoserStarts);
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}

TEST_F(Tutorial, StoppedAtItsFirstNarrationItLeavesTheStockWhereThePlayersGameHasIt) {
    layout.screenWidth = 1600;
    layout.screenHeight = 1200;
    tutorialFromWelcome = true;
    during = [this] {
        if (!autoPlay.TutorialActive || stopped || autoPlay.TutorialBarState <= 0 || !autoPlay.TutorialNext) return;
        QPushButton* stop = window->Command1[1];
        if (!stop->isVisible() || !stop->isEnabled()) return;
        stopped = true;
        QTest::mouseClick(stop, Qt::LeftButton);
    };
    Launch();
    during = nullptr;
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(autoPlay.TutorialActive);
    ASSERT_TRUE(game.StartButtonArmed);
    // The player's own game, not the tutorial's, starts next.
    EXPECT_EQ(game.GameStarter, starterAtWelcome);
    EXPECT_EQ(game.RoundNo, 1);
    // The Start button's own place for the player's game: the stock does not move when it is shown again.
    const QPoint stock = window->DeckBox->pos();
    ShowStartButton(false);
    EXPECT_EQ(window->DeckBox->pos(), stock);
}

TEST_F(Tutorial, ShiftWithNextRunsOnToTheNextRuleNote) {
    layout.screenWidth = 1600;
    layout.screenHeight = 1200;
    PlayTheRound(true);
    ASSERT_TRUE(stopped);
    ASSERT_GT(static_cast<int>(waits.size()), shiftedAt);
    // The wait after the fast-forward is one with a rule note to show, or the round's end.
    const Wait& after = waits[shiftedAt];
    EXPECT_TRUE((!after.right.isEmpty() && after.rightColour == QColor(0, 0, 0)) ||
                after.left.contains(QStringLiteral("won the round")))
        << after.left.toStdString() << " | " << after.right.toStdString();
    EXPECT_FALSE(autoPlay.TutorialButtonPressed);
}

TEST_F(Tutorial, AScreenTooLowForTheBarNarratesInTheTutorialBox) {
    layout.screenWidth = 640;
    layout.screenHeight = 480;
    tutorialFromWelcome = true;
    during = [this] {
        if (!autoPlay.TutorialActive || stopped || tutorialBoxes.isEmpty()) return;
        if (tutorialBoxes.back().text.contains(QStringLiteral("won the round"))) {
            tutorialAnswer = 2;  // "Stop" at the next narration
            stopped = true;
        }
    };
    Launch();
    during = nullptr;
    EXPECT_TRUE(stopped) << boxes.join(QStringLiteral(" / ")).toStdString();
    int narrations = 0;
    for (const MessageRequest& r : tutorialBoxes) {
        if (r.style != 0) continue;
        ++narrations;
        EXPECT_EQ(r.captions, (QStringList{"Help", "Stop", "Next >>", ""}));
        const QString told = r.text.section(QStringLiteral("\r\n\r\n"), 0, 0);
        for (const QString& line : told.split(QStringLiteral("\r\n")))
            EXPECT_TRUE(NarrationLine(line)) << "\"" << line.toStdString() << "\"";
        const QString notes = r.text.section(QStringLiteral("\r\n\r\n"), 1);
        EXPECT_TRUE(notes.isEmpty() || notes.startsWith(QStringLiteral("Rule Notes:\r\n")) ||
                    notes.startsWith(QStringLiteral("Operational Notes:\r\n")))
            << notes.toStdString();
    }
    EXPECT_GE(narrations, 4);
    EXPECT_EQ(autoPlay.TutorialBarState, 0);
    EXPECT_FALSE(window->Label1[0]->isVisible());
    EXPECT_FALSE(autoPlay.TutorialActive);
}

}  // namespace
