#pragma once
// Address discovery: this machine's addresses, and the one given to others.
#include "online/addressesstate.h"

// Finds the addresses; every user calls it first.
void GetIPAddresses();
// This computer's name; "Unknown" when it cannot be read.
QString WS_GetLocalHostName();
