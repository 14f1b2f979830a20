#include "lobbyhost/lobbycode.h"

#include "online/forumnames.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace lobby {

namespace {
constexpr GameCodeRow kGameCodes[] = {
    {"TV", ".tvh", ".tvp"},  // Rev Orari
    {"CR", ".crh", ".crp"}, {"HT", ".hth", ".htp"}, {"SP", ".sph", ".spp"}, {"BR", ".brh", ".brp"},
    {"CB", ".cbh", ".cbp"}, {"PN", ".pnh", ".pnp"}, {"EU", ".euh", ".eup"},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::optional<GameCodeRow> FindGameCode(const std::string& code) {
    for (const auto& row : kGameCodes) {
        if (code == row.code) return row;
    }
    return std::nullopt;
}

std::optional<CommandLine> ParseCommandLine(const std::string& text) {
    if (text.size() < 3) return std::nullopt;
    const auto row = FindGameCode(text.substr(0, 2));
    if (!row) return std::nullopt;
    const std::string port = text.substr(2);
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return std::nullopt;
    const int value = std::stoi(port);
    if (value < 1 || value > 65535) return std::nullopt;
    return CommandLine{*row, value};
}

ForumAccount SplitAccount(const std::string& text) {
    ForumAccount a;
    std::string location = text;
    std::string account;
    if (const auto colon = text.find(':'); colon != std::string::npos) {
        location = text.substr(0, colon);
        account = text.substr(colon + 1);
    }
    if (const auto slash = location.find('/'); slash != std::string::npos) {
        a.host = location.substr(0, slash);
        a.folder = location.substr(slash + 1);
    } else {
        a.host = location;
    }
    if (const auto colon = account.find(':'); colon != std::string::npos) {
        a.user = account.substr(0, colon);
        a.password = account.substr(colon + 1);
    }
    return a;
}

bool IsForumHost(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '-'; });
}

bool IsAnnouncementName(const std::string& name, const std::string& extension) {
    return forumnames::IsAnnouncementName(name, extension);
}

std::string TwinName(const std::string& name, const std::string& reservedExtension) {
    return name.substr(0, name.size() < 4 ? 0 : name.size() - 4) + reservedExtension;
}

Outcome LobbyCode::DispatchCommand(const std::string& arrived) {
    // An "ACK" that answers nothing is followed by the game's next command without a reply between, so the two
    // may arrive as one text: the command after it still counts.
    std::string message = arrived;
    while (message.rfind("ACK", 0) == 0) message.erase(0, 3);
    const std::string command = message.substr(0, 4);
    const std::string argument = message.size() > 4 ? message.substr(4) : std::string();
    if (command == "SHUT") return CloseForum();
    if (command == "OPEN") return OpenForum(argument);
    // The game sends nothing else before the session is open.
    if (!sessionOpen_) return Outcome::Goes;
    if (command == "CONN") return EnterForumDir();
    if (command == "LIST") return ListHosts();
    if (command == "ADDH") return AddHost(argument);
    if (command == "RESV") return ReserveHost(argument);
    if (command == "REIN") return ReinstateHost(argument);
    if (command == "REMH") return RemoveHost(argument);
    return Outcome::Goes;  // "ACK" and anything unknown
}

Outcome LobbyCode::OpenForum(const std::string& text) {
    if (sessionOpen_) return Outcome::Goes;
    const ForumAccount account = SplitAccount(text);
    game_.SendToGame("ICON");
    game_.SendToGame("SERV");
    if (!IsForumHost(account.host) || !forum_.Open(account)) {
        // A server without TLS would have had the password in the clear: it heard none, and the game says why.
        game_.SendToGame(forum_.TlsRefused() ? "NOTLS" : "FTPFAIL");
        return Outcome::Ends;
    }
    sessionOpen_ = true;
    game_.SendToGame("ACCS");
    return Outcome::Goes;
}

Outcome LobbyCode::EnterForumDir() {
    game_.SendToGame("SCAN");
    // A folder that cannot be entered is not reported: the listing then covers the login folder.
    forum_.EnterFolder();
    game_.SendToGame("RETR");
    return Outcome::Goes;
}

Outcome LobbyCode::ListHosts() {
    std::vector<std::string> listed;
    // A listing that failed (a data connection that could not be made or broke, a refusal) is a failure of the
    // forum, never an empty forum.
    if (!forum_.List(listed)) {
        game_.SendToGame("FTPFAIL");
        return Outcome::Ends;
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& name : listed) {
        if (names.size() == kMostListed) break;
        if (IsAnnouncementName(name, row_.hostExtension) && seen.insert(name).second) names.push_back(name);
    }
    for (const auto& name : names) game_.SendToGame(name);
    game_.SendToGame("<end filelist>");
    return Outcome::Goes;
}

Outcome LobbyCode::Answer(bool done) {
    if (!done && forum_.Broken()) {
        game_.SendToGame("FTPFAIL");
        return Outcome::Ends;
    }
    game_.SendToGame(done ? "DONE" : "FAIL");
    return Outcome::Goes;
}

Outcome LobbyCode::AddHost(const std::string& name) {
    if (!IsAnnouncementName(name, row_.hostExtension)) return Answer(false);
    // The file holds one line: the quoted text "FN=" and its own name.
    return Answer(forum_.Put(name, "\"FN=" + name + "\"\r\n"));
}

Outcome LobbyCode::ReserveHost(const std::string& name) {
    if (!IsAnnouncementName(name, row_.hostExtension)) return Answer(false);
    return Answer(forum_.Rename(name, TwinName(name, row_.reservedExtension)));
}

Outcome LobbyCode::ReinstateHost(const std::string& name) {
    if (!IsAnnouncementName(name, row_.hostExtension)) return Answer(false);
    return Answer(forum_.Rename(TwinName(name, row_.reservedExtension), name));
}

Outcome LobbyCode::RemoveHost(const std::string& name) {
    if (!IsAnnouncementName(name, row_.hostExtension) && !IsAnnouncementName(name, row_.reservedExtension))
        return Answer(false);
    forum_.Remove(name);  // its outcome is not reported
    if (forum_.Broken()) return Answer(false);
    return Answer(forum_.Remove(TwinName(name, row_.reservedExtension)));
}

Outcome LobbyCode::CloseForum() {
    forum_.Close();
    sessionOpen_ = false;
    game_.SendToGame("ACK");
    return Outcome::Ends;
}

}  // namespace lobby
