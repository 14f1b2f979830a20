#pragma once
// The diagnostic file: a text snapshot for the maker's support (system lines, fonts, the exported settings, then
// the game backup, the scoreboard and the turn snapshots of the round in play).
#include <QString>

// Writes shell.DiagFile; silent writes without asking and without the e-mail form.
void ClickmenuDiag(bool silent);
// A line of the settings export as it goes into the file: the password part of "PrivateServer" masked.
QString MaskSecrets(const QString& exportLine);
// The text with the password of every stored forum location masked, in every form it can take (as stored, as
// read, as exported; any case), for whatever is shown, copied or written.
QString MaskForumPasswords(const QString& text);
// The settings export (ExportReg) with the forum passwords masked.
QString MaskedRegistryExport();
