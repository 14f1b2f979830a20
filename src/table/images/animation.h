#pragma once
// The floating card that carries moving cards above the table, until card animation is built.

void FloatCardToDeck(bool showFace);
void FloatCardToPlayer(int card, int slot);
void FloatCardToOpponent(int card, int slot, bool flag);
void SetFlipInfo(int count, int kind, int card);
void MoveFloatCard(int speedDivisor, bool flip, int x, int y);
void HideFloatCard();
void ReturnCardsToStock();
