// Lays out the real main window at each card size with a dealt round and saves what it shows, for a look at
// the table. Usage: tablelook OUT_DIR   (writes OUT_DIR/table-<size>.png, and -tip and -plain variants at 72)
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefs.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"

namespace {
void Deal() {
    game.DealSeed = 424242;
    game.StockPtr = 1;
    Shuffle();
    DealCards();
    SortPlayer(800);
    SortOpponent();
    game.RoundIdle = false;
    game.PlayStatus = 3;
    game.TurnNo = 3;
    game.KnockLevel = 10;
    game.PlayerDeadwood = 27;
    statusField.StatusText = QStringLiteral("Play your turn.  Knock or discard.");
}

void Shot(MainForm& form, const QString& path) {
    QApplication::processEvents();
    if (!form.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    prefs = DefaultPrefs();
    prefs.TableEffect = prefs.MatEffect = -1;
    prefs.QuickDeal = true;
    MainForm form;
    form.picStatusBar->resize(100, 21);
    form.show();
    LoadButtons();
    LoadCards(72);  // as start-up does: the first images, then the bounds of their size
    CheckCardBounds(1, 1);
    Deal();
    struct Look {
        int size;
        void (*preset)();
    };
    const Look looks[] = {{58, SwitchToRes640}, {72, SwitchToRes800}, {90, SwitchToRes1024}, {112, SwitchToRes1280}};
    for (const Look& l : looks) {
        LoadCards(l.size);
        l.preset();
        RedrawDisplay();
        Shot(form, out + QStringLiteral("/table-%1.png").arg(l.size));
        if (l.size == 72) {
            ButtonHilite(-99, 3);
            ShowButtonDesc();
            Shot(form, out + QStringLiteral("/table-72-tip.png"));
            ClearButtonHilite();
            prefs.TableEffect = prefs.MatEffect = 0;
            RedrawDisplay();
            Shot(form, out + QStringLiteral("/table-72-plain.png"));
            prefs.TableEffect = prefs.MatEffect = -1;
        }
    }
    return 0;
}
