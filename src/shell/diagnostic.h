#pragma once
// The diagnostic file: a text snapshot for the maker's support (system lines, fonts, the exported settings, then
// the game backup, the scoreboard and the turn snapshots of the round in play).
#include <QString>

#include "shell/secrets.h"  // the masked forms of the settings in the file

// Writes shell.DiagFile; silent writes without asking and without the e-mail form.
void ClickmenuDiag(bool silent);
