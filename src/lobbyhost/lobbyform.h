#pragma once
// Lobbyhost's end of the local link: a TCP connection to the game on the loopback address, one message per send,
// each side sending only after the other has sent something since its own last message.
#include <functional>
#include <optional>
#include <string>

#include "lobbyhost/lobbycode.h"

namespace lobby {

class GameLink : public GameSide {
public:
    ~GameLink() override { CloseGameLink(); }
    // Connects to 127.0.0.1 on the game's port; false when nothing answers there.
    bool ConnectToGame(int port);
    // Waits (serving what the game sends meanwhile through the handler) until the game has sent something since
    // the previous message, then sends. Nothing is sent on a closed link.
    void SendToGame(const std::string& message) override;
    // The next message of the game; none when the game's end is closed or broken. Clears the wait for the game.
    std::optional<std::string> ReceiveFromGame();
    // The game's end is still there (checked without waiting and without taking what it sent).
    bool GameAlive() const;
    void CloseGameLink();
    // Runs a message that arrives while a send waits; returns Ends when the program must end.
    void SetHandler(std::function<Outcome(const std::string&)> handler) { handler_ = std::move(handler); }

    // The link watch: a closed game end is noticed within this many milliseconds.
    static constexpr int kWatchMs = 200;

private:
    int fd_ = -1;
    bool awaitingGame_ = false;
    std::function<Outcome(const std::string&)> handler_;
};

// The one-time token the game gives on standard input, read within the time limit: 32 to 128 hexadecimal digits.
std::optional<std::string> ReadToken(int fd, int timeoutMs);

// The whole program: the command line's argument (argc 2), the token on standard input. Returns the exit code.
int RunLobbyhost(int argc, char** argv);

}  // namespace lobby
