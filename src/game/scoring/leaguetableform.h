#pragma once
// The League Table form (object name "LeagueTable", caption "League Table"): every player of the documents folder
// ranked by the average points per finished game, with the games won and lost and the points for and against.
// Its controls: the headings box "Heading", the rows box "ScoreBox", the note "Passed" naming the boards that
// could not be read (hidden when there are none) and the one button "Command1" ("Done").

// Shows the form modally over the scoreboards on disk; table input stays blocked until it has been built.
void ShowLeagueTable();
