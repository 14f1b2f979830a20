#pragma once
// The table input's mouse procedures: the stock, the discard pile, the melds, the hand and the status bar. The
// main window's handlers call them once an event may act; automatic play and spoken commands call some directly.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "game/moves/mouseactstate.h"

void DeckMouseDown(int button, int shift, double x, double y);
void DeckMouseMove(int button, int shift, double x, double y);
void DeckMouseUp(int button, int shift, double x, double y);
void DiscardMouseDown(int button, int shift, double x, double y);
void DiscardMouseMove(int button, int shift, double x, double y);
void DiscardMouseUp(int button, int shift, double x, double y);
void MeldMouseDown(int button, int shift, double x, double y);
void MeldMouseMove(int button, int shift, double x, double y);
void MeldMouseUp(int button, int shift, double x, double y);
void PlayerMouseDown(int button, int shift, double x, double y);
void PlayerMouseMove(int button, int shift, double x, double y);
void PlayerMouseUp(int button, int shift, double x, double y);
// The hand-level end of a press on the hand: rearranging, selecting, range melds and discards (button 3: the
// popup menu's Discard of the card in DragSlot).
void MouseOnPlayer(int button, double x, double y);
// Moves the slide's gap to the slot under the carried card.
void ExtricatePlayerSlideCard();
// Hit-tests the hand: SelSlot becomes the slot under the point (0 none); 800 takes the suit stagger into account.
void GetPlayerSelect(int selector, int button, double x, double y);

// The status bar: the item under a point (1 to 6 buttons, 10/11 message field, 13 Hand, 14 Deadwood, 998 Deal,
// 999 Stop AutoPlay, 0 none), and the press, hover and release of its items.
int WhereMouseOnStatus(double x, double y);
void StatusBarMouseDown(int button, int shift, double x, double y);
void StatusBarMouseMove(int button, int shift, double x, double y);
void StatusBarMouseUp(int button, int shift, double x, double y);
