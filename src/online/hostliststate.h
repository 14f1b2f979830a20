#pragma once
// The state of the forum host list (hostlist.h).
#include <QString>

#include <array>

struct HostListState {
    static constexpr int kMostHosts = 100;
    // Row 0 is never a host.
    std::array<QString, kMostHosts + 1> HostFiles;
    std::array<QString, kMostHosts + 1> HostNames;
    std::array<QString, kMostHosts + 1> HostAddresses;
    std::array<int, kMostHosts + 1> HostPorts{};  // each host's own port, decoded from its name
    std::array<int, kMostHosts + 1> HostStates{};  // 1 selectable, -2 this player's own announcement
    int HostCount = 0;     // -1 while a listing is under way
    int SelectedHost = 0;  // 0 none
    int FirstRowY = 0;     // where the first host's line begins in the log box (below the instruction lines)
};
extern HostListState hostList;
