// The other player's copy of the game link, in a process of its own: connects as the guest to the link
// listening on 127.0.0.1 at the port given, at level 4, and sends every move it receives straight back, until
// it receives the move "END" or the link ends. The move "LEAVE" makes it leave the game as a player does. Every
// chat line it receives goes back as "Echo: " and the line; its windows close as they open. At its end it writes
// the title of every box it showed, one a line ("told: TITLE"), to its standard output.
//   linkpeer PORT [--devmode] [--fast-clock]
// --devmode drops every fifteenth arrival as the developer mode does; --fast-clock runs the waits on a clock
// that moves a millisecond with every reading (at most ten times the real one), so resends come at once.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "online/link.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "fastclock.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return 3;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--devmode") == 0) shell.DevMode = true;
        if (std::strcmp(argv[i], "--fast-clock") == 0) SetMsClock(FastTestClock());
    }
    QStringList told;
    SetMessageResponder([&told](const MessageRequest& r) {
        told << r.title;
        return 1;
    });
    SetModalResponder([](QDialog&) {});
    GameSocket().Connect(QStringLiteral("127.0.0.1"), static_cast<quint16>(QByteArray(argv[1]).toUInt()));
    for (int i = 0; i < 5000 && GameSocket().State() != sckConnected; ++i) PassEvents(1);
    if (GameSocket().State() != sckConnected) return 2;
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 2;
    onlineLink.LinkLevel = 4;
    onlineLink.PacketTerminator = QStringLiteral("\r\n");
    while (onlineLink.OnlineGame && GameSocket().State() == sckConnected) {
        PassEvents(5);
        ServiceLinkSocket();
        const int last = onlineLink.ChatCount;
        if (last > 0 && onlineLink.ChatDirection[last] == 2)
            ChatSendLine(QStringLiteral("Echo: ") + onlineLink.ChatText[last]);
        if (onlineLink.ReceivedMoveText.isEmpty()) continue;
        const QString move = std::exchange(onlineLink.ReceivedMoveText, QString());
        if (move == QLatin1String("END")) break;
        if (move == QLatin1String("LEAVE")) {
            IPLinkPrepareDrop(false);
            break;
        }
        IPSend(QStringLiteral("OR"), move);
    }
    // Lets the last confirmation go out before the connection closes.
    for (int i = 0; i < 50; ++i) PassEvents(2);
    for (const QString& title : told) std::printf("told: %s\n", title.toUtf8().constData());
    return 0;
}
