#include "game/ai/autoplay.h"

AutoPlayState autoPlay;
