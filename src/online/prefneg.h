#pragma once
// The online preferences form: the player's online rule word, box by box.

// Shows the form modally: mode 1 agreement (the host's differing choices marked), 2 the player's own word.
void ShowPrefNeg(int mode);
