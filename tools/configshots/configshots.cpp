// Pictures of the preferences window at each of its panels, over the real main window.
// Usage: configshots OUTPUT_DIR [POINT_SIZE] [dark] [screen] [custom]
//   POINT_SIZE: the desktop font's size, 0 for the default; dark: under a dark desktop palette; screen: the whole
//   screen, the window manager's frame included, in place of the window alone; custom: the own back in use.
// Writes panel-NN.png for the panels 0 to 19 with every group of the tree open, and buttons.png with the section
// buttons.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QFont>
#include <QPalette>
#include <QGroupBox>
#include <QPixmap>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

#include "../common/darkpalette.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "prefs/dialog/configstate.h"
#include "shell/programstate.h"
#include "table/images/cardimages.h"
#include "table/layoutstate.h"
#include "ui/mainwindow.h"
#include "ui/menus.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: configshots OUTPUT_DIR [POINT_SIZE] [dark] [screen] [custom]\n");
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
    bool wholeScreen = false, ownBack = false;
    for (int a = 3; a < argc; ++a) {
        const QString word = QString::fromLocal8Bit(argv[a]);
        if (word == QStringLiteral("dark")) SetDarkDesktopPalette();
        if (word == QStringLiteral("screen")) wholeScreen = true;
        if (word == QStringLiteral("custom")) ownBack = true;
    }
    ResetProgramState();
    prefs = DefaultPrefs();
    // The own back a fresh start names (the shipped picture), in use with "custom".
    prefs.CustomCardFile = ProgramFolder() + QStringLiteral("/CardBack/Lirabel.png");
    if (ownBack) prefs.CardPicture = 8;
    // Every panel part shows.
    sound.WavePresent = true;
    general.MidiPresent = true;
    speech.EnginePresent[0] = true;
    speech.SpeechRecReady = true;
    speech.CurrentSpeechSettings.SpeechModeType = 2;
    // The card images, as the start-up loads them, so the back previews show.
    layout.CardSize = 72;
    layout.CardHeight = 96;
    layout.CardWidth = 71;
    if (!LoadCards(72)) std::fprintf(stderr, "the card images could not be loaded\n");
    MainForm window;
    window.resize(1000, 760);
    window.show();
    SetTreeEquivs();
    int written = 0;
    SetModalResponder([&](QDialog& d) {
        auto& c = static_cast<ConfigDialog&>(d);
        c.TreeView1->expandAll();
        // Each panel chosen in the tree as the user does, then once more with the section buttons.
        QList<QTreeWidgetItem*> nodes;
        for (int t = 0; t < c.TreeView1->topLevelItemCount(); ++t) {
            nodes.append(c.TreeView1->topLevelItem(t));
            for (int k = 0; k < c.TreeView1->topLevelItem(t)->childCount(); ++k)
                nodes.append(c.TreeView1->topLevelItem(t)->child(k));
        }
        for (int p = 0; p < 21; ++p) {
            if (p == 20) {
                c.TreeView1->hide();
                c.Option2[0]->setChecked(true);
            } else {
                QTreeWidgetItem* node = nodes[p == 18 ? 0 : config.PanelTreeNode[p] - 1];
                c.TreeView1->setCurrentItem(node);
                emit c.TreeView1->itemClicked(node, 0);
            }
            QApplication::processEvents();
            if (wholeScreen) {
                // Time for the window manager to frame and the server to draw.
                QElapsedTimer t;
                t.start();
                while (t.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            const QString file = p == 20 ? out + QStringLiteral("/buttons.png")
                                         : out + QStringLiteral("/panel-%1.png").arg(p, 2, 10, QLatin1Char('0'));
            const bool ok = (wholeScreen ? c.screen()->grabWindow(0) : c.grab()).save(file);
            std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
            written += ok;
        }
    });
    ClickmenuConfigure();
    SetModalResponder({});
    return written == 21 ? 0 : 1;
}
