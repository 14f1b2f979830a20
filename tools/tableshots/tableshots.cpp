// Pictures of the real main window with cards on the table, drawn by the card display itself: a dealt table, a
// table with four melds and a split hand, and the end of a round with the opponent's hand shown; then the
// scoresheet after several rounds under each scoring type (the window and the sheet enlarged three times), in the
// sheet font and handwritten.
// Usage: tableshots OUTPUT_DIR [CARD_SIZE] [dark]   (dark: under a dark desktop palette; writes dealt.png,
// dealt-tip.png, dealt-plain.png, dealt-toolbar.png, melds.png, melds-tip.png, melds-fifth.png and melds-undone.png
// (a fifth meld laid, then undone), roundend.png, sheet-*.png and sheet-*-handwritten*.png)
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QPixmap>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../common/darkpalette.h"
#include "game/cardctrl.h"
#include "game/endround.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/moves.h"
#include "game/undo.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoring.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "shell/fonter.h"
#include "shell/programstate.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/toolbar.h"

namespace {
// Card code of "value suit": values 1..13, suits 1 Clubs, 2 Diamonds, 3 Spades, 4 Hearts.
int Code(int value, int suit) { return (13 * (suit - 1) + value) * 10; }

void SetHand(Checked<int, 0, 70>& hand, int& count, int& gaps, int& held, std::initializer_list<int> codes) {
    count = gaps = 0;
    for (int c : codes) {
        hand[++count] = c;
        if (c == EmptySlot) ++gaps;
    }
    held = count - gaps;
}

// A deck in which the dealt hands come from the given cards and the rest follow in order.
void DealDeck() {
    int n = 0;
    for (int id = 1; id <= 52; ++id) game.Deck[++n] = id * 10;
}

void DrawAll(MainForm& f) {
    RedrawDisplay();
    f.repaint();
    QApplication::processEvents();
}

bool Save(MainForm& f, const QString& file) {
    const bool ok = f.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

// A game in play from a rounds table (player's and opponent's round values), drawn under a scoring type.
struct SheetShot {
    const char* name;
    int type;
    std::vector<std::pair<int, int>> rounds;
    bool banners = false;  // the games won in the banners instead of on the sheet
};

bool ShootSheet(MainForm& f, const QString& out, const SheetShot& shot, const QString& suffix) {
    prefs.HollywoodScoring = shot.type == stHollywood;
    prefs.SeriesScoring = shot.type == stSeries;
    prefs.ScoringType = shot.type;
    prefs.SheetScores = !shot.banners;
    prefs.ExtraBoxes = 1;
    prefs.NoRediscard = shot.type == stStandard;
    prefs.Deal11 = shot.type == stSeries;
    scoring.RoundCount = 0;
    for (const auto& [p, o] : shot.rounds) scoring.RoundsTable[++scoring.RoundCount] = RoundRow{2, 0, p, o};
    game.ScorePanelShown = shot.type == stStandard && !shot.banners;
    DrawAll(f);
    const QString name = out + QStringLiteral("/sheet-") + QString::fromLatin1(shot.name) + suffix;
    bool ok = Save(f, name + QStringLiteral(".png"));
    const QPixmap sheet = f.picScoresheet->grab();
    ok = sheet.scaled(sheet.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
             .save(name + QStringLiteral("-x3.png")) && ok;
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tableshots OUTPUT_DIR [CARD_SIZE] [dark]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    InstallProgramFonts(ProgramFontsFolder());
    const int size = argc > 2 ? std::atoi(argv[2]) : 72;
    if (argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("dark")) {
        SetDarkDesktopPalette();
    }
    ResetProgramState();
    prefs = DefaultPrefs();
    prefs.TableEffect = prefs.MatEffect = -1;
    prefs.CardHiliteColor = 0x00FFFF;
    MainForm window;
    window.picStatusBar->resize(100, 21);
    window.picScoresheet->SetBackColor(ColorFromValue(prefs.ScoresheetBackColor));
    window.picRules->SetBackColor(ColorFromValue(prefs.ScoresheetBackColor));
    window.show();
    LoadButtons();
    if (!LoadCards(72)) {
        std::fprintf(stderr, "the cards could not be loaded\n");
        return 1;
    }
    CheckCardBounds(1, 1);
    LoadCards(size);
    if (size <= 58) SwitchToRes640();
    else if (size <= 72) SwitchToRes800();
    else if (size <= 90) SwitchToRes1024();
    else SwitchToRes1280();
    SetSlices();
    SetPlayerStagger(100);
    game.PlayStatus = psMustTake;
    game.RoundIdle = false;

    // A dealt table: ten cards each, the stock and the up-card.
    DealDeck();
    game.StockPtr = 21;
    SetHand(game.PlayerHand, game.PlayerSlots, game.PlayerGaps, game.PlayerHeld,
            {Code(1, 1), Code(5, 2), Code(9, 3), Code(12, 4), Code(3, 1), Code(7, 2), Code(11, 3), Code(13, 1),
             Code(2, 4), Code(6, 3)});
    SortPlayer(800);
    SetHand(game.OppHand, game.OppSlots, game.OppGaps, game.OppHeld,
            {Code(4, 1), Code(8, 2), Code(10, 3), Code(2, 2), Code(5, 4), Code(9, 1), Code(3, 3), Code(12, 2),
             Code(6, 4), Code(7, 1)});
    game.DiscardPile[1] = Code(8, 4);
    game.DiscardTop = 1;
    game.HiliteCount = 0;
    DrawAll(window);
    bool ok = Save(window, out + QStringLiteral("/dealt.png"));
    // The same with a status-bar button's tip shown, and with the plain table and mat colours.
    ButtonHilite(-99, 3);
    ShowButtonDesc();
    QApplication::processEvents();
    ok = Save(window, out + QStringLiteral("/dealt-tip.png")) && ok;
    ClearButtonHilite();
    prefs.TableEffect = prefs.MatEffect = 0;
    DrawAll(window);
    ok = Save(window, out + QStringLiteral("/dealt-plain.png")) && ok;
    prefs.TableEffect = prefs.MatEffect = -1;
    // The toolbar over the dealt table, under the menu bar.
    LoadToolBar();
    window.Toolbar->show();
    AdjustTableLayout();
    DrawAll(window);
    ok = Save(window, out + QStringLiteral("/dealt-toolbar.png")) && ok;
    window.Toolbar->hide();
    AdjustTableLayout();

    // Four melds on the mat and a split hand with a selected card.
    game.MeldTable[1] = MeldRecord{MeldRun, 4, 4, {}, 12, 9};
    for (int k = 1; k <= 4; ++k) game.MeldTable[1].Cards[k] = Code(13 - k, 4);
    game.MeldTable[2] = MeldRecord{MeldSet, 999, 3, {}, 7, 7};
    game.MeldTable[2].Cards[1] = Code(7, 4);
    game.MeldTable[2].Cards[2] = Code(7, 3);
    game.MeldTable[2].Cards[3] = Code(7, 1);
    game.MeldTable[3] = MeldRecord{MeldRunAceLow, 2, 5, {}, 5, 1};
    for (int k = 1; k <= 5; ++k) game.MeldTable[3].Cards[k] = Code(6 - k, 2);
    game.MeldTable[4] = MeldRecord{MeldSet, 999, 4, {}, 11, 11};
    for (int k = 1; k <= 4; ++k) game.MeldTable[4].Cards[k] = Code(11, 5 - k);
    game.MeldCount = 4;
    game.HilitedDiscard = Code(7, 3);
    game.Knocker = SeatPlayer;
    SetHand(game.PlayerHand, game.PlayerSlots, game.PlayerGaps, game.PlayerHeld,
            {Code(2, 1), Code(3, 1), Code(4, 1), Code(9, 3), Code(10, 3), Code(13, 1), Code(1, 3), Code(8, 1)});
    game.PlayerHiliteFlags.Fill(false);
    SortPlayer(800);
    ShiftPlayerCards(2, -1);
    game.PlayerHiliteFlags[4] = true;
    game.HiliteCount = 1;
    SetHand(game.OppHand, game.OppSlots, game.OppGaps, game.OppHeld,
            {Code(4, 3), EmptySlot, Code(8, 2), Code(10, 1), EmptySlot, Code(2, 2), Code(5, 3), Code(12, 3)});
    game.DiscardPile[2] = Code(6, 1);
    game.DiscardTop = 2;
    DrawAll(window);
    ok = Save(window, out + QStringLiteral("/melds.png")) && ok;
    // The right button held over the second column's third card: its name in the tip.
    MeldMouseDown(2, 0, carddisp.MeldSpacing + 20, 2 * carddisp.MeldRowStep + 6);
    QApplication::processEvents();
    ok = Save(window, out + QStringLiteral("/melds-tip.png")) && ok;
    MeldMouseUp(2, 0, carddisp.MeldSpacing + 20, 2 * carddisp.MeldRowStep + 6);

    // A fifth meld laid from the hand and taken back by undo: the mat, the pile and the hand as before it.
    game.PlayStatus = psHoldsExtra;
    game.TurnOwner = SeatPlayer;
    BackupGameStatus(SeatPlayer, 1);
    BackupGameStatus(SeatPlayer, 2);
    SetCanUndo(true);
    game.MeldTable[5] = MeldRecord{MeldRun, 1, 3, {}, 4, 2};
    for (int k = 1; k <= 3; ++k) {
        const int card = Code(5 - k, 1);
        game.MeldTable[5].Cards[k] = card;
        for (int slot = 1; slot <= game.PlayerSlots; ++slot)
            if (game.PlayerHand[slot] == card) RemovePlayer(slot);
    }
    game.MeldCount = 5;
    DrawAll(window);
    ok = Save(window, out + QStringLiteral("/melds-fifth.png")) && ok;
    UndoPlayer(undo.UndoCount);
    window.repaint();
    QApplication::processEvents();
    ok = Save(window, out + QStringLiteral("/melds-undone.png")) && ok;

    // The end of the round: the opponent knocked; its hand is shown face up.
    game.PlayerHiliteFlags.Fill(false);
    game.HiliteCount = 0;
    carddisp.SplitSlot = -999;
    SortPlayer(800);
    game.Knocker = SeatOpponent;
    game.OppFaceUp = true;
    game.PlayStatus = psRoundOver;
    SortOpponent();
    game.StockPtr = 40;
    DrawAll(window);
    ok = Save(window, out + QStringLiteral("/roundend.png")) && ok;

    // The scoresheet after several rounds: gins (2000 + points) and undercuts (1000 + points) carry box marks.
    endround.PlayerGamesWon = 2;
    endround.OppGamesWon = 1;
    game.GameNo = 4;
    const SheetShot shots[] = {
        {"standard", stStandard, {{25, 0}, {0, 2045}, {1018, 0}, {12, 0}, {0, 9}, {7, 0}}},
        {"standard-closed", stStandard, {{25, 0}, {0, 2045}, {1018, 0}, {2041, 0}, {0, 9}, {17, 0}}},
        {"standard-long", stStandard, [] {
             std::vector<std::pair<int, int>> r;
             for (int i = 0; i < 40; ++i) r.push_back(i % 3 ? std::pair{0, 1 + i % 4} : std::pair{2 + i % 5, 0});
             return r;
         }()},
        {"hollywood", stHollywood, {{25, 0}, {0, 2045}, {18, 0}, {12, 0}, {0, 9}, {2031, 0}, {0, 14}, {6, 0}}},
        {"series", stSeries, {{60, 0}, {0, 2030}, {45, 0}, {0, 11}, {2026, 0}, {0, 1008}}},
        {"banners", stStandard, {{25, 0}, {0, 12}}, true},
    };
    for (const bool handwritten : {false, true}) {
        prefs.HandwriteScores = handwritten;
        for (const SheetShot& shot : shots)
            ok = ShootSheet(window, out, shot, handwritten ? QStringLiteral("-handwritten") : QString()) && ok;
    }
    return ok ? 0 : 1;
}
