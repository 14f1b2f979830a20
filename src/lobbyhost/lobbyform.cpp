/*
 * Runs a helper process that serves one game over a loopback TCP link. RunLobbyhost reads the
 * command line and a token, connects, sends the token as proof and then passes incoming messages
 * to LobbyCode until the link closes or a command ends the program. GameLink keeps the two sides
 * in turn through awaitingGame_: a send sets it, a receive clears it. A send that comes too early
 * therefore reads and handles messages itself, so DispatchCommand can be entered again when a
 * running command sends twice.
 */
#include "lobbyhost/lobbyform.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "lobbyhost/ftpforum.h"

namespace lobby {

bool GameLink::ConnectToGame(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        CloseGameLink();
        return false;
    }
    return true;
}

std::optional<std::string> GameLink::ReceiveFromGame() {
    if (fd_ < 0) return std::nullopt;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kWatchMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return std::nullopt;
        if (ready == 0) continue;
        char buffer[65536];
        // One recv counts as one message, since TCP marks no message borders; taking turns keeps
        // two messages out of the same buffer.
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        awaitingGame_ = false;
        return std::string(buffer, static_cast<size_t>(n));
    }
}

bool GameLink::GameAlive() const {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    // Nothing to read means an idle but open link. A closed end shows up as readable with zero
    // bytes, which the peek below tells apart from waiting data.
    if (::poll(&p, 1, 0) <= 0) return true;
    if (p.revents & (POLLERR | POLLNVAL)) return false;
    char c;
    const ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

void GameLink::SendToGame(const std::string& message) {
    // A handled message can itself send and set the flag again, hence a loop and not a single
    // receive.
    while (awaitingGame_) {
        const auto next = ReceiveFromGame();
        if (!next) {
            // std::exit does not destroy RunLobbyhost's locals, so the link is closed by hand
            // first.
            CloseGameLink();
            std::exit(0);
        }
        if (handler_ && handler_(*next) == Outcome::Ends) {
            CloseGameLink();
            std::exit(0);
        }
    }
    if (fd_ < 0) return;
    size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(fd_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            CloseGameLink();
            std::exit(0);
        }
        sent += static_cast<size_t>(n);
    }
    awaitingGame_ = true;
}

void GameLink::CloseGameLink() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<std::string> ReadToken(int fd, int timeoutMs) {
    std::string token;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        // 128 digits followed by a newline pass; a 129th character fails the whole token.
        if (token.size() == 128) return std::nullopt;
        token += c;
    }
    const bool hex = std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    if (!hex || token.size() < 32) return std::nullopt;
    return token;
}

namespace {
// The FTP server's port: 21, or the one a test or a developer names in TAVOLINE_FORUM_FTP_PORT.
int FtpPort() {
    const char* given = std::getenv("TAVOLINE_FORUM_FTP_PORT");
    if (!given || !*given) return 21;
    const std::string text = given;
    // The length and digit checks keep std::stoi from throwing. 70000 passes both and then falls
    // back to 21 in the range check.
    if (text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 21;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535 ? port : 21;
}
}  // namespace

int RunLobbyhost(int argc, char** argv) {
    // The game's death takes this program with it, also while a transfer runs.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::signal(SIGPIPE, SIG_IGN);
    if (argc != 2) return 0;
    const auto line = ParseCommandLine(argv[1]);
    if (!line) return 0;
    const auto token = ReadToken(STDIN_FILENO, 10000);
    if (!token) return 0;
    GameLink link;
    if (!link.ConnectToGame(line->gamePort)) return 0;
    // Proof for the game that this is the program it started, before it sends the account.
    link.SendToGame("HELO" + *token);
    // The callback holds link by reference, so link is declared before forum and outlives it.
    CurlForum forum(FtpPort(), [&link] {
        if (!link.GameAlive()) std::exit(0);
    });
    LobbyCode code(line->row, link, forum);
    // The first send above needs no handler because awaitingGame_ starts false; later sends may,
    // so it is set before the loop.
    link.SetHandler([&code](const std::string& message) { return code.DispatchCommand(message); });
    for (;;) {
        const auto message = link.ReceiveFromGame();
        if (!message || code.DispatchCommand(*message) == Outcome::Ends) break;
    }
    link.CloseGameLink();
    return 0;
}

}  // namespace lobby
