#pragma once
// The forum commands of Lobbyhost: what each command of the game does on the FTP forum and which replies it sends.
#include <optional>
#include <string>
#include <vector>

namespace lobby {

// A row of the game-code table: the two-letter code on the command line and its announcement extensions.
struct GameCodeRow {
    const char* code;
    const char* hostExtension;      // a waiting host, ".tvh" for this game
    const char* reservedExtension;  // a reserved host, ".tvp"
};
std::optional<GameCodeRow> FindGameCode(const std::string& code);

// The command line: the game code directly followed by the game's port, nothing else ("TV54000").
struct CommandLine {
    GameCodeRow row;
    int gamePort = 0;
};
std::optional<CommandLine> ParseCommandLine(const std::string& text);

// The OPEN argument split: location and account at the first ":", host and folder at the location's first "/",
// account name and password at the account part's first ":" (the password may hold ":").
struct ForumAccount {
    std::string host;
    std::string folder;
    std::string user;
    std::string password;
};
ForumAccount SplitAccount(const std::string& text);

// A host name or address that may go into an FTP address: letters, digits, "." and "-".
bool IsForumHost(const std::string& host);

// An announcement file name by the game's own rule (online/forumnames.h), so that every name listed is one the
// game shows. Nothing else is sent to the server or back to the game.
bool IsAnnouncementName(const std::string& name, const std::string& extension);
// The reserved twin: the name with its extension replaced.
std::string TwinName(const std::string& name, const std::string& reservedExtension);

// What the commands need of the link to the game and of the FTP server; Lobbyhost gives the real ones.
class GameSide {
public:
    virtual ~GameSide() = default;
    // Sends one message once the game has sent something since the previous one.
    virtual void SendToGame(const std::string& message) = 0;
};

class Forum {
public:
    virtual ~Forum() = default;
    virtual bool Open(const ForumAccount& account) = 0;      // log in; false: unreachable or refused
    virtual bool EnterFolder() = 0;                          // false: the forum folder cannot be entered
    virtual bool List(std::vector<std::string>& names) = 0;  // the names of the current folder; false: failed
    virtual bool Put(const std::string& name, const std::string& content) = 0;
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& name) = 0;
    virtual void Close() = 0;
    // The last failure was not the server's refusal but a broken connection or transfer.
    virtual bool Broken() const = 0;
    // The last Open failed because the server offers no TLS: nothing of the account was sent.
    virtual bool TlsRefused() const { return false; }
};

// How a command ended.
enum class Outcome { Goes, Ends };

// The command procedures, one forum session of one game.
class LobbyCode {
public:
    LobbyCode(const GameCodeRow& row, GameSide& game, Forum& forum) : row_(row), game_(game), forum_(forum) {}
    // One message of the game: a four-letter command with its argument; anything else is ignored.
    Outcome DispatchCommand(const std::string& arrived);

    // At most this many names go to the game in a listing (the game's host list holds 100).
    static constexpr size_t kMostListed = 100;

private:
    Outcome OpenForum(const std::string& account);
    Outcome EnterForumDir();
    Outcome ListHosts();
    Outcome AddHost(const std::string& name);
    Outcome ReserveHost(const std::string& name);
    Outcome ReinstateHost(const std::string& name);
    Outcome RemoveHost(const std::string& name);
    Outcome CloseForum();
    Outcome Answer(bool done);

    GameCodeRow row_;
    GameSide& game_;
    Forum& forum_;
    bool sessionOpen_ = false;
};

}  // namespace lobby
