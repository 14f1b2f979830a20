/*
 * Puts the program into a known mid-round state and answers whatever would otherwise wait for a
 * person or an opponent. Set-up resets the global state and installs responders that copy it at
 * the moment a round ends or the opponent's turn would begin, because play goes on and changes it
 * afterwards. Tests then lay out a turn and act on it through the helpers, which find cards by
 * name.
 */
#include "table_fixture.h"

#include "support/dealtround.h"

#include "shell/programstate.h"

int LastRefusal() { return moves.LastRefusal; }
void ClearRefusal() { moves.LastRefusal = 0; }

void TableTest::SetUp() {
    ResetProgramState();
    prefs = DefaultPrefs();
    prefs.AutoStart = true;  // a round that ends deals the next at once
    SetRoundScoreResponder([this](const RoundScoreView&) {
        ++roundsEnded;
        ended = game;
        endedMoves = moves;
        return 1;
    });
    SetOpponentTurnStandIn([this] {
        ++opponentTurns;
        atOpponentTurn = game;
    });
    SetMessageResponder([this](const MessageRequest& request) {
        box.boxes.push_back(request);
        return box.answer != 0 ? box.answer : request.defaultButton;
    });
}

// The responders capture this fixture and must not outlive it; a test may have installed a link
// port that does the same.
void TableTest::TearDown() {
    SetMessageResponder({});
    SetRoundScoreResponder({});
    SetOpponentTurnStandIn({});
    SetLinkPort({});
}

void TableTest::Turn(int status, const std::string& hand, const std::string& stock, const std::string& pile) {
    game.RoundIdle = false;
    game.TurnNo = 3;
    game.TurnOwner = SeatPlayer;
    game.KnockLevel = 10;
    game.StockSize = 52;
    game.StockPtr = 30;
    fx::SetStock(stock);
    // Set again so that the size is 52 whatever the stock helper leaves there.
    game.StockSize = 52;
    fx::SetPlayerHand(hand);
    fx::SetPile(pile);
    // Status 3 is the turn after a take.
    game.TookDiscard = status == 3 ? 1 : 0;
    SetPlayStatus(status);
}

void TableTest::DealPack(const std::vector<int>& ids) {
    fx::DealPack(ids);
    game.Upcard = game.DiscardPile[1];
    game.KnockLevel = 10;
}

void TableTest::MeldMat() {
    carddisp.MeldSpacing = 80;
    carddisp.MeldRowStep = 18;
    layout.CardHeight = 96;
    carddisp.MeldAreaHeight = 400;
}

void TableTest::Discard(const std::string& card) {
    moves.SelSlot = SlotOf(card);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(moves.SelSlot, 0) << card;
    PlayerDiscard();
}

int TableTest::SlotOf(const std::string& card) const {
    const int code = fx::Card(card);
    for (int s = 1; s <= game.PlayerSlots; ++s) {
        // Compares without the last digit, the tag.
        if (game.PlayerHand[s] / 10 == code / 10) return s;
    }
    return 0;
}

void TableTest::SelectCards(const std::string& cards) {
    for (int code : fx::Cards(cards)) {
        const int slot = PlayerSeq(code);
        ASSERT_NE(slot, 0) << fx::Name(code);
        // This toggles, so a card already selected would be deselected.
        PlayerHilite(slot);
    }
}

std::string TableTest::EndedMeldText(int meld) const {
    const MeldRecord& m = ended.MeldTable[meld];
    std::vector<int> codes;
    for (int i = 1; i <= m.Count; ++i) codes.push_back(m.Cards[i]);
    return fx::Names(codes);
}
