#pragma once
// The tip box over the status bar and the preparation of the table's popup menu.

// Moves the tip box off the window and hides it.
void HidePicTip();
// Prepares the popup before it opens: with -1 no Discard item, with a card code "Discard " and the card's name;
// "Undo" only while an undo step exists.
void PreparemenuPopup(int card);
// Clears the scoresheet of the game in play.
void ClearScoresheet();
