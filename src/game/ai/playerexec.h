#pragma once
// Carries out the hint's plan for the player through the same table requests the mouse makes, so rule checks,
// animation, undo, online transmission and the hand-over of the turn happen as for a move of the player.

void ExecutePlayerSequence();
