// Spoken commands carried out on the real main window: each confirmed phrase reaches the table input or the menu
// command the mouse and the menus use, with their refusals; and spoken answers to the message box and the Round
// Score dialog, shown for real.
#include "windowfixture.h"

#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

#include "game/ai/oppnent.h"
#include "game/endroundstate.h"
#include "game/gamectrl.h"
#include "game/roundscoreview.h"
#include "game/seats.h"
#include "game/undostate.h"
#include "media/speechrec.h"
#include "prefs/dialog/configstate.h"
#include "shell/dialog.h"
#include "shell/selectors.h"
#include "table/tableboxes.h"
#include "shell/entrystate.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "ui/menusstate.h"

namespace {

void Say(std::initializer_list<const char*> words) {
    for (const char* w : words) HearWord(QString::fromLatin1(w));
}

class SpokenActionsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fx::UnattendedPrefs();
        prefs.NoSortActive = true;
        SetOpponentTurnStandIn([this] { ++opponentTurns; });
        layout.CardWidth = 71;
        layout.CardHeight = 96;
        carddisp.PlayerLeft = 10;
        carddisp.PlayerSpacing = 20;
        carddisp.GapSlots = 4;
    }
    void TearDown() override {
        SetOpponentTurnStandIn({});
        WindowTest::TearDown();
    }
    // Turn 3 of a dealt round (no up-card offer), the player's hand given, the pile's top card given.
    void Round(const char* hand, const char* pile, int status = psMustTake) {
        fx::DealPlainRound();
        fx::SetPlayerHand(hand);
        fx::SetPile(pile);
        game.TurnNo = 3;
        game.TurnOwner = SeatPlayer;
        game.KnockLevel = 10;
        SetPlayStatus(status);
        carddisp.PlayerWidth = (game.PlayerSlots - 1) * carddisp.PlayerSpacing + layout.CardWidth;
        tableInput.TableEnabled = true;
        game.MeldCount = 0;
        game.HiliteCount = 0;
    }
    int opponentTurns = 0;
};

TEST_F(SpokenActionsTest, TakingFromTheStockAndThePileIsTheirClick) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH", "5D 7S");
    const int stockCard = game.Deck[game.StockPtr];
    Say({"Take", "Stock"});
    EXPECT_EQ(heard.HeardText, QStringLiteral("Take Stock ?"));
    EXPECT_EQ(game.PlayerSlots, 10);  // waits for "OK"
    Say({"OK"});
    EXPECT_EQ(game.PlayerSlots, 11);
    EXPECT_EQ(game.PlayerHand[11], stockCard);
    EXPECT_EQ(game.PlayStatus, psHoldsExtra);
    EXPECT_EQ(moves.DrawnCard, stockCard);
    EXPECT_TRUE(Calls(QStringLiteral("DeckMouseDown")).contains(QStringLiteral("DeckMouseDown 1 0 1 1")));
    EXPECT_EQ(speechRec.SpokenWordCount, 0);
    EXPECT_TRUE(heard.HeardText.isEmpty());

    // The top discard, with confirmation off: no "OK" needed.
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH", "5D 7S");
    prefs.ConfirmPlayActions = false;
    Say({"Take", "7", "Spades"});
    EXPECT_EQ(game.PlayerSlots, 11);
    EXPECT_EQ(game.PlayerHand[11] / 10, fx::Card("7S") / 10);
    EXPECT_EQ(game.DiscardTop, 1);
    EXPECT_EQ(moves.DrawnCard, 0);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SpokenActionsTest, APileChangedAfterTheConfirmationTakesNothing) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH", "5D 7S");
    Say({"Take", "7", "Spades"});
    ASSERT_EQ(speechRec.PhraseState, 1);
    fx::SetPile("5D 6S");
    Say({"OK"});
    EXPECT_EQ(game.PlayerSlots, 10);
    EXPECT_EQ(game.PlayStatus, psMustTake);
    EXPECT_EQ(heard.HeardText, QStringLiteral("Take 7 Spades "));  // shown rejected
    EXPECT_EQ(speechRec.SpokenWordCount, 3);
}

TEST_F(SpokenActionsTest, DiscardingIsTheHandsRightClick) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    Say({"Discard", "King", "Spades", "OK"});
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_EQ(game.DiscardPile[game.DiscardTop] / 10, fx::Card("KS") / 10);
    EXPECT_EQ(opponentTurns, 1);
    EXPECT_FALSE(Calls(QStringLiteral("PlayerMouseDown")).filter(QStringLiteral("PlayerMouseDown 2 0")).isEmpty());
}

TEST_F(SpokenActionsTest, AMeldSelectsItsCardsOneByOneThenMelds) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    Say({"Meld", "7", "8", "9", "Hearts", "OK"});
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.PlayerHeld, 8);
    EXPECT_EQ(Calls(QStringLiteral("PlayerMouseUp")).size(), 3);
    EXPECT_EQ(speechRec.SpokenWordCount, 0);

    // A set, the suits spoken first.
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    Say({"Meld", "Hearts", "Clubs", "Spades", "7", "OK"});
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.PlayerHeld, 8);
}

TEST_F(SpokenActionsTest, AMeldTheTableRefusesStaysSelectedWithTheRefusalShown) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    Say({"Meld", "7", "King", "Spades", "OK"});
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_FALSE(statusField.StatusMessage.isEmpty());
}

TEST_F(SpokenActionsTest, GameCommandsRunTheirMenuProcedures) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    Say({"Preferences"});
    EXPECT_EQ(heard.HeardText, QStringLiteral("Preferences ?"));
    Say({"OK"});
    ASSERT_EQ(menus.configured.size(), 1);
    EXPECT_EQ(menus.configured[0], 19);

    // Game commands without confirmation run at once.
    prefs.ConfirmGameActions = false;
    game.CutState = 1;
    Say({"Cut"});
    EXPECT_EQ(game.CutState, 2);
    EXPECT_EQ(speechRec.SpokenWordCount, 0);

    game.CutState = 0;
    Say({"Hint"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Rev Orari Hint"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SpokenActionsTest, UndoClearsASelectionKeepsTheDrawnCardOrUndoes) {
    // Cards selected, none drawn from the stock: only the selection goes.
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    prefs.ConfirmGameActions = false;
    PlayerHilite(1);
    PlayerHilite(2);
    ASSERT_EQ(game.HiliteCount, 2);
    Say({"Undo"});
    EXPECT_EQ(game.HiliteCount, 0);
    EXPECT_EQ(game.PlayerHeld, 11);

    // The stock card drawn and several selected: the drawn one stays selected.
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH", "5D");
    const int drawn = game.Deck[game.StockPtr];
    prefs.ConfirmPlayActions = false;
    Say({"Take", "Stock"});
    ASSERT_EQ(moves.DrawnCard, drawn);
    statusbar.CanUndo = true;  // an action of this turn can be undone
    PlayerHilite(11);
    PlayerHilite(3);
    PlayerHilite(4);
    ASSERT_EQ(game.HiliteCount, 3);
    Say({"Undo"});
    EXPECT_EQ(game.HiliteCount, 1);
    EXPECT_TRUE(game.PlayerHiliteFlags[11]);

    // Nothing to undo and nothing selected: refused, shown rejected.
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    statusbar.CanUndo = false;
    Say({"Undo"});
    EXPECT_EQ(heard.HeardText, QStringLiteral("Undo "));
    EXPECT_EQ(speechRec.SpokenWordCount, 1);
}

// ---- Spoken answers to dialogs

// Speaks each word once the dialog it is meant for listens: a message box ("box") or the Round Score dialog
// ("score"). The words go one at a time on the event loop, so a box a word opens gets the next word.
class Speaker {
public:
    struct Word {
        const char* text;
        const char* to;
        const char* phrase = nullptr;
    };
    Speaker(std::initializer_list<Word> words) : words_(words) { Next(); }
    Speaker(const Speaker&) = delete;
    ~Speaker() { *alive_ = false; }
    size_t spoken = 0;

private:
    void Next() {
        auto alive = alive_;
        QTimer::singleShot(5, [this, alive] {
            if (!*alive || spoken >= words_.size()) return;
            const Word& w = words_[spoken];
            const bool toBox = std::string(w.to) == "box";
            auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
            const bool ready = speech.DialogListening && (toBox ? box && box->isVisible() && !speech.DialogSpeechActive
                                                                : speech.DialogSpeechActive);
            if (++polls_ > 2000) {  // ten seconds: the dialogs are closed so that the test ends and fails
                if (box) box->Answer(-998);
                for (QWidget* w2 : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w2); d && d->isVisible() && d->isModal()) d->reject();
                return;
            }
            if (!ready) {
                Next();
                return;
            }
            ++spoken;
            Next();
            HearWord(QString::fromLatin1(w.text), w.phrase ? QString::fromLatin1(w.phrase) : QString());
        });
    }
    std::vector<Word> words_;
    int polls_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class SpokenDialogTest : public SpokenActionsTest {
protected:
    void SetUp() override {
        SpokenActionsTest::SetUp();
        shell.StartupComplete = true;
        SetMessageResponder({});  // the boxes are shown for real and answered by voice
    }
    void TearDown() override {
        SetRoundScoreResponder({});
        SpokenActionsTest::TearDown();
    }
    static int Ask(const QString& text, const QString& a, const QString& b = {}, const QString& c = {}) {
        return ShowMessage(text, 2, a, b, c, {}, 1, QStringLiteral("Rev Orari"));
    }
};

TEST_F(SpokenDialogTest, ABoxWithOneButtonIsAnsweredAtOnce) {
    Speaker s{{"OK", "box"}};
    EXPECT_EQ(Ask(QStringLiteral("Redealing."), QStringLiteral("OK")), 1);
    EXPECT_EQ(s.spoken, 1u);
    EXPECT_FALSE(speech.DialogListening);
}

TEST_F(SpokenDialogTest, AnAnswerAmongSeveralWaitsForOKUnlessConfirmationIsOff) {
    {
        QString shown;
        Speaker s{{"No", "box"}, {"OK", "box"}};
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (speechRec.SpokenWordCount == 1) shown = heard.HeardText;
        });
        probe.start(1);
        EXPECT_EQ(Ask(QStringLiteral("Play Another?"), QStringLiteral("Yes"), QStringLiteral("No")), 2);
        EXPECT_EQ(shown, QStringLiteral("No ..."));
    }
    {
        prefs.ConfirmDialogActions = false;
        Speaker s{{"No", "box"}};
        EXPECT_EQ(Ask(QStringLiteral("Play Another?"), QStringLiteral("Yes"), QStringLiteral("No")), 2);
    }
}

TEST_F(SpokenDialogTest, ForgetAndWordsThatAreNoAnswerLeaveTheBoxOpen) {
    // "Forget" drops the held "Yes"; a caption inside a longer phrase, an unknown word and a second word while
    // an answer is held are no answer; the box is answered by the last "Yes" "OK".
    Speaker s{{"Yes", "box"},
               {"Forget", "box"},
               {"Yes", "box", "Yes please"},
               {"Maybe", "box"},
               {"No", "box"},
               {"Yes", "box"},
               {"OK", "box"}};
    EXPECT_EQ(Ask(QStringLiteral("Play Another?"), QStringLiteral("Yes"), QStringLiteral("No")), 2);
    EXPECT_EQ(s.spoken, 7u);
}

TEST_F(SpokenDialogTest, AHiddenButtonCannotBeAnswered) {
    EXPECT_EQ(IsDialogButton(QStringLiteral("OK")), -1);
    Speaker s{{"Help", "box"}, {"OK", "box"}};
    // Captions "OK" and "" and "Help": the empty slot is no answer; "Help" then "OK" answers 3.
    EXPECT_EQ(ShowMessage(QStringLiteral("Text"), 2, QStringLiteral("OK"), {}, QStringLiteral("Help"), {}, 1,
                          QStringLiteral("Rev Orari")),
              3);
}

TEST_F(SpokenDialogTest, TheRoundScoreDialogAsksBeforeReplayAndListensAgainAfterNo) {
    RoundScoreView view;
    view.RoundNo = 4;
    view.UndoVisible = false;
    QStringList titles;
    Speaker s{{"Replay", "score"},
               {"OK", "score"},   // asks "Are You Sure?"
               {"No", "box"},
               {"OK", "box"},     // no replay: the dialog listens again
               {"Undo", "score"}, // its button is hidden: no answer
               {"OK", "score"},   // held for its first button
               {"OK", "score"}};
    ShowRoundScore(view);
    EXPECT_EQ(s.spoken, 7u);
    EXPECT_FALSE(endround.ReplayRequested);
    EXPECT_FALSE(endround.UndoRequested);
    EXPECT_FALSE(speech.DialogListening);
    EXPECT_FALSE(speech.DialogSpeechActive);

    // Replay confirmed with "Yes".
    Speaker again{{"Replay", "score"}, {"OK", "score"}, {"Yes", "box"}, {"OK", "box"}};
    ShowRoundScore(view);
    EXPECT_EQ(again.spoken, 4u);
    EXPECT_TRUE(endround.ReplayRequested);
}

}  // namespace
