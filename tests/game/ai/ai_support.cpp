/*
 * Brings the program's global state to a known start without waits, then plays it forward or reads
 * it back as text. HeadlessRounds builds on ResetAll and has to run before PlayRound, which
 * advances a dealt round one DoHint at a time. After each hint PlayRound looks at the last
 * refusal, at CardPlaces and at the unhandled errors, and stops at the first complaint. PlayRound
 * and CardPlaces both use an empty string for success. The installed responders write to boxTitles
 * and roundScoreDialogs, which tests read afterwards.
 */
#include "ai_support.h"

#include <algorithm>
#include <vector>

#include "game/ai/hints.h"
#include "game/cardctrl.h"
#include "game/roundscoreform.h"
#include "platform/errors.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "table/cards/carddispstate.h"
#include "game/moves/tableinputstate.h"
#include "game/cardcodes.h"

namespace aitest {

std::vector<QString> boxTitles;
int roundScoreDialogs = 0;

void ResetAll() {
    ResetProgramState();
    autoPlay.NoWaitMode = true;
    prefs.QuickDisplayActive = true;
    prefs.NoAnimation = true;
    prefs.NoTurnSave = true;  // no turn files: they are synced to disk
    game.StockSize = 52;
    game.KnockLevel = 10;
    game.TookDiscard = 1;
    game.TurnNo = 3;
    game.DecisionSkill = 5;
    prefs.AutoStart = true;  // a new deal never waits for the Start button
    roundScoreDialogs = 0;
    SetRoundScoreResponder([](const RoundScoreView&) {
        ++roundScoreDialogs;
        return 1;
    });
    AnswerBoxes(1);
}

void HeadlessRounds(int skill, double seed) {
    ResetAll();
    prefs.QuickDeal = true;
    prefs.QuietDeal = true;
    prefs.OpponentSkill = skill;
    autoPlay.AutoPlayActive = true;
    autoPlay.AutoSessionActive = true;
    autoPlay.FastAutoDisplay = true;
    autoPlay.QuietAutoDisplay = true;
    game.GameNo = 1;
    game.RoundNo = 1;
    game.DealSeed = seed;
    // The clock gives the same figure however often it is asked, so one seed keeps giving one
    // value: seed 14 yields 2.0.
    SetSeedClock([seed] { return seed / 7.0; });
    // PlayRound reports the first entry of the error list, so entries left by an earlier test must
    // be gone before play starts.
    ClearUnhandledErrors();
}

std::string PlayRound(int skill, const std::function<void()>& beforeTurn) {
    const int round = game.RoundNo, gameNo = game.GameNo;
    // The bound turns a round that never ends into a reported failure instead of a hanging test.
    for (int hint = 0; hint < 2000; ++hint) {  // a deal may be redealt a few times
        if (game.RoundNo != round || game.GameNo != gameNo) return {};
        if (game.PlayStatus != 2 && game.PlayStatus != 3) return "stuck at play status " + std::to_string(game.PlayStatus);
        if (beforeTurn) beforeTurn();
        // Set after the callback and before every hint, so a changed skill cannot carry over into
        // the hint.
        game.DecisionSkill = skill;
        // Cleared here so that a refusal met inside beforeTurn is not blamed on the hint.
        moves.LastRefusal = 0;
        DoHint();
        // The plan is carried out by the table's own requests: none of them may refuse it.
        if (moves.LastRefusal != 0) return "refusal " + std::to_string(moves.LastRefusal);
        if (const std::string places = CardPlaces(); !places.empty()) return places;
        if (!UnhandledErrors().empty()) return UnhandledErrors().front().location.toStdString();
    }
    return "the round did not end";
}

void SetStockTop(const std::string& text) {
    const auto cards = fx::Cards(text);
    // Three cards give 52 - 3 + 1 = 50 and fill positions 50 to 52; an empty text gives 53, one
    // past the end, which means no stock.
    game.StockPtr = game.StockSize - static_cast<int>(cards.size()) + 1;
    fx::SetStock(text);
}

int GridAt(const std::string& card) {
    const int code = fx::Card(card);
    return oppnent.CardGrid[SuitOf(code)][ValueOf(code)];
}

std::string PlanText() {
    std::string out;
    for (int i = 3; i <= autoPlay.ScenarioLength; ++i) {
        const ScenarioStep& s = autoPlay.Scenario[i];
        std::string item;
        switch (s.Kind) {
        case stepNewSet: item = "S:"; break;
        case stepNewLowRun:
        case stepNewRun: item = "R:"; break;
        case stepLayOff: item = "L:"; break;
        case stepDiscard: item = "D:" + fx::Name(s.Cards[1]); break;
        case stepGoOut: item = "G"; break;
        case stepTapTable: item = "T"; break;
        // This continues the for loop, not the switch, so a skipped step leaves no stray
        // separator.
        default: continue;
        }
        // The range test relies on the set, run and lay-off kinds being neighbours in the
        // enumeration.
        if (s.Kind >= stepNewSet && s.Kind <= stepLayOff) {
            std::vector<int> cards;
            for (int k = 1; k <= s.Count; ++k) cards.push_back(s.Cards[k]);
            item += fx::Names(cards);
            if (s.Kind == stepLayOff) item += ">" + fx::Name(s.Target);
        }
        if (!out.empty()) out += " | ";
        out += item;
    }
    return out;
}

std::string CardPlaces() {
    int seen[53] = {};
    std::string why;
    auto note = [&](int code, const char* where) {
        const int id = code / 10;
        if (id < 1 || id > 52) {
            why += std::string("bad code ") + std::to_string(code) + " in " + where + "; ";
            // Leaving here keeps a bad code from indexing outside seen.
            return;
        }
        if (++seen[id] > 1) why += fx::Name(id * 10) + " twice (" + where + "); ";
    };
    for (int i = 1; i <= game.PlayerSlots; ++i)
        if (game.PlayerHand[i] != EmptySlot) note(game.PlayerHand[i], "player");
    for (int i = 1; i <= game.OppSlots; ++i)
        if (game.OppHand[i] != EmptySlot) note(game.OppHand[i], "opponent");
    for (int p = 1; p <= game.DiscardTop; ++p) note(game.DiscardPile[p], "pile");
    for (int m = 1; m <= game.MeldCount; ++m)
        for (int k = 1; k <= game.MeldTable[m].Count; ++k) note(game.MeldTable[m].Cards[k], "meld");
    // The lower bound of 1 keeps the loop off positions below the first card.
    for (int p = std::max(game.StockPtr, 1); p <= game.StockSize; ++p) note(game.Deck[p], "stock");
    for (int id = 1; id <= 52; ++id)
        if (seen[id] == 0) why += fx::Name(id * 10) + " missing; ";
    if (game.OppHeld != game.OppSlots - game.OppGaps) why += "opponent counts; ";
    int gaps = 0;
    for (int i = 1; i <= game.OppSlots; ++i)
        if (game.OppHand[i] == EmptySlot) ++gaps;
    if (gaps != game.OppGaps) why += "opponent gaps; ";
    return why;
}

void AnswerBoxes(int button) {
    boxTitles.clear();
    // The button is captured by value because the responder outlives this call.
    SetMessageResponder([button](const MessageRequest& r) {
        boxTitles.push_back(r.title);
        return button;
    });
}

}  // namespace aitest
