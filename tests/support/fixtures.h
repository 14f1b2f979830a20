#pragma once
// Compact card notation for tests.
//
// A card is value then suit: A 2 .. 9 T (or 10) J Q K, suit C D S H ("AS", "TH", "10H", "KC"); jokers are
// "XC" "XD" "XS" "XH". A trailing ".n" sets the tag digit ("QS.2" is code 322). "--" is an emptied slot (999).
// Lists are blank-separated; meld lists separate melds with "|": "AS 2S 3S | KH KS KD".
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fx {

// One card code; a bad token fails the current test and gives 0.
int Card(const std::string& token);
std::vector<int> Cards(const std::string& text);
// Card code(s) back to the notation ("AS", "10H" is written "TH", 999 as "--", tags as ".n").
std::string Name(int code);
std::string Names(const std::vector<int>& codes);

// Game state set-up (gamestate.h). Hands: slots, gaps and held counts follow the text.
void SetPlayerHand(const std::string& text);
void SetOppHand(const std::string& text);
// The pile from the bottom card up; DiscardTop follows.
void SetPile(const std::string& text);
// Deck positions 1.. in order (the rest 0); StockPtr is left as it is.
void SetDeck(const std::string& text);
// The cards still in the stock, top first: placed at deck positions StockPtr.. (StockPtr 1 when below 1).
void SetStock(const std::string& text);
// Melds 1..n with kind, suit, high and low worked out and the cards in meld order.
void SetMelds(const std::string& text);

// Read-backs for assertions.
std::string PlayerHandText();
std::string OppHandText();
std::string PileText();
std::string StockText();  // positions StockPtr..StockSize
std::string MeldText(int meld);
std::string MeldsText();  // every meld, "|" between
// Selected player slots as "1 4 5".
std::string SelectedSlots();
void Select(const std::vector<int>& slotList);

// Every card of the pack in exactly one place: the stock, a hand, the pile or a meld. `carried` (a code, 0 none)
// may be in none of them: it is on the floating card, lifted from the pile.
testing::AssertionResult EveryCardOnce(int carried = 0);

}  // namespace fx
