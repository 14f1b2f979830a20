#pragma once
// Automatic pointer moves and the busy pointer of the table input.

// Shows the busy pointer and inhibits table input (true), or restores both (false).
void MouseInhibit(bool on);
// With AutoMouse on, moves the pointer to the stock, the hand or the free table.
void AutoMouseToDeck();
// With AutoMouse on, moves the pointer onto the discard-pile card at that position.
void AutoMouseToDiscard(int pilePosition);
void AutoMouseToPlayer();
void AutoMouseToTable();
// Moves the pointer onto the status bar's start button.
void AutoMouseToStart();
// Places the pointer after a dialog.
void CheckMousePosition();
// Repaints the table's boxes after the floating card moved.
void AfterDragRefresh();
