#pragma once
// The online settings of the player's section, and the forum password's keeping.
#include "online/onlinesettingsstate.h"

// Fills the settings from the player's section (and the password from its keeper).
void OnlineOptionsRead();
// Writes them into the player's section; the password goes to its keeper, never into the forum location.
void OnlineOptionsSave();

// The forum location without its password, as the store and the Online page's box hold it.
QString ForumLocationWithoutPassword(const QString& location);
// The password of a forum location, or "".
QString ForumLocationPassword(const QString& location);
// A location and a password put together: the password goes after the account, if the location names one.
QString ForumLocationWithPassword(const QString& location, const QString& password);
