#pragma once
// The scoreboard viewer (object name "Scoreboard", caption "Rev Orari Scoreboard"): the finished games of the
// session's list with the filters by opponent skill and scoring type and Replicate, or the rounds of the game in
// progress. Its controls carry their design names: TitleBar, Heading, ScoreBox (15 line bands of rows), Scroller,
// GrandTotals, PlayerGrand, OpponentGrand, ScoreSkillFrame with SkillOption_0 .. SkillOption_6, Frame1 with
// Option1_0 .. Option1_3, Command2 ("Help"), Command1 ("Replicate"), OKButton.
#include "game/scoring/scoreviews.h"

// Shows the viewer modally in view svGames or svRounds; returns when it has closed. A Replicate chosen in it
// deals the chosen game again from its seed once the form has closed.
void ShowScoreboard(int view);
