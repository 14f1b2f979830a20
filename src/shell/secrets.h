#pragma once
// The forum password (after the second colon of a "PrivateServer" or "DefaultForum" value, and the built-in
// default forum's) masked in every text that is shown,
// copied, mailed or written.
#include <QString>

// Where the password of a forum location (host[/folder][:account:password]) begins: after the second colon;
// -1 when there is none.
int ForumPasswordStart(const QString& location);
// A line of the settings export as it goes into the file: the password part of "PrivateServer" masked.
QString MaskSecrets(const QString& exportLine);
// The text with the password of every stored forum location masked, in every form it can take (as stored, as
// read, as exported; any case), for whatever is shown, copied or written.
QString MaskForumPasswords(const QString& text);
// The settings export (ExportReg) with the forum passwords masked.
QString MaskedRegistryExport();
