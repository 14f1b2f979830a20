// Pictures of the online window's forum host list, from a shared-folder forum of announcements made here.
// Usage: forumshots OUTPUT_DIR [POINT_SIZE] [dark]
// Writes hosts.png (three hosts and the player's own announcement, the second selected), hosting.png (the list
// while hosting) and empty.png (no hosts); direct.png (the window of Direct Guest), chat.png (its chat mode)
// and hostbox.png (the box of Direct Host). The windows stay open for a screen picture with "hold".
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "../common/darkpalette.h"
#include "online/addresses.h"
#include "online/commform.h"
#include "online/connect.h"
#include "online/online.h"
#include "online/forum.h"
#include "online/onlinesettingsstate.h"
#include "online/hostlist.h"
#include "online/linkstate.h"
#include "platform/picturebox.h"
#include "platform/savefile.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"

namespace {
void Shot(const QString& file) {
    for (int i = 0; i < 20; ++i) GoDoEvents();
    CommFormWindow()->grab().save(file);
}
// Keeps the windows up a while for a screen picture. Not by the application's quit, which would close them.
void Hold(bool hold) {
    if (hold) ForceWait(4000);
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: forumshots OUTPUT_DIR [POINT_SIZE] [dark] [hold]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const double points = argc > 2 ? std::atof(argv[2]) : 0;
    if (points > 0) {
        QFont f = QApplication::font();
        f.setPointSizeF(points);
        QApplication::setFont(f);
    }
    bool hold = false;
    for (int a = 3; a < argc; ++a) {
        const QString word = QString::fromLocal8Bit(argv[a]);
        if (word == QStringLiteral("dark")) SetDarkDesktopPalette();
        if (word == QStringLiteral("hold")) hold = true;
    }
    ResetProgramState();
    QTemporaryDir folder;
    onlineSettings.OnlinePrivate = true;
    onlineSettings.PrivateServer = folder.path();
    addresses.PublishedIPAddress = QStringLiteral("192.0.2.7");
    addresses.LocalAddressStandIn = addresses.PublishedIPAddress;
    qputenv("TAVOLINE_PUBLIC_ADDRESS_PAGE", "");
    onlineSettings.OnlineName = QStringLiteral("Alpha");
    forum.OwnHostFile = QStringLiteral("192d0d2d7c54001XAlpha.tvh");

    OpenForumWindow();
    Shot(out + QStringLiteral("/empty.png"));
    for (const char* name : {"10d0d0d2c54001XBeatrice.tvh", "10d0d0d3c54001XGamma Player.tvh",
                             "10d0d0d4c54001XDelta_42.tvh", "192d0d2d7c54001XAlpha.tvh"}) {
        WriteFileWhole(folder.path() + QLatin1Char('/') + QString::fromLatin1(name), "x");
    }
    ButtButton_Click();
    HostListSelect(2.5 * LogBox()->TextHeight(QStringLiteral("H")));
    Shot(out + QStringLiteral("/hosts.png"));
    Hold(hold);
    onlineLink.Hosting = true;
    ButtButton_Click();
    Shot(out + QStringLiteral("/hosting.png"));
    CloseCommForm();
    onlineLink.Hosting = false;

    // Direct Guest's window, as the stored address and port fill it.
    onlineSettings.OnlineDirectHost = QStringLiteral("gamebox.local");
    onlineSettings.OnlineIPPort = 54001;
    CommFormSetup(1);
    CommFormWindow()->show();
    CommFormCenter();
    Shot(out + QStringLiteral("/direct.png"));
    Hold(hold);
    CloseCommForm();
    // The chat mode's layout.
    CommFormSetup(3);
    CommFormWindow()->show();
    CommFormCenter();
    Shot(out + QStringLiteral("/chat.png"));
    CloseCommForm();

    // Direct Host's box: pictured while it is up, then withdrawn.
    addresses.LocalAddressStandIn = QStringLiteral("192.0.2.7");
    QTimer::singleShot(hold ? 4000 : 300, [&] {
        if (QDialog* box = MessageBoxForm()) box->grab().save(out + QStringLiteral("/hostbox.png"));
        AnswerMessageBox(1);
    });
    ClickOnlineDirectConnect();
    return 0;
}
