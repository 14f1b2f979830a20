// Every kind of meld and lay-off as the game writes it into the move text, checked the way the peer checks it:
// the writer's own text must pass the peer's move check on the table as the peer sees it.
#include "table_fixture.h"

#include "game/ai/peermove.h"
#include "game/upcalls.h"
#include "shell/programstate.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kBelow = 900;
double Column(int n) { return (n - 1) * 80.0 + 10; }

struct Step {
    const char* cards;
    int column;  // 0: a new meld below the columns
};

struct MeldCase {
    const char* name;
    bool aceHigh;
    const char* hand;      // eleven cards: the turn starts without a take; ten: the stock's top is drawn first
    const char* tableMelds;  // the peer's melds after its knock: this side lays off ("" for its own turn)
    std::vector<Step> steps;
    const char* discard;   // "" when the turn ends by a tap on the table or by going out
    const char* expected;  // a part of the move text the case is about
};

class PeerMeldTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        MeldMat();
        onlineLink.OnlineGame = true;
        onlineLink.PeerWaitingForMove = true;
        CatchMoves();
    }
    // The link stand-in keeps the first move text sent; nothing more comes of the link.
    void CatchMoves() {
        SetLinkPort({[this](const QString& code, const QString& data) {
                         if (code == QLatin1String("OR") && moveText.isEmpty()) moveText = data;
                     },
                     [] { return true; }, [](int, int) {}});
    }

    // The table as the peer knows it when this side's turn begins: this side's hand is the peer's opponent's.
    static GameState PeerView(const GameState& g) {
        GameState view = g;
        view.OppHand = g.PlayerHand;
        view.OppSlots = g.PlayerSlots;
        view.OppGaps = g.PlayerGaps;
        view.OppHeld = g.PlayerHeld;
        view.PlayerHand = g.OppHand;
        view.PlayerSlots = g.OppSlots;
        view.PlayerGaps = g.OppGaps;
        view.PlayerHeld = g.OppHeld;
        view.Knocker = g.Knocker == SeatOpponent ? SeatPlayer : g.Knocker == SeatPlayer ? SeatOpponent : SeatNone;
        return view;
    }

    void Play(const MeldCase& c) {
        SCOPED_TRACE(c.name);
        moveText.clear();
        prefs = DefaultPrefs();
        prefs.AutoStart = true;
        prefs.AceCanMeldHigh = c.aceHigh;
        const bool layOff = *c.tableMelds != 0;
        const bool take = fx::Cards(c.hand).size() == 10 && !layOff;
        Turn(take ? 2 : 3, c.hand, "9C 5S 6S", "KS");
        game.MeldCount = 0;
        if (layOff) {
            fx::SetMelds(c.tableMelds);
            game.Knocker = SeatOpponent;
            game.KnockMeldCount = 0;
        } else {
            game.Knocker = SeatNone;
        }
        game.TookDiscard = 0;
        moves.TurnActionCount = 0;
        const GameState view = PeerView(game);
        if (take) MouseOnDeck(1, 1, 1);
        for (const Step& s : c.steps) {
            ClearRefusal();
            SelectCards(s.cards);
            if (s.column == 0)
                MouseOnNewMeld(1, 0, kBelow);
            else
                MouseOnMeld(1, Column(s.column), 10);
            ASSERT_EQ(LastRefusal(), 0) << "the table refused " << s.cards;
            ClearPlayerHilites();
        }
        if (*c.discard)
            Discard(c.discard);
        else if (game.PlayerHeld > 0)
            TableMouseUp(1, 300, 300);
        ASSERT_FALSE(moveText.isEmpty()) << "no move went out";
        EXPECT_TRUE(moveText.contains(QLatin1String(c.expected))) << moveText.toStdString();
        EXPECT_EQ(PeerMoveFault(moveText, view).toStdString(), "") << moveText.toStdString();
    }
    QString moveText;
};

// Card codes: identity x 10, identity 13 x (suit - 1) + value, suits C D S H.
const MeldCase kCases[] = {
    {"a set of aces in one item", false, "AC AD AS 2H 3H 4H 5H 3C 2S 4D KD", "",
     {{"AC AD AS", 0}, {"2H 3H 4H 5H", 0}}, "KD", "MV10/140/270/0/999/"},
    {"a set of aces laid ace first", false, "AC AD AS 2H 3H 4H 5H 3C 2S 4D KD", "",
     {{"AC", 0}, {"AD", 1}, {"AS", 1}, {"2H 3H 4H 5H", 0}}, "KD", "MH10/0/1/1/#MS140/10/"},
    {"a set of aces laid ace first, aces high", true, "AC AD AS 2H 3H 4H 5H 3C 2S 4D KD", "",
     {{"AS", 0}, {"AC", 1}, {"AD", 1}, {"2H 3H 4H 5H", 0}}, "KD", "MH270/0/3/"},
    {"a lone ace, then two aces at once", true, "AC AD AS 2H 3H 4H 5H 3C 2S 4D KD", "",
     {{"AD", 0}, {"AC AS", 1}, {"2H 3H 4H 5H", 0}}, "KD", "MH140/0/2/"},
    {"four kings card by card", false, "KC KD KS KH 2H 3H 4H 3C 2S 4D 9D", "",
     {{"KH", 0}, {"KC", 1}, {"KD", 1}, {"KS", 1}, {"2H 3H 4H", 0}}, "9D", "MH520/0/4/"},
    {"a pair, then the third", false, "7C 7D 7S 2H 3H 4H AD 3C 2S 4D KD", "",
     {{"7C 7D", 0}, {"7S", 1}, {"2H 3H 4H", 0}}, "KD", "MV70/200/0/999/"},
    {"ace-two-three in one item", false, "AH 2H 3H 7C 7D 7S AD 3C 2S 4D KD", "",
     {{"AH 2H 3H", 0}, {"7C 7D 7S", 0}}, "KD", "ML400/410/420/0/4/"},
    {"ace-two-three ace first", false, "AH 2H 3H 7C 7D 7S AD 3C 2S 4D KD", "",
     {{"AH", 0}, {"2H", 1}, {"3H", 1}, {"7C 7D 7S", 0}}, "KD", "MH400/0/4/1/#MS410/400/"},
    {"ace-two, then the three", true, "AH 2H 3H 7C 7D 7S AD 3C 2S 4D KD", "",
     {{"AH 2H", 0}, {"3H", 1}, {"7C 7D 7S", 0}}, "KD", "ML400/410/0/4/"},
    {"three-two-ace from the top", false, "AH 2H 3H 7C 7D 7S AD 3C 2S 4D KD", "",
     {{"3H", 0}, {"2H", 1}, {"AH", 1}, {"7C 7D 7S", 0}}, "KD", "MS400/410/"},
    {"queen-king-ace in one item", true, "QH KH AH 7C 7D 7S AD 3C 2S 4D 9D", "",
     {{"QH KH AH", 0}, {"7C 7D 7S", 0}}, "9D", "MH510/520/400/0/4/"},
    {"a lone ace, then king and queen", true, "QH KH AH 7C 7D 7S AD 3C 2S 4D 9D", "",
     {{"AH", 0}, {"KH", 1}, {"QH", 1}, {"7C 7D 7S", 0}}, "9D", "MH400/0/4/"},
    {"king-ace, then the queen", true, "QH KH AH 7C 7D 7S AD 3C 2S 4D 9D", "",
     {{"KH AH", 0}, {"QH", 1}, {"7C 7D 7S", 0}}, "9D", "MH520/400/0/4/"},
    {"a long run from the ace", false, "AH 2H 3H 4H 5H 6H 7C 7D 7S 2S KD", "",
     {{"AH 2H 3H 4H 5H 6H", 0}, {"7C 7D 7S", 0}}, "KD", "ML400/410/420/430/0/4/"},
    {"a long run up to the ace", true, "9H TH JH QH KH AH 7C 7D 7S 2S 3D", "",
     {{"9H TH JH QH KH AH", 0}, {"7C 7D 7S", 0}}, "3D", "MH480/490/500/510/0/4/"},
    {"gin after a draw, the aces laid ace first", false, "AC AD AS 2H 3H 4H 5H 7C 8C KD", "",
     {{"AC", 0}, {"AD", 1}, {"AS", 1}, {"2H 3H 4H 5H", 0}, {"7C 8C 9C", 0}}, "KD", "TS"},
    // Lay-offs onto the peer's melds after its knock.
    {"an ace onto a set of aces", false, "AH 5H 9C", "AC AD AS | 2H 3H 4H",
     {{"AH", 1}, {"5H", 2}}, "", "MS400/"},
    {"onto ace-two-three", false, "4H 5H KC", "AH 2H 3H", {{"4H 5H", 1}}, "", "MS430/"},
    {"an ace above the king, then a ten", true, "AS TS 4C", "JS QS KS", {{"AS", 1}, {"TS", 1}}, "", "MS270/"},
    {"an ace below the two", false, "AD 8C", "2D 3D 4D", {{"AD", 1}}, "", "MS140/"},
    {"an ace below the two, aces high", true, "AD 8C", "2D 3D 4D", {{"AD", 1}}, "", "MS140/"},
    {"the last card onto a set of aces", false, "AH", "AC AD AS", {{"AH", 1}}, "", "MS400/10/999/1/#WO/"},
    {"a set of aces of this side's own while laying off", false, "AH AC AD 5S", "2S 3S 4S",
     {{"5S", 1}, {"AH", 0}, {"AC", 2}, {"AD", 2}}, "", "MH400/0/4/"},
};

TEST_F(PeerMeldTest, EveryMeldTheGameWritesPassesThePeersCheck) {
    for (const MeldCase& c : kCases) Play(c);
}

// The peer replays the move text on its own table: the melds it lays there are the sender's (kind, suit, values
// and cards), however the sender laid them.
TEST_F(PeerMeldTest, TheReplayLaysTheSameMeldsAsTheSender) {
    const auto melds = [](const GameState& g) {
        std::string text;
        for (int m = 1; m <= g.MeldCount; ++m) {
            const MeldRecord& meld = g.MeldTable[m];
            std::vector<int> ids;
            for (int k = 1; k <= meld.Count; ++k) ids.push_back(meld.Cards[k] / 10);
            std::sort(ids.begin(), ids.end());
            text += std::to_string(meld.Kind) + "/" + std::to_string(meld.Suit) + "/" + std::to_string(meld.High) +
                    "/" + std::to_string(meld.Low) + ":";
            for (int id : ids) text += std::to_string(id) + ".";
            text += " ";
        }
        return text;
    };
    for (const MeldCase& c : kCases) {
        if (*c.tableMelds || *c.discard == 0) continue;  // the sender's own turn, ended by a discard
        SCOPED_TRACE(c.name);
        roundsEnded = 0;
        onlineLink.OnlineGame = true;
        onlineLink.PeerWaitingForMove = true;
        Play(c);
        ASSERT_EQ(roundsEnded, 1);
        const std::string sent = melds(ended);
        // The receiving copy: the sender's hand is its opponent's, as it was when the turn began.
        ResetProgramState();
        prefs = DefaultPrefs();
        prefs.AceCanMeldHigh = c.aceHigh;
        prefs.NoAnimation = true;
        prefs.QuickDisplayActive = true;  // no pauses between the replayed steps
        MeldMat();
        Turn(3, "9S TS 3D 4D 6C 7C JD QD 5H 6S", "9C 5S 6S", "KS");  // this side's own cards: no meld among them
        SetPlayStatus(psOpponentsTurn);
        fx::SetOppHand(c.hand);
        game.OppHeld = static_cast<int>(fx::Cards(c.hand).size());
        game.MeldCount = 0;
        game.Knocker = SeatNone;
        game.TookDiscard = 0;
        onlineLink.OnlineGame = true;
        onlineLink.PeerWaitingForMove = false;
        const QString text = moveText;
        bool delivered = false;
        SetLinkPort({[](const QString&, const QString&) {},
                     [&] {
                         // The move arrives while the turn waits for it.
                         if (onlineLink.WaitingForPeerMove && !std::exchange(delivered, true))
                             onlineLink.ReceivedMoveText = text;
                         return false;
                     },
                     [](int, int) {}});
        SetOpponentTurnStandIn({});
        OpponentsTurn();
        EXPECT_TRUE(onlineLink.OnlineGame) << "the replay refused " << text.toStdString();
        EXPECT_EQ(melds(game), sent) << text.toStdString();
        CatchMoves();
    }
}

}  // namespace
