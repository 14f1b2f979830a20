#pragma once
// The check of an online peer's move text before the opponent's turn replays it. Both copies deal from the
// shared seed, so this side knows the peer's hand, the stock and the pile: every item must be a legal action
// of the peer on the table as it stands.
#include <QString>

#include "game/gamestate.h"

// The longest move text and the most items a turn can carry.
inline constexpr int kMaxMoveTextLength = 1024;
inline constexpr int kMaxMoveItems = 25;

// "" when the move may be replayed on g; otherwise what is wrong with it, as the player is told it ("a card it
// does not hold", ...).
QString PeerMoveFault(const QString& moveText, const GameState& g);
