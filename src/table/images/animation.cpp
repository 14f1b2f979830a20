#include "table/images/animation.h"

// not built yet: card flights
void FloatCardToDeck(bool) {}
void FloatCardToPlayer(int, int) {}
void FloatCardToOpponent(int, int, bool) {}
void SetFlipInfo(int, int, int) {}
void MoveFloatCard(int, bool, int, int) {}
void HideFloatCard() {}
void ReturnCardsToStock() {}

FloatCardState floatCard;
void FloatCardToDiscard(int) {}
void ReturnFloatCardToPlayer() {}
void SuperSlideInit(int, int, int, bool) {}
void SuperSlidePrepare(int, int, int) {}
void SuperSlideApply(int, bool) {}
void SlideDeckBox(int, int) {}
void GetFloatCorners(int, int, int, int) {}
void SetFloatCorners(bool) {}
void ShowFloatCard(bool) {}
void ShowFloatCard(quint32, int) {}  // not built yet
void SlideStagger(int) {}
void SuperSlideCheckPop() {}  // not built yet
