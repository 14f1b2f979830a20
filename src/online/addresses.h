#pragma once
// Address discovery: this machine's addresses, and the one given to others.
#include <QByteArray>
#include <QString>

#include "online/addressesstate.h"

// Finds the addresses; every user calls it first. The public one is looked up at most every three minutes.
void GetIPAddresses();
// The page that tells the caller's public address (the setting "PublicAddressPage"); "" looks up none.
QString PublicAddressPage();
// The public address from the page, or "X".
QString GetPublicIP();
// The page's body (at most 64 KiB, within the time limit); false when it did not come whole.
bool DownloadFile(const QString& page, QByteArray& body);
// This machine is on a network beyond itself.
bool ViaLAN();
// The machine's host name, or "Unknown".
QString WS_GetLocalHostName();
// A dotted address as it stands, else the first IPv4 address the name resolves to; "255.255.255.255" when none.
QString WS_AddrToIP(const QString& name);
