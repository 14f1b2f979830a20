#include "online/online.h"

#include <QDialog>
#include <QTimer>

#include "game/gamestate.h"
#include "online/commform.h"
#include "online/link.h"
#include "online/linkpacket.h"
#include "online/linkstate.h"
#include "online/wirecodes.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "shell/general.h"
#include "shell/messagestate.h"
#include "shell/pointers.h"
#include "table/layout.h"

namespace {
constexpr int kChatLines = 12;
// How often a put-off opening looks again whether the link and the table are free.
constexpr int kChatRetryMs = 50;
// scratch: a look is due
bool retryArmed = false;

// Opening now would hold up a move on its way, a packet being handled or an open box.
bool ChatMustWait() {
    const OnlineLinkState& l = onlineLink;
    return l.Transmitting || l.Receiving || l.DispatchDepth > 0 || message.MessageShowing;
}

// A put-off opening: besides the link's own points (the end of a send, the waits' poll, a new deal) it looks again
// every little while, so a window asked for while a move was replayed opens once the table is free, not only with
// this player's next move.
void RetryChatLater() {
    if (retryArmed) return;
    retryArmed = true;
    QTimer::singleShot(kChatRetryMs, [] {
        retryArmed = false;
        if (!onlineLink.ChatPending) return;
        if (ChatMustWait() && onlineLink.OnlineGame && onlineLink.DropPending == 0)
            RetryChatLater();
        else
            ClickOnlineChat();
    });
}

// Why a line marked unsent did not go: what the link refuses in it, or nothing when the link itself was gone.
QString UnsentNote(const QString& line) {
    const QString why = UnsendableData(wcChat, ChatEscaped(line));
    if (why == QLatin1String("holds a control character")) return QStringLiteral("  (not sent: it holds a control character)");
    if (why == QLatin1String("holds a character the link cannot carry"))
        return QStringLiteral("  (not sent: the link cannot carry one of its characters)");
    return QStringLiteral("  (not sent)");
}

const QColor kReceivedInk(128, 0, 128);
const QColor kSentInk(0, 0, 255);

bool ChatWindowShown() {
    const CommForm* f = CommFormWindow();
    return f && f->isVisible() && commForm.CommFormMode == 3;
}

// The history from line `first` on; false when it did not fit the box's height.
bool DrawHistory(PictureBox& box, int first, QStringList& shown) {
    const OnlineLinkState& l = onlineLink;
    box.Cls();
    shown.clear();
    const double column = box.TextWidth(QStringLiteral("Guest: "));
    for (int i = first; i <= l.ChatCount; ++i) {
        const bool received = l.ChatDirection[i] == 2;
        box.ForeColor = received ? kReceivedInk : kSentInk;
        const QString label = received ? (l.OnlineSide == 2 ? QStringLiteral("Host: ") : QStringLiteral("Guest: "))
                                       : QStringLiteral("Sent: ");
        box.Print(label, false);
        box.CurrentX = column;
        QString text = QLatin1Char('"') + l.ChatText[i] + QLatin1Char('"');
        if (l.ChatUnsent[i]) text += UnsentNote(l.ChatText[i]);
        PrintWrapped(&box, text);
        shown << label + text;
    }
    return box.CurrentY <= box.ScaleHeight();
}
}  // namespace

QString ChatEscaped(const QString& line) {
    QString out;
    out.reserve(line.size() + 2);
    for (qsizetype i = 0; i < line.size(); ++i) {
        out += line[i];
        if (i >= 1 && line[i] == QLatin1Char('K') && line[i - 1] == QLatin1Char('~') && i + 1 < line.size() &&
            (line[i + 1] == QLatin1Char('2') || line[i + 1] == kChatEscape))
            out += kChatEscape;
    }
    return out;
}

QString ChatUnescaped(const QString& data) {
    QString out;
    out.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i >= 2 && data[i] == kChatEscape && data[i - 1] == QLatin1Char('K') && data[i - 2] == QLatin1Char('~'))
            continue;
        out += data[i];
    }
    return out;
}

void ChatUpdate(int direction, const QString& text) {
    Guard(
        "Commcode:ChatUpdate",
        [&] {
            OnlineLinkState& l = onlineLink;
            ++l.ChatCount;
            if (l.ChatCount > kChatLines) {
                for (int i = 2; i <= kChatLines; ++i) {
                    l.ChatText[i - 1] = l.ChatText[i];
                    l.ChatDirection[i - 1] = l.ChatDirection[i];
                    l.ChatUnsent[i - 1] = l.ChatUnsent[i];
                }
                --l.ChatCount;
            }
            l.ChatText[l.ChatCount] = text.left(kMaxChatText);
            l.ChatDirection[l.ChatCount] = direction;
            l.ChatUnsent[l.ChatCount] = false;
            ++l.ChatLinesAdded;
        },
        direction, text);
}

void ChatShow() {
    Guard("Commcode:ChatShow", [] {
        PictureBox* box = LogBox();
        if (!box) return;
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        // Long lines go on at blanks below; when the history is taller than the box the newest lines are shown.
        QStringList shown;
        for (int first = 1; !DrawHistory(*box, first, shown) && first < onlineLink.ChatCount;) ++first;
        commForm.LogLines = shown;
        box->Refresh();
        GoDoEvents();
    });
}

bool ChatSendLine(const QString& text) {
    return GuardOr("Commcode:ChatSendLine", false, [&] {
        if (text.isEmpty()) return false;
        const QString line = text.left(kMaxChatText);
        // Recorded before it goes, so that an answer that comes during the send stands below it.
        ChatUpdate(1, line);
        const int added = onlineLink.ChatLinesAdded;
        const int drops = onlineLink.disconnects;
        // A link that ended during the send (the peer gone before its receipt came) took the line with it.
        const bool sent =
            IPSend(wcChat, ChatEscaped(line)) && onlineLink.disconnects == drops && !onlineLink.LinkDropped;
        const int at = onlineLink.ChatCount - (onlineLink.ChatLinesAdded - added);
        if (at >= 1 && onlineLink.disconnects == drops) onlineLink.ChatUnsent[at] = !sent;
        ChatShow();
        return sent;
    });
}

void ChatReceived(const QString& text) {
    Guard("Commcode:ChatReceived", [&] {
        ChatUpdate(2, ChatUnescaped(text));
        if (ChatWindowShown())
            ChatShow();
        else
            ClickOnlineChat();
    });
}

void ClickOnlineChat() {
    Guard("Commcode:ClickOnlineChat", [] {
        OnlineLinkState& l = onlineLink;
        if (l.DropPending != 0 || !l.OnlineGame || l.LinkDropped) {
            l.ChatPending = false;
            SetPlayStatus(game.PlayStatus);
            SetMousePointer(ptNormal);
            ClearMustWait();
            return;
        }
        if (l.Transmitting || l.Receiving) {
            l.ChatPending = true;
            RetryChatLater();
            return;
        }
        if (ChatWindowShown()) {
            l.ChatPending = false;
            ChatShow();
            return;
        }
        // Inside the handling of a received packet (or of a box) the window would hold up every later arrival: it
        // opens once that handling is over.
        if (l.DispatchDepth > 0 || message.MessageShowing) {
            l.ChatPending = true;
            RetryChatLater();
            return;
        }
        l.ChatPending = false;
        if (MainWindowState() == 1) RaiseMain();
        CommFormSetup(3);
        ChatShow();
        ShowCommForm();
    });
}
