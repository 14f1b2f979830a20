#pragma once
// The end of a session.

// Ends the session: 803 asks and saves as the Exit command does, 999 neither asks nor saves.
void EndSession(int selector);
