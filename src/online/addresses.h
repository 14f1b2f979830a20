#pragma once
// Address discovery: this machine's addresses, and the one given to others.
#include "online/addressesstate.h"

// Finds the addresses; every user calls it first.
void GetIPAddresses();
