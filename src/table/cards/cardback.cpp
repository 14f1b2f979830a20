#include "table/cards/cardback.h"

CardBackState cardBack;
