// Ending the game link: this player leaving, the peer leaving, and the tear-down both end in. A drop that comes
// while an action runs (the table's input is held) waits for the action's end, which hurries meanwhile.
#include "online/link.h"

#include "game/gamestate.h"
#include "game/moves/tableinputstate.h"
#include "game/scoring/playersstate.h"
#include "media/sound.h"
#include "online/commform.h"
#include "online/forum.h"
#include "online/linkpacket.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "online/wirecodes.h"
#include "platform/errors.h"
#include "prefs/optionsstate.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "table/statusbar.h"

namespace {
const QString kOffline = kProgramTitle + QStringLiteral(" - Offline");

void Tell(const QString& first, const QString& second, const QString& title) {
    ShowMessage(first + kCrLf + kCrLf + second, 2, QStringLiteral("OK"), {}, {}, {}, 1, title);
}

// The action that runs finishes quickly: no animation, no pauses, a quick deal. The restore of the parked
// options gives the player's own values back; a link that parked nothing keeps them here.
void Hurry() {
    OnlineLinkState& l = onlineLink;
    if (!l.HurryKept) {
        l.HurryKept = true;
        l.KeptQuickDisplay = prefs.QuickDisplay;
        l.KeptNoAnimation = prefs.NoAnimation;
        l.KeptQuickDeal = prefs.QuickDeal;
    }
    prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = true;
}

// The table, the status bar and the pointer after the link went.
void RedrawOffline() {
    if (linkHooks.checkOnlineButtons) linkHooks.checkOnlineButtons();
    SetButtonPositions();
    RedrawStatusBar(true);
    SetPlayStatus(game.PlayStatus);
    pointers.PointerBusy = true;
    SetMousePointer(ptNormal);
}

// The game a "WG" names by the third character of its packet magic.
QString OtherGamePhrase(const QString& magic) {
    struct Row {
        char mark;
        const char* title;
    };
    static const Row rows[] = {{'1', "Cribbage"}, {'3', "Canasta"}, {'4', "Bridge"},   {'5', "Hearts"},
                               {'6', "Spades"},   {'7', "Euchre"},  {'8', "Pinochle"}};
    if (magic.size() >= 3)
        for (const Row& row : rows)
            if (magic[2] == QLatin1Char(row.mark)) return QStringLiteral("waiting for a ") + QLatin1String(row.title);
    return QStringLiteral("not waiting for a ") + kProgramTitle;
}

// Tells the player how the peer left: "WG" with its packet magic, "DE", or any other (the notice of a peer
// that is gone, once a link).
void TellPeerDrop(const QString& code, const QString& magic) {
    OnlineLinkState& l = onlineLink;
    if (code == wcWrongGame) {
        SpeakOut(0, QStringLiteral("Wrong game."));
        Tell(QStringLiteral("The host is ") + OtherGamePhrase(magic) + QStringLiteral(" player."),
             QStringLiteral("You are not online."), kProgramTitle + QStringLiteral(" - Game Mismatch"));
    } else if (code == wcHostDeclines) {
        SpeakOut(0, QStringLiteral("Your opponent has declined."));
        Tell(QStringLiteral("The host party has declined."), QStringLiteral("You are not online."), kOffline);
    } else if (!l.DropNoticeShown) {
        SpeakOut(0, QStringLiteral("Your opponent has disconnected."));
        Tell(QStringLiteral("Your opponent has disconnected."), QStringLiteral("You are no longer online."), kOffline);
        l.DropNoticeShown = true;
    }
}

// Marks a tear-down in progress: a wait inside one (the forum's, a box's) completes no drop again.
struct TearDown {
    TearDown() { ++onlineLink.TearDownDepth; }
    ~TearDown() { --onlineLink.TearDownDepth; }
};
}  // namespace

bool LinkTearingDown() { return onlineLink.TearDownDepth > 0; }

bool LinkDropHeld() {
    const OnlineLinkState& l = onlineLink;
    return l.DropPending != 0 || (l.LinkCloseState == 2 && l.LinkDropped);
}

bool OnlinePlayGoesOn() { return onlineLink.OnlineGame && !onlineLink.LinkDropped && onlineLink.DropPending == 0; }

void CompleteHeldDrop() {
    Guard("Commcode:CompleteHeldDrop", [] {
        OnlineLinkState& l = onlineLink;
        if (GameActionRunning() || LinkTearingDown()) return;
        if (l.DropPending == 1)
            CompleteOwnDrop(l.DropMessagePending);
        else if (l.LinkCloseState == 2 && message.MessageShowing)
            return;  // the open box completes it as it closes
        else if (l.LinkCloseState == 2 && l.LinkDropped)
            CompleteBoxDrop();  // the box closed while the action ran: told now
        else if (l.DropPending != 0)
            IPLinkDisconnect(false);
    });
}

void IPLinkPrepareDrop(bool showNotice) {
    Guard("Commcode:IPLinkPrepareDrop", [&] {
        OnlineLinkState& l = onlineLink;
        if (GameSocket().State() != sckConnected) tableInput.MouseInhibited = false;
        SpeakOut(0, QStringLiteral("Disconnecting"));
        // Deferred while an action runs: the table's (not the opponent's turn, whose wait the drop ends at
        // once) or any game action still on the stack, the opponent's turn included.
        if ((tableInput.MouseInhibited && game.PlayStatus != psOpponentsTurn) || GameActionRunning()) {
            Hurry();
            l.DropPending = 1;
            l.DropMessagePending = showNotice;
            return;
        }
        CompleteOwnDrop(showNotice);
        CloseCommForm();
    }, showNotice);
}

void CompleteOwnDrop(bool showNotice) {
    Guard("Commcode:CompleteOwnDrop", [&] {
        OnlineLinkState& l = onlineLink;
        if (l.OnlineGame && !l.LinkDropped) {
            // Leaving waits on no receipt: a peer that stopped answering would hold the player a minute more.
            l.AwaitingReceipt = l.AwaitingConfirm = false;
            // The peer may close as soon as it has the word, while the send still serves events: that close is
            // this drop's own, not the peer leaving.
            l.LinkCloseState = 1;
            TearDown sending;
            IPSend(wcExit, QStringLiteral("OK"));
        }
        l.LinkDropped = true;
        l.DropPending = 0;
        IPLinkDisconnect(showNotice);
    }, showNotice);
}

void IPLinkDroppedByThem(const QString& code) {
    Guard("Commcode:IPLinkDroppedByThem", [&] {
        OnlineLinkState& l = onlineLink;
        // Told once: a second word of the same drop (its "EX" and then the socket's close) changes nothing.
        if (l.LinkDropped && (l.DropPending == 2 || LinkTearingDown())) return;
        // Nor one that comes after the link was torn down (a packet that was being handled when it went); a
        // connection the peer closed right after its word is still this link.
        if (!l.LinkDropped && !l.OnlineGame && !l.Hosting && l.OnlineSide <= 0) return;
        const QString data = l.ReceivedData;
        l.LinkDropped = true;
        l.AwaitingReply = false;
        pointers.PointerBusy = true;
        SetMousePointer(ptNormal);
        if (message.MessageShowing) {
            // No second box: the one that is open completes the drop as it closes, and tells the player then.
            l.BoxDropCode = code == wcWrongGame ? code + data : code;
            l.DropPending = 2;
            l.LinkCloseState = 2;
            if (tableInput.MouseInhibited || GameActionRunning()) Hurry();
            return;
        }
        TellPeerDrop(code, data);
        if (!l.LinkDropped) return;  // the box's wait completed the drop already
        if (tableInput.MouseInhibited || GameActionRunning()) {
            Hurry();
            l.DropPending = 2;
        } else {
            IPLinkDisconnect(false);
        }
    }, code);
}

void CompleteBoxDrop() {
    Guard("Commcode:CompleteBoxDrop", [] {
        OnlineLinkState& l = onlineLink;
        const QString code = std::exchange(l.BoxDropCode, QString());
        IPLinkDisconnect(false);
        l.LinkDropped = false;
        l.LinkCloseState = -998;
        if (code.startsWith(wcWrongGame))
            TellPeerDrop(wcWrongGame, code.mid(wcWrongGame.size()));
        else
            TellPeerDrop(code, {});
    });
}

void IPLinkDisconnect(bool showNotice) {
    Guard("Commcode:IPLinkDisconnect", [&] {
        TearDown tearDown;
        OnlineLinkState& l = onlineLink;
        ++l.disconnects;
        const bool wasOnline = l.OnlineGame;
        CloseCommForm();
        IPClose();
        GoDoEvents();
        if (!forum.OwnHostFile.isEmpty() && (forum.ForumSessionOpen || !IsFtpEndpoint(forum.ForumEndpoint))) {
            FTPRemoveHost(forum.OwnHostFile);
            GoDoEvents();
        }
        GoDoEvents();
        l.OnlineSide = -998;
        l.HandshakeDone = false;
        bool restored = false;
        if (players.PlayerName != kShutdownMarker) {
            if (wasOnline) {
                l.OnlineGame = false;
                OfflineGameState(3, selAlternative);
                restored = true;
                RedrawOffline();
            } else if (l.Hosting) {
                l.HostWaitingTimerEnabled = false;
                l.Hosting = false;
                RedrawOffline();
            }
        }
        FTPClose();
        IPReset();
        l.Hosting = false;
        l.HostWaitingTimerEnabled = false;
        // A drop hurried an action of a link that parked nothing: the player's own three options come back.
        if (l.HurryKept) {
            if (!restored) {
                prefs.QuickDisplay = l.KeptQuickDisplay;
                prefs.NoAnimation = l.KeptNoAnimation;
                prefs.QuickDeal = l.KeptQuickDeal;
            }
            l.HurryKept = false;
        }
        if (showNotice && !restored)
            ShowMessage(QStringLiteral("You are no longer online."), 2, QStringLiteral("OK"), {}, {}, {}, 1, kOffline);
    }, showNotice);
}

void CompleteInputProcessing() {
    Guard("Commcode:CompleteInputProcessing", [] { onlineLink.InputProcessing = false; });
}
