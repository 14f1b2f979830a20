#pragma once
#include <QString>

#include <functional>
// Online play: what the rest of the game calls of it.

// Speaks "Disconnecting" and drops the game link (or defers the drop while input is busy).
void IPLinkPrepareDrop(bool flag);

// The Online menu's commands.
void ClickOnlinePrefs();
void ClickOnlineDirectConnect();
void ClickOnlineDirectGuest();
void ClickOnlineFind();
void ClickOnlineStatus();

// The guest's side of the host's first deal ("DF" with the seed): the confirmation, "AK" "DEAL", the deal.
void IPFirstDealOffered(const QString& data);
// Both sides' first online deal: parks the offline game, puts the agreed rules in force, starts the session
// afresh and deals round 1 from the shared seed (the host draws it and sends "DF"). It runs once the packet
// being handled is done, from the event loop, so that the game it starts receives the peer's packets.
void DoFirstOnlineDeal();
// The offline game around an online session: mode 1 parks it (selector 800 lets the rules be reset to
// standard), any other mode puts it back as it was.
void OfflineGameState(int mode, int selector);

// What online play reaches in the rules, installed by the rules (InstallOnlineRules) at the program's start:
// the offline game parked or put back, the session started afresh, the shuffle, and round 1 dealt from the
// deck the shuffle made.
struct OnlineRules {
    std::function<void(int mode, int selector)> offlineGameState;
    std::function<void()> startSession;
    std::function<void()> shuffle;
    std::function<void()> dealFirstRound;
};
extern OnlineRules onlineRules;
// The chat: a line into the history (1 sent, 2 received) and the history into the online window.
void ChatUpdate(int direction, const QString& text);
void ChatShow();
// The longest chat line: what the line to send takes, and where a peer's longer line is cut.
inline constexpr int kMaxChatText = 200;
// A chat line that holds the packet marker "~K2" goes whole: a soft hyphen after each "~K" that a "2" (or a soft
// hyphen) follows, taken out again on arrival. A copy without the escape shows the line with an invisible soft
// hyphen in the marker.
inline constexpr QChar kChatEscape{0x00AD};
QString ChatEscaped(const QString& line);
QString ChatUnescaped(const QString& data);
// Sends a line typed in the chat window and records it (marked unsent when it could not go out); false when it
// did not go out. An empty line does nothing.
bool ChatSendLine(const QString& text);
// A line from the peer: into the history, and into the chat window, which opens for it when it is closed.
void ChatReceived(const QString& text);
// The Online menu's status box: its title and text.
QString OnlineStatusTitle();
QString OnlineStatusText();
