#pragma once
// Whole offline rounds played by the computer on both sides without a window (animation off): the rules' own
// pace, for the drawing benchmarks to set the window's pace beside.
#include <ctime>

#include "game/ai/autoplay.h"
#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "game/cardctrl.h"
#include "game/endround.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/scoring/scoring.h"
#include "game/undo.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/random.h"

// A fresh headless session at the skill, dealt from the seed.
inline void Headless(int skill, double seed) {
    KillTempFile();
    game = {};
    prefs = {};
    moves = {};
    autoPlay = {};
    oppnent = {};
    hints = {};
    playerSide = {};
    undo = {};
    scoring = {};
    endround = {};
    prefs.NoAnimation = true;
    prefs.QuickDeal = true;
    prefs.QuietDeal = true;
    prefs.QuickDisplayActive = true;
    prefs.OpponentSkill = skill;
    autoPlay.NoWaitMode = true;
    autoPlay.AutoPlayActive = true;
    autoPlay.AutoSessionActive = true;
    autoPlay.FastAutoDisplay = true;
    autoPlay.QuietAutoDisplay = true;
    game.StockSize = 52;
    game.GameNo = 1;
    game.RoundNo = 1;
    game.DealSeed = seed;
    SetSeedClock([seed] { return seed / 7.0; });
}

// The player's turns of the round in play until it has been scored (redeals included); the next round is
// then dealt.
inline void PlayRound(int skill) {
    const int round = game.RoundNo, gameNo = game.GameNo;
    for (int hint = 0; hint < 2000; ++hint) {
        if (game.RoundNo != round || game.GameNo != gameNo) return;
        if (game.PlayStatus != 2 && game.PlayStatus != 3) return;
        game.DecisionSkill = skill;
        DoHint();
    }
}

// Headless rounds one after another at a skill, a fresh session every 20 rounds (the finished-games list starts
// empty again, as it does for a new player; read whole at every deal, it would otherwise grow through the run).
struct HeadlessRounds {
    int skill;
    double seed = 100.0;
    int played = 0;
    int deals = 0;  // made in the rounds played (a redeal counts as one more)

    explicit HeadlessRounds(int level) : skill(level) {
        Headless(skill, seed);
        NewDeal();
    }
    ~HeadlessRounds() { SetSeedClock({}); }
    void PlayOne() {
        if (played % 20 == 19) {
            seed += 1.0;
            Headless(skill, seed);
            NewDeal();
        }
        const int before = game.DealsMade;
        PlayRound(skill);
        deals += game.DealsMade - before;
        ++played;
    }
};

// The processor time of the whole process (every thread), in seconds.
inline double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
