// Lobbyhost: the forum communicator. The game starts it with its game code and port ("TV54000") and the link's
// one-time token on standard input; it has no window, no settings and no messages.
#include "lobbyhost/lobbyform.h"

int main(int argc, char** argv) { return lobby::RunLobbyhost(argc, argv); }
